// The ini file class's integer and Boolean rules and the settings unit's routines.
#include <sys/stat.h>

#include <string>

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "settings/Ini_U.h"
#include "tests/IniTestSupport.h"

using initest::Exists;
using initest::ReadFile;
using initest::WriteFile;

namespace {

// Points the settings file into a scratch folder, as if the program ran from there.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsExecutablePath(m_Dir.File("quillmere")); }
    void TearDown() override { SetSettingsExecutablePath(""); }

    initest::TempDir m_Dir;
    std::string m_File = m_Dir.File("quillmere.ini");
};

} // namespace

TEST_F(Settings, IntegerAndBooleanReadsFollowTheClassLibrary)
{
    struct Case {
        const char* Stored; // null: no such key
        int Integer;        // ReadInteger with default 3
        bool BoolTrue;      // ReadBool with default true
        bool BoolFalse;     // ReadBool with default false
    } cases[] = {
        {"7", 7, true, true},
        {"0x5", 5, true, true},
        {"0X1f", 31, true, true},
        {"0xFFFFFFFF", -1, true, true},
        {"0x0", 0, false, false},
        {"0", 0, false, false},
        {"-12", -12, true, true},
        {"+4", 4, true, true},
        {"  42  ", 42, true, true},
        {"\"8\"", 8, true, true},
        {"abc", 3, true, false},
        {"", 3, true, false},
        {"0x", 3, true, false},
        {"0xg1", 3, true, false},
        {"12abc", 3, true, false},
        {"2147483648", 3, true, false},
        {"0x100000000", 3, true, false},
        {nullptr, 3, true, false},
    };
    TIniFile ini(m_File);
    for (const Case& c : cases) {
        WriteFile(m_File, c.Stored ? std::string("[Options]\nv=") + c.Stored + "\n" : "[Options]\n");
        std::string shown = c.Stored ? c.Stored : "(missing)";
        EXPECT_EQ(ini.ReadInteger("Options", "v", 3), c.Integer) << "stored " << shown;
        EXPECT_EQ(ini.ReadBool("Options", "v", true), c.BoolTrue) << "stored " << shown;
        EXPECT_EQ(ini.ReadBool("Options", "v", false), c.BoolFalse) << "stored " << shown;
    }
}

TEST_F(Settings, WritesStoreDecimalTextAndOneOrZero)
{
    TIniFile ini(m_File);
    ini.WriteInteger("S", "neg", -2147483647 - 1);
    ini.WriteBool("S", "yes", true);
    ini.WriteBool("S", "no", false);
    ini.WriteString("S", "text", "a b");
    EXPECT_EQ(ReadFile(m_File), "[S]\nneg=-2147483648\nyes=1\nno=0\ntext=a b\n");
    EXPECT_EQ(ini.ReadString("S", "text", ""), "a b");
    EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -2147483647 - 1);
}

TEST_F(Settings, ReadStringReturnsValuesLongerThanItsFirstBuffer)
{
    std::string value(100000, 'x');
    WriteFile(m_File, "[S]\nk=" + value + "\n");
    EXPECT_EQ(TIniFile(m_File).ReadString("S", "k", "").size(), value.size());
}

TEST_F(Settings, PathIsTheExecutablesWithTheExtensionIni)
{
    struct Case {
        const char* Exe;
        const char* Ini;
    } cases[] = {
        {"/opt/app/quillmere", "/opt/app/quillmere.ini"},
        {"/D/Apps/Program.exe", "/D/Apps/Program.ini"},
        {"/opt/app.d/quillmere", "/opt/app.d/quillmere.ini"},
        {"/opt/x.tar.gz", "/opt/x.tar.ini"},
        {"/opt/.hidden", "/opt/.hidden.ini"},
        {"quillmere", "quillmere.ini"},
    };
    for (const Case& c : cases) {
        SetSettingsExecutablePath(c.Exe);
        EXPECT_EQ(SettingsFilePath(), c.Ini) << "for " << c.Exe;
    }
    SetSettingsExecutablePath("");
    std::string exe = ParamStr0();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(SettingsFilePath(), exe + ".ini") << "the test binary has no extension";
}

TEST_F(Settings, OpenSettingsFileOnlyRecordsThePath)
{
    std::unique_ptr<TIniFile> ini;
    ASSERT_TRUE(OpenSettingsFile(ini));
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->FileName(), m_File);
    EXPECT_FALSE(Exists(m_File));
}

TEST_F(Settings, FirstRunReadsDefaultsAndTheFirstWriteCreatesTheFile)
{
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 3);
    EXPECT_TRUE(SettingsReadBool("Options", "SlideSound", true));
    EXPECT_FALSE(Exists(m_File)) << "reads create nothing";
    SettingsWriteInteger("Options", "Slide Size", 3);
    EXPECT_EQ(ReadFile(m_File), "[Options]\nSlide Size=3\n");
    SettingsWriteBool("Options", "SlideSound", false);
    EXPECT_EQ(ReadFile(m_File), "[Options]\nSlide Size=3\nSlideSound=0\n");
}

TEST_F(Settings, OneShotReadsSeeTheFileAsItIsNow)
{
    struct Case {
        const char* Line;
        int Size;
        bool Sound;
    } cases[] = {
        {"Slide Size=0x5\nSlideSound=0", 5, false},
        {"Slide Size=abc\nSlideSound=7", 3, true},
        {"Slide Size=\n", 3, true},
        {"slide size=8\nSLIDESOUND=1", 8, true},
    };
    for (const Case& c : cases) {
        WriteFile(m_File, std::string("[Options]\n") + c.Line + "\n");
        EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), c.Size) << "with " << c.Line;
        EXPECT_EQ(SettingsReadBool("Options", "SlideSound", true), c.Sound) << "with " << c.Line;
    }
}

TEST_F(Settings, WriteToAReadOnlyFileRaisesWithThePathAndReadsGoOn)
{
    WriteFile(m_File, "[Options]\nSlide Size=5\n");
    ASSERT_EQ(chmod(m_File.c_str(), 0444), 0);
    const std::string expected = "Unable to write to " + m_File;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                SettingsWriteBool("Options", "SlideSound", true);
            else
                SettingsWriteInteger("Options", "Slide Size", 4);
            ADD_FAILURE() << "expected Exception \"" << expected << "\", got none";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
    EXPECT_EQ(ReadFile(m_File), "[Options]\nSlide Size=5\n");
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 5);
}

TEST(StripInstanceSuffix, RemovesTheNumericInstanceSuffix)
{
    struct Case {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"TetrisWindow", "TetrisWindow"}, {"TetrisWindow_1", "TetrisWindow"}, {"Form1", "Form"},
        {"Form1_2", "Form1"},             {"Form10", "Form10"},               {"Form01", "Form0"},
        {"My_Form2", "MyForm"},           {"A2B3", "AB"},                     {"9", ""},
        {"_5", ""},                       {"a_b_3", "a_b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripInstanceSuffix(c.Name), c.Expected) << "for " << c.Name;
}
