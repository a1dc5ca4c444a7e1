// HKEY_LOCAL_MACHINE and the special folders as a Linux system answers them: the
// machine's facts as registry values, and the XDG and FHS places as folders.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/IniTestSupport.h"
#include "platform/vcl/Registry.h"
#include "platform/win32/MachineFacts.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Shell.h"

namespace {

const char* const kPolicy = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
// Ends in a backslash, unlike kPolicy, so the tests use both spellings of a key path.
const char* const kVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";

// Facts of a made-up machine: files in a scratch folder, a given environment,
// kernel and user.
struct FakeMachine {
    // The source's callbacks hold a pointer to this object, so it must outlive the source and stay
    // where it is. In return, files, Env, Kernel and User may be changed after Source() and the
    // next query sees the change.
    initest::TempDir Dir;
    std::map<std::string, std::string> Env;
    std::optional<std::string> Kernel = "6.1.0-18-amd64";
    // Login name, the password entry's comment field with its comma-separated parts, and the home
    // folder.
    std::optional<MachineFactsInputs::User> User = MachineFactsInputs::User{"ada", "Ada Lovelace,,,", "/home/ada"};

    MachineFactsSource Source()
    {
        MachineFactsInputs in;
        // The order is the order of preference: the file under etc comes before the one under
        // usr/lib.
        in.OsReleasePaths = {Dir.File("etc-os-release"), Dir.File("usr-lib-os-release")};
        in.IssuePath = Dir.File("issue");
        in.GetEnv = [this](const std::string& name) -> std::optional<std::string> {
            const auto it = Env.find(name);
            // An unset variable is nullopt and differs from one set to an empty string, which is
            // returned as it is.
            if (it == Env.end())
                return std::nullopt;
            return it->second;
        };
        in.KernelRelease = [this] { return Kernel; };
        in.CurrentUser = [this] { return User; };
        return MachineFactsSource(in);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// HKEY_LOCAL_MACHINE from the machine's facts

TEST(MachineFacts, EachValueComesFromItsFact)
{
    FakeMachine m;
    initest::WriteFile(m.Dir.File("etc-os-release"),
                       "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                       "VERSION=\"12 (bookworm)\"\nID=debian\n");
    initest::WriteFile(m.Dir.File("issue"), "Debian GNU/Linux 12 \\n \\l\n\n");
    // A display makes this a graphical session, which is where the "Client" below comes from.
    m.Env["DISPLAY"] = ":0";
    MachineFactsSource s = m.Source();
    // nullopt stands for a value that must be absent. The caption has no fact behind it and stays
    // absent although its key exists.
    const std::map<std::string, std::optional<std::string>> expected = {
        {"legalnoticecaption", std::nullopt},
        {"legalnoticetext", "Debian GNU/Linux 12"},
        {"ProductName", "Debian GNU/Linux 12 (bookworm)"},
        {"RegisteredOwner", "Ada Lovelace"},
        {"InstallationType", "Client"},
        {"CurrentVersion", "6.1.0-18-amd64"},
        {"DisplayVersion", "12 (bookworm)"},
        {"EditionID", "debian"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(s.Value(name == "legalnoticecaption" || name == "legalnoticetext" ? kPolicy : kVersion, name), value)
            << name;
    // The name differs in case from the one that exists, but case is not why it is absent: the
    // value belongs to the policy key.
    EXPECT_EQ(s.Value(kVersion, "LEGALNOTICETEXT"), std::nullopt) << "a value of the other key";
    // Lower case, a doubled backslash and no backslash at the end still name the same key.
    EXPECT_EQ(s.Value("software\\microsoft\\windows nt\\\\currentversion", "editionid"), "debian");
}

TEST(MachineFacts, FactsThatCannotBeFoundAreAbsentValues)
{
    FakeMachine m;
    m.Kernel = std::nullopt;
    m.User = std::nullopt;
    MachineFactsSource s = m.Source();
    for (const char* name : {"ProductName", "DisplayVersion", "EditionID", "CurrentVersion", "RegisteredOwner"})
        EXPECT_EQ(s.Value(kVersion, name), std::nullopt) << name;
    EXPECT_EQ(s.Value(kPolicy, "legalnoticetext"), std::nullopt);
    // This value has an answer even with no facts at all: without a sign of a graphical session it
    // is "Server".
    EXPECT_EQ(s.Value(kVersion, "InstallationType"), "Server");

    // A banner of escapes only is no notice; the login name stands in for the user.
    initest::WriteFile(m.Dir.File("issue"), "\\S{PRETTY_NAME} \\n \\l\n\n");
    // The same source answers differently from here on, since it asks for the environment and the
    // files at each query.
    m.Env["USER"] = "ada";
    EXPECT_EQ(s.Value(kPolicy, "legalnoticetext"), std::nullopt);
    EXPECT_EQ(s.Value(kVersion, "RegisteredOwner"), "ada");

    // A banner that is not a regular file is not waited for.
    std::filesystem::remove(m.Dir.File("issue"));
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a source that
    // simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(m.Dir.File("issue").c_str(), 0600), 0);
    EXPECT_EQ(s.Value(kPolicy, "legalnoticetext"), std::nullopt);
}

TEST(MachineFacts, OsReleaseIsReadFromTheFirstFileThatExists)
{
    FakeMachine m;
    MachineFactsSource s = m.Source();
    // Just the second file exists at first, so its fields are the ones used.
    initest::WriteFile(m.Dir.File("usr-lib-os-release"), "PRETTY_NAME='Fallback OS'\nID=fallback\nVARIANT_ID=server\n");
    EXPECT_EQ(s.Value(kVersion, "ProductName"), "Fallback OS");
    EXPECT_EQ(s.Value(kVersion, "EditionID"), "server") << "VARIANT_ID before ID";
    // The files are not merged. Once the first one exists, PRETTY_NAME and VARIANT_ID of the
    // second are out of reach, so the product name is absent and the edition is "arch".
    initest::WriteFile(m.Dir.File("etc-os-release"), "ID=arch\n");
    EXPECT_EQ(s.Value(kVersion, "ProductName"), std::nullopt) << "the first file wins even without the field";
    EXPECT_EQ(s.Value(kVersion, "EditionID"), "arch");
}

TEST(MachineFacts, TheOwnerIsTheFullNameElseTheLogin)
{
    struct Case {
        // The name is the text before the first comma, without blanks around it: "  Ada  ,Room 1"
        // gives "Ada". If nothing is left, as with ",,," or blanks alone, the login name is used.
        const char* Gecos;
        const char* Expected;
    } cases[] = {
        {"Ada Lovelace,,,", "Ada Lovelace"}, {"Ada Lovelace", "Ada Lovelace"}, {",,,", "ada"},
        {"", "ada"},                         {"  Ada  ,Room 1", "Ada"},       {"   ", "ada"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullName({"ada", c.Gecos, "/home/ada"}), c.Expected) << "'" << c.Gecos << "'";
}

TEST(MachineFacts, AGraphicalSessionMakesAClient)
{
    struct Case {
        std::map<std::string, std::string> Env;
        // One variable is enough, but an empty DISPLAY does not count. The session type is
        // compared without regard to case, and "tty" is not graphical.
        bool Graphical;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"DISPLAY", ""}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"XDG_SESSION_TYPE", "x11"}}, true},
        {{{"XDG_SESSION_TYPE", "Wayland"}}, true},
        {{{"XDG_SESSION_TYPE", "tty"}}, false},
    };
    for (const Case& c : cases) {
        auto env = [&](const std::string& n) -> std::optional<std::string> {
            const auto it = c.Env.find(n);
            return it == c.Env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        // The message names the first variable of the row; the test for an empty map is needed
        // because begin() has no element to read there.
        EXPECT_EQ(HasGraphicalSession(env), c.Graphical) << (c.Env.empty() ? "" : c.Env.begin()->first);
    }
}

TEST(MachineFacts, TheLoginBannerLosesItsEscapesAndKeepsItsWords)
{
    struct Case {
        // A backslash and its letter are removed, together with an argument in braces if the brace
        // is closed: in "\S{unclosed" just \S goes and "{unclosed" stays. A doubled backslash
        // becomes one, and a single one at the end disappears.
        const char* Issue;
        // Runs of blanks, tabs and line ends become one blank, and both ends are trimmed. So "\S",
        // a line end and "Kernel \r on an \m (\l)" leave "Kernel on an ()": the words and the
        // punctuation around an escape stay.
        const char* Expected;
    } cases[] = {
        {"Debian GNU/Linux 12 \\n \\l\n\n", "Debian GNU/Linux 12"},
        {"Ubuntu 22.04.3 LTS \\n \\l\n", "Ubuntu 22.04.3 LTS"},
        {"\\S\nKernel \\r on an \\m (\\l)\n\n", "Kernel on an ()"},
        {"\\S{PRETTY_NAME} at \\4{eth0} and \\6\n", "at and"},
        {"Today is \\d \\t, \\u users, \\U, \\s \\v \\o \\O \\b \\e{red}x\\e{reset}\n", "Today is , users, , x"},
        {"Authorised\nuse\r\nonly.\n", "Authorised use only."},
        {"Back\\\\slash and a lone \\", "Back\\slash and a lone"},
        {"Joined \\\nline", "Joined line"},
        {"\x1b[1;32mGreen\x1b[0m text\x1b" "c here", "Green text here"},
        {"Tabs\tand   spaces", "Tabs and spaces"},
        {"bell\x07 rings", "bell rings"},
        {"\\{not an argument}", "{not an argument}"},
        {"\\S{unclosed\nnext line", "{unclosed next line"},
        {"", ""},
        {"\n \\n \n", ""},
    };
    // Terminal sequences go as a whole, both the colour form ESC[1;32m and the two-character ESC
    // c. The latter is written as two literals because c is a hex digit and would join the \x1b
    // escape.
    for (const Case& c : cases)
        EXPECT_EQ(IssueText(c.Issue), c.Expected) << c.Issue;
}

TEST(MachineFacts, ShellAssignmentsFollowTheQuotingRules)
{
    const auto v = ParseShellAssignments("# a comment\n"
                                         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                         "  ID=debian\n"
                                         "SINGLE='it is \"quoted\"'\n"
                                         "ESCAPED=\"a \\\"b\\\" \\\\ c\"\n"
                                         "BARE=a\\ b\n"
                                         "EMPTY=\n"
                                         "MIXED=\"x\"'y'z\n"
                                         "not an assignment\n"
                                         "BAD-KEY=1\n"
                                         "ID=debian2\n"
                                         "CRLF=value\r\n");
    // Comparing whole maps also proves that the comment, the line without '=' and BAD-KEY leave no
    // entry. ID occurs twice and the later value holds.
    const std::map<std::string, std::string> expected = {
        {"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"}, {"ID", "debian2"}, {"SINGLE", "it is \"quoted\""},
        {"ESCAPED", "a \"b\" \\ c"}, {"BARE", "a b"}, {"EMPTY", ""}, {"MIXED", "xyz"}, {"CRLF", "value"},
    };
    EXPECT_EQ(v, expected);
}

TEST(MachineFacts, KeysOpenForReadingOnlyAndValuesFollowTheQueryContract)
{
    FakeMachine m;
    MachineFactsSource s = m.Source();
    // The folders above the two keys open as well, up to the empty path, and backslashes at either
    // end make no difference.
    for (const char* key : {kPolicy, kVersion, "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", "Software",
                            "\\Software\\Microsoft\\", "Software\\Microsoft\\Windows\\CurrentVersion", ""})
        EXPECT_TRUE(s.OpenKey(key, KEY_READ)) << key;
    // Matching goes by whole path parts: "Software\Micro" is the beginning of a known key's text
    // but names no key.
    for (const char* key : {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Software\\Micro", "System",
                            "Software\\Microsoft\\Windows NTx"})
        EXPECT_FALSE(s.OpenKey(key, KEY_READ)) << key;
    EXPECT_FALSE(s.OpenKey(kVersion, KEY_ALL_ACCESS));
    EXPECT_FALSE(s.OpenKey(kVersion, KEY_SET_VALUE));

    DWORD type = REG_NONE, size = 0;
    // A null buffer asks for the type and the size alone.
    ASSERT_EQ(s.QueryValue(kVersion, "CurrentVersion", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // "6.1.0-18-amd64" has 14 characters, and the terminating null makes 15.
    EXPECT_EQ(size, 15u) << "the text and its null";
    BYTE small[4] = {};
    DWORD got = sizeof small;
    // Four bytes are too few: the call fails and raises got from 4 to the 15 needed.
    EXPECT_EQ(s.QueryValue(kVersion, "CurrentVersion", &type, small, &got), ERROR_MORE_DATA);
    EXPECT_EQ(got, 15u);
    BYTE data[32] = {};
    // got now holds 15 from the refused call and must be set to the new buffer's length again.
    got = sizeof data;
    ASSERT_EQ(s.QueryValue(kVersion, "CurrentVersion", &type, data, &got), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(data), "6.1.0-18-amd64");
    EXPECT_EQ(s.QueryValue(kPolicy, "legalnoticecaption", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST(MachineFacts, TheLiveRootAnswersThisMachinesFacts)
{
    TRegistry r;
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(r.OpenKey(kVersion)) << "the machine's root cannot be written";
    ASSERT_TRUE(r.OpenKeyReadOnly(kVersion));
    struct utsname u {};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(r.ReadString("CurrentVersion"), u.release);
    // The answer depends on the session in which the tests are run, so both are accepted.
    const std::string type = r.ReadString("InstallationType");
    EXPECT_TRUE(type == "Client" || type == "Server") << type;
    // Who runs the tests is unknown; the check is just that some name was found.
    EXPECT_FALSE(r.ReadString("RegisteredOwner").empty());
}

// ---------------------------------------------------------------------------
// Special folders

TEST(ShellFolders, EachFolderHasItsPlaceOnlyWhileItExists)
{
    // Stands for the file system. IsDirectory looks into this set at each call, so erasing an
    // entry later acts like removing the folder.
    std::set<std::string> dirs = {"/", "/usr/bin", "/usr/lib32", "/usr/lib/i386-linux-gnu", "/opt", "/usr/share",
                                  "/home/ada/Desktop"};
    LinuxShellFolders::Inputs in;
    in.GetEnv = [](const std::string& n) -> std::optional<std::string> {
        if (n == "HOME")
            return std::string("/home/ada");
        return std::nullopt;
    };
    in.IsDirectory = [&](const std::string& p) { return dirs.count(p) != 0; };
    LinuxShellFolders folders(in);
    // nullopt is expected where no candidate folder exists, as for the 32-bit program files, and
    // for numbers that name no supported folder, 5 and -1.
    const std::map<int, std::optional<std::string>> all = {
        {CSIDL_WINDOWS, "/"},           {CSIDL_DESKTOP, "/home/ada/Desktop"}, {CSIDL_SYSTEM, "/usr/bin"},
        {CSIDL_SYSTEMX86, "/usr/lib32"}, {CSIDL_PROGRAM_FILES, "/opt"},       {CSIDL_PROGRAM_FILESX86, std::nullopt},
        {CSIDL_PROGRAM_FILES_COMMON, "/usr/share"}, {5, std::nullopt},       {-1, std::nullopt},
    };
    for (const auto& [csidl, path] : all)
        EXPECT_EQ(folders.FolderPath(csidl), path) << csidl;

    // The 32-bit system folder has more than one possible place: with /usr/lib32 gone, the i386
    // library folder is next, and after that is erased too there is no answer.
    dirs.erase("/usr/lib32");
    EXPECT_EQ(folders.FolderPath(CSIDL_SYSTEMX86), "/usr/lib/i386-linux-gnu");
    dirs.erase("/usr/lib/i386-linux-gnu");
    dirs.erase("/home/ada/Desktop");
    dirs.erase("/opt");
    for (int csidl : {CSIDL_SYSTEMX86, CSIDL_DESKTOP, CSIDL_PROGRAM_FILES})
        EXPECT_EQ(folders.FolderPath(csidl), std::nullopt) << csidl;
}

TEST(ShellFolders, TheDesktopFollowsTheUserDirsFile)
{
    initest::TempDir home;
    // The slash at the end of HOME is deliberate: the expected paths below have a single slash
    // between the home and the folder.
    std::map<std::string, std::string> env = {{"HOME", home.Path() + "/"}};
    LinuxShellFolders::Inputs in;
    in.GetEnv = [&](const std::string& n) -> std::optional<std::string> {
        const auto it = env.find(n);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // Each path counts as a folder, so the results depend on the choice of path alone.
    in.IsDirectory = [](const std::string&) { return true; };
    in.PasswordHome = [] { return std::optional<std::string>("/home/from-passwd"); };
    LinuxShellFolders folders(in);

    EXPECT_EQ(folders.DesktopPath(), home.Path() + "/Desktop") << "no user-dirs.dirs";
    // From here XDG_DESKTOP_DIR stays set until the end, which lets the next steps show that the
    // file overrides it.
    env["XDG_DESKTOP_DIR"] = "/srv/desk";
    EXPECT_EQ(folders.DesktopPath(), "/srv/desk") << "the environment without the file";

    std::filesystem::create_directories(home.File(".config"));
    initest::WriteFile(home.File(".config/user-dirs.dirs"),
                       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                       "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    // The value from the file wins over /srv/desk, and $HOME in it is replaced by the home folder.
    EXPECT_EQ(folders.DesktopPath(), home.Path() + "/Schreibtisch");

    std::filesystem::create_directories(home.File("cfg"));
    initest::WriteFile(home.File("cfg/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"/data/desktop\"\n");
    // XDG_CONFIG_HOME moves the place where the file is looked for. The one in .config still
    // exists but is no longer used.
    env["XDG_CONFIG_HOME"] = home.File("cfg");
    EXPECT_EQ(folders.DesktopPath(), "/data/desktop");

    // With HOME gone, the scratch home and its .config are not consulted either; the home comes
    // from PasswordHome and the folder is the default Desktop.
    env.erase("HOME");
    env.erase("XDG_CONFIG_HOME");
    env.erase("XDG_DESKTOP_DIR");
    EXPECT_EQ(folders.DesktopPath(), "/home/from-passwd/Desktop") << "the password database's home";
}

TEST(ShellFolders, UserDirsValuesExpandHomeAndMustBeAbsolute)
{
    struct Case {
        const char* Text;
        // $HOME and ${HOME} are expanded, and a later assignment replaces an earlier one.
        // "$HOMEX/a" gives nothing because HOMEX is a different variable, and "Desktop" gives
        // nothing because it is not an absolute path.
        std::optional<std::string> Expected;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/ada/Desktop"},
        {"XDG_DESKTOP_DIR=\"${HOME}/Bureau\"\n", "/home/ada/Bureau"},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/ada"},
        {"XDG_DESKTOP_DIR=\"/mnt/desk top\"\n", "/mnt/desk top"},
        {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", "/home/ada/b"},
        {"XDG_DESKTOP_DIR=\"$HOMEX/a\"\n", std::nullopt},
        {"XDG_DESKTOP_DIR=\"Desktop\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopFromUserDirs(c.Text, "/home/ada"), c.Expected) << c.Text;
}
