// Where the settings file goes on Linux: beside the executable where the user
// may create it or it lies already, else in the user's XDG configuration folder,
// which the first write makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/SysUtils.h"
#include "settings/Ini_U.h"
#include "tests/IniFileSupport.h"

namespace {

// Sets an environment variable for the test's length (nullopt: unset).
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(m_Old); }
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(m_Name, value->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class SettingsPlace : public ::testing::Test {
protected:
    void TearDown() override { SetSettingsExecutablePath(""); }

    std::string PathFor(const std::string& exe)
    {
        SetSettingsExecutablePath(exe);
        return SettingsFilePath();
    }

    initest::TempDir m_Dir;
    ScopedEnv m_Config{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv m_Home{"HOME", m_Dir.File("home")};
};

// The settings path the program would choose for `exe` when run by a user who
// cannot write `folder`: as root, a child that becomes nobody; otherwise the
// folder made read-only for the time of the call.
std::string PathAsUserWhoCannotWrite(const std::string& exe, const std::string& folder)
{
    if (geteuid() != 0) {
        chmod(folder.c_str(), 0555);
        SetSettingsExecutablePath(exe);
        std::string path = SettingsFilePath();
        chmod(folder.c_str(), 0755);
        return path;
    }
    int channel[2];
    if (pipe(channel) != 0)
        return "(no pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(2);
        SetSettingsExecutablePath(exe);
        const std::string path = SettingsFilePath();
        const bool sent = write(channel[1], path.data(), path.size()) == static_cast<ssize_t>(path.size());
        _exit(sent ? 0 : 3);
    }
    close(channel[1]);
    std::string path;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? path : "(the child failed)";
}

} // namespace

TEST_F(SettingsPlace, FollowsTheInstallAndTheXdgConfigurationHome)
{
    const std::string config = m_Dir.File("config");
    const std::string home = m_Dir.File("home");
    struct Case {
        std::string Exe;
        std::optional<std::string> ConfigHome;
        std::string Expected;
    } cases[] = {
        // A folder the user may write keeps the file beside the executable.
        {m_Dir.File("quillmere"), config, m_Dir.File("quillmere.ini")},
        // Installed for every user: /usr is not the settings' place, even for root.
        {"/usr/bin/quillmere", config, config + "/quillmere/quillmere.ini"},
        {"/usr/lib/quillmere/quillmere", config + "/", config + "/quillmere/quillmere.ini"},
        // A folder that is not there holds no settings either.
        {m_Dir.File("gone/Quillmere"), config, config + "/quillmere/Quillmere.ini"},
        // Without a usable XDG_CONFIG_HOME (unset, empty, relative): ~/.config.
        {"/usr/bin/quillmere", std::nullopt, home + "/.config/quillmere/quillmere.ini"},
        {"/usr/bin/quillmere", "", home + "/.config/quillmere/quillmere.ini"},
        {"/usr/bin/quillmere", "relative/config", home + "/.config/quillmere/quillmere.ini"},
    };
    for (const Case& c : cases) {
        m_Config.Set(c.ConfigHome);
        EXPECT_EQ(PathFor(c.Exe), c.Expected) << "for " << c.Exe << " with XDG_CONFIG_HOME "
                                              << c.ConfigHome.value_or("unset");
    }
}

TEST_F(SettingsPlace, AFolderTheUserCannotWriteKeepsOnlyAFileThatLiesThere)
{
    const std::string config = m_Dir.File("config");
    m_Config.Set(config);
    const std::string exe = m_Dir.File("quillmere");
    EXPECT_EQ(PathAsUserWhoCannotWrite(exe, m_Dir.Path()), config + "/quillmere/quillmere.ini");
    initest::WriteFile(m_Dir.File("quillmere.ini"), "[Options]\nSlide Size=5\n");
    EXPECT_EQ(PathAsUserWhoCannotWrite(exe, m_Dir.Path()), m_Dir.File("quillmere.ini"));
}

TEST_F(SettingsPlace, TheFirstWriteMakesTheFolderForTheUserAlone)
{
    const std::string config = m_Dir.File("config");
    m_Config.Set(config);
    SetSettingsExecutablePath("/usr/bin/quillmere");
    ASSERT_EQ(SettingsFilePath(), config + "/quillmere/quillmere.ini");
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 3);
    EXPECT_FALSE(initest::Exists(config)) << "a read made the folder";

    SettingsWriteInteger("Options", "Slide Size", 6);
    EXPECT_EQ(initest::ReadFile(config + "/quillmere/quillmere.ini"), "[Options]\nSlide Size=6\n");
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 6);
    for (const std::string& folder : {config, config + "/quillmere"}) {
        struct stat facts {};
        ASSERT_EQ(stat(folder.c_str(), &facts), 0) << folder;
        EXPECT_EQ(facts.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(SettingsPlace, AFolderThatCannotBeMadeFailsTheWriteWithTheUsualMessage)
{
    initest::WriteFile(m_Dir.File("plain"), "");
    const std::string config = m_Dir.File("plain") + "/config";
    m_Config.Set(config);
    SetSettingsExecutablePath("/usr/bin/quillmere");
    try {
        SettingsWriteBool("Options", "SlideSound", false);
        FAIL() << "the write did not raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + config + "/quillmere/quillmere.ini");
    }
}
