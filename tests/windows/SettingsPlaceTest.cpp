// Where the settings file goes on Windows: beside the executable where the user
// may create it or it lies already, never in Program Files or the Windows
// folder, else in the roaming application-data folder's Quillmere, which the
// first write makes. The special folders are crafted ones in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/Shell.h"
#include "settings/Ini_U.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

class CraftedFolders : public ShellFolderSource {
public:
    explicit CraftedFolders(std::map<int, std::string> folders) : m_Folders(std::move(folders)) {}
    std::optional<std::string> FolderPath(int csidl) override
    {
        const auto it = m_Folders.find(csidl);
        return it == m_Folders.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

private:
    std::map<int, std::string> m_Folders;
};

class WindowsSettingsPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"Program Files", "Program Files (x86)", "Windows", "AppData", "Portable"})
            std::filesystem::create_directory(m_Dir.File(folder));
        m_Previous = SetShellFolderSource(std::make_unique<CraftedFolders>(std::map<int, std::string>{
            {CSIDL_PROGRAM_FILES, m_Dir.File("Program Files")},
            {CSIDL_PROGRAM_FILESX86, m_Dir.File("Program Files (x86)")},
            {CSIDL_WINDOWS, m_Dir.File("Windows")},
            {CSIDL_APPDATA, m_Dir.File("AppData")},
        }));
    }
    void TearDown() override
    {
        SetSettingsExecutablePath("");
        SetShellFolderSource(std::move(m_Previous));
    }

    std::string PathFor(const std::string& exe)
    {
        SetSettingsExecutablePath(exe);
        return SettingsFilePath();
    }

    wintest::TempFolder m_Dir;
    std::unique_ptr<ShellFolderSource> m_Previous;
};

} // namespace

TEST_F(WindowsSettingsPlace, ProgramFoldersSendTheFileToTheUsersApplicationData)
{
    const std::string own = m_Dir.File("AppData") + "\\Quillmere\\quillmere.ini";
    std::filesystem::create_directory(m_Dir.File("Program Files") + "\\Quillmere");
    std::filesystem::create_directory(m_Dir.File("Program Files Portable"));
    struct Case {
        std::string Exe;
        std::string Expected;
    } cases[] = {
        {m_Dir.File("Portable") + "\\quillmere.exe", m_Dir.File("Portable") + "\\quillmere.ini"},
        {m_Dir.File("Program Files") + "\\Quillmere\\quillmere.exe", own},
        {m_Dir.File("PROGRAM FILES") + "/quillmere.exe", own}, // names compare without case, either separator
        {m_Dir.File("Program Files (x86)") + "\\quillmere.exe", own},
        {m_Dir.File("Windows") + "\\quillmere.exe", own},
        {m_Dir.File("Gone") + "\\quillmere.exe", own},
        // A folder named like Program Files, but beside it, is not one.
        {m_Dir.File("Program Files Portable") + "\\quillmere.exe", m_Dir.File("Program Files Portable") + "\\quillmere.ini"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(wintest::SamePath(PathFor(c.Exe), c.Expected)) << "for " << c.Exe << ": " << SettingsFilePath();
    // The probe that tried the folder left nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(m_Dir.File("Portable")));
}

TEST_F(WindowsSettingsPlace, AFileInAProgramFolderStaysAndTheFirstWriteMakesTheUsersFolder)
{
    const std::string installed = m_Dir.File("Program Files") + "\\quillmere.exe";
    wintest::WriteFile(m_Dir.File("Program Files") + "\\quillmere.ini", "[Options]\r\nSlide Size=5\r\n");
    EXPECT_TRUE(wintest::SamePath(PathFor(installed), m_Dir.File("Program Files") + "\\quillmere.ini"));
    std::filesystem::remove(m_Dir.File("Program Files") + "\\quillmere.ini");

    const std::string own = m_Dir.File("AppData") + "\\Quillmere\\quillmere.ini";
    ASSERT_TRUE(wintest::SamePath(PathFor(installed), own));
    EXPECT_FALSE(std::filesystem::exists(m_Dir.File("AppData") + "\\Quillmere")) << "the choice made the folder";
    SettingsWriteInteger("Options", "Slide Size", 7);
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 7);
    EXPECT_TRUE(std::filesystem::is_regular_file(own));
    EXPECT_TRUE(std::filesystem::is_empty(m_Dir.File("Program Files")));
}
