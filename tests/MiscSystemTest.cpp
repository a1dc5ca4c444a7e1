// The misc system page: the machine's facts as HKEY_LOCAL_MACHINE values, the
// registry accessor, the special folders, and the memo and list they fill.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "IniTestSupport.h"
#include "tests/ScopeExit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/Registry.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win32/MachineFacts.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Shell.h"
#include "sysinfo/AboutUtil_U.h"

namespace {

const char* const kPolicy = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const char* const kVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A registry root of crafted values: key path (lower case, no trailing backslash)
// to value name to type and bytes.
class CraftedRegistry : public RegistrySource {
public:
    struct Value {
        DWORD Type;
        std::string Data;
    };
    std::map<std::string, std::map<std::string, Value>> Keys;
    std::vector<std::string> Opened;

    static std::string Normal(std::string path)
    {
        while (!path.empty() && path.back() == '\\')
            path.pop_back();
        return Lower(path);
    }
    void Set(const std::string& key, const std::string& name, const std::string& text)
    {
        Keys[Normal(key)][Lower(name)] = {REG_SZ, text + '\0'};
    }

    bool OpenKey(const std::string& path, REGSAM) override
    {
        Opened.push_back(path);
        return Keys.count(Normal(path)) != 0;
    }
    LONG QueryValue(const std::string& path, const std::string& name, DWORD* type, BYTE* data,
                    DWORD* cbData) override
    {
        const auto key = Keys.find(Normal(path));
        if (key == Keys.end())
            return ERROR_FILE_NOT_FOUND;
        const auto v = key->second.find(Lower(name));
        if (v == key->second.end())
            return ERROR_FILE_NOT_FOUND;
        if (type)
            *type = v->second.Type;
        const DWORD size = static_cast<DWORD>(v->second.Data.size());
        if (data && *cbData < size) {
            *cbData = size;
            return ERROR_MORE_DATA;
        }
        if (data)
            std::memcpy(data, v->second.Data.data(), size);
        *cbData = size;
        return ERROR_SUCCESS;
    }
};

// Installs a crafted HKEY_LOCAL_MACHINE for the test and puts the previous one back.
class MiscSystemRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetRegistrySource(HKEY_LOCAL_MACHINE); // so the live source is what comes back
        auto crafted = std::make_unique<CraftedRegistry>();
        Registry = crafted.get();
        Previous = SetRegistrySource(HKEY_LOCAL_MACHINE, std::move(crafted));
    }
    void TearDown() override { SetRegistrySource(HKEY_LOCAL_MACHINE, std::move(Previous)); }

    void SetAll()
    {
        Registry->Set(kPolicy, "legalnoticecaption", "Authorised use only");
        Registry->Set(kPolicy, "legalnoticetext", "Every session is logged.");
        Registry->Set(kVersion, "ProductName", "Debian GNU/Linux 12 (bookworm)");
        Registry->Set(kVersion, "RegisteredOwner", "Ada Lovelace");
        Registry->Set(kVersion, "InstallationType", "Client");
        Registry->Set(kVersion, "CurrentVersion", "6.1.0-18-amd64");
        Registry->Set(kVersion, "DisplayVersion", "12 (bookworm)");
        Registry->Set(kVersion, "EditionID", "debian");
    }
    std::vector<std::string> Memo()
    {
        TStrings lines{"SystemMemo1"};
        FillSystemLines(lines);
        return lines.Lines();
    }

    CraftedRegistry* Registry = nullptr;
    std::unique_ptr<RegistrySource> Previous;
};

const char* const kSentence = "Some stuff about Windows that's perfectly worthless most of the time, but in 1992 "
                              "it was info you often needed to verify.";

const std::vector<std::string> kFullMemo = {
    kSentence,
    "",
    "",
    "Legal Notice Caption - Authorised use only",
    "Legal Notice - Every session is logged.",
    "",
    "Windows Version - Debian GNU/Linux 12 (bookworm)",
    "Registered Owner - Ada Lovelace",
    "Installation Type - Client",
    "Current Version - 6.1.0-18-amd64",
    "Display Version - 12 (bookworm)",
    "Edition ID - debian",
    "",
};

// Folders by id, for the list rows.
class CraftedFolders : public ShellFolderSource {
public:
    std::map<int, std::string> Paths;
    std::optional<std::string> FolderPath(int csidl) override
    {
        const auto it = Paths.find(csidl);
        if (it == Paths.end())
            return std::nullopt;
        return it->second;
    }
};

class FolderRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto crafted = std::make_unique<CraftedFolders>();
        Folders = crafted.get();
        Previous = SetShellFolderSource(std::move(crafted));
    }
    void TearDown() override { SetShellFolderSource(std::move(Previous)); }

    std::vector<std::string> Rows()
    {
        TStrings rows{"ListBox2"};
        FillFolderRows(rows);
        return rows.Lines();
    }

    CraftedFolders* Folders = nullptr;
    std::unique_ptr<ShellFolderSource> Previous;
};

// Facts of a made-up machine: files in a scratch folder, a given environment,
// kernel and user.
struct FakeMachine {
    initest::TempDir Dir;
    std::map<std::string, std::string> Env;
    std::optional<std::string> Kernel = "6.1.0-18-amd64";
    std::optional<MachineFactsInputs::User> User = MachineFactsInputs::User{"ada", "Ada Lovelace,,,", "/home/ada"};

    MachineFactsSource Source()
    {
        MachineFactsInputs in;
        in.OsReleasePaths = {Dir.File("etc-os-release"), Dir.File("usr-lib-os-release")};
        in.IssuePath = Dir.File("issue");
        in.GetEnv = [this](const std::string& name) -> std::optional<std::string> {
            const auto it = Env.find(name);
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
// The memo over crafted registry values

TEST_F(MiscSystemRegistry, TheMemoHoldsTheSentenceTheNoticeAndTheVersionLinesInOrder)
{
    SetAll();
    EXPECT_EQ(Memo(), kFullMemo);
    // Both keys were opened as the page names them, the second with its trailing backslash.
    EXPECT_EQ(Registry->Opened, (std::vector<std::string>{kPolicy, kVersion}));
}

TEST_F(MiscSystemRegistry, AMissingOrEmptyValueGivesNoneOrTheLabelAlone)
{
    struct Case {
        const char* Key;
        const char* Name;
        std::size_t Line;
        const char* Expected;
    } cases[] = {
        {kPolicy, "legalnoticecaption", 3, "Legal Notice Caption - None"},
        {kPolicy, "legalnoticetext", 4, "Legal Notice - None"},
        {kVersion, "ProductName", 6, "Windows Version - "},
        {kVersion, "RegisteredOwner", 7, "Registered Owner - "},
        {kVersion, "InstallationType", 8, "Installation Type - "},
        {kVersion, "CurrentVersion", 9, "Current Version - "},
        {kVersion, "DisplayVersion", 10, "Display Version - "},
        {kVersion, "EditionID", 11, "Edition ID - "},
    };
    for (const Case& c : cases) {
        for (const char* how : {"missing", "empty", "not a string"}) {
            SetAll();
            auto& values = Registry->Keys[CraftedRegistry::Normal(c.Key)];
            if (std::string(how) == "missing")
                values.erase(Lower(c.Name));
            else if (std::string(how) == "empty")
                Registry->Set(c.Key, c.Name, "");
            else
                values[Lower(c.Name)] = {REG_DWORD, std::string("\x07\0\0\0", 4)};
            std::vector<std::string> expected = kFullMemo;
            expected[c.Line] = c.Expected;
            EXPECT_EQ(Memo(), expected) << c.Name << " " << how;
        }
    }
}

TEST_F(MiscSystemRegistry, KeysThatCannotBeOpenedReadAsEmpty)
{
    EXPECT_EQ(Memo(), (std::vector<std::string>{kSentence, "", "", "Legal Notice Caption - None", "Legal Notice - None",
                                                "", "Windows Version - ", "Registered Owner - ",
                                                "Installation Type - ", "Current Version - ", "Display Version - ",
                                                "Edition ID - ", ""}));
    // With only the version key, the legal notice still reads "None" twice.
    SetAll();
    Registry->Keys.erase(CraftedRegistry::Normal(kPolicy));
    std::vector<std::string> expected = kFullMemo;
    expected[3] = "Legal Notice Caption - None";
    expected[4] = "Legal Notice - None";
    EXPECT_EQ(Memo(), expected);
}

TEST_F(MiscSystemRegistry, TheControlsAreRefilledNotAppended)
{
    SetAll();
    TApplication app(std::make_unique<THeadlessBackend>());
    TMemo memo(nullptr);
    TListBox list(nullptr);
    memo.Lines().SetText("SystemMemo1\n");
    list.Items().SetText("a\nb\nc\n");
    FillSystemInfo(&memo, &list);
    FillSystemInfo(&memo, &list);
    EXPECT_EQ(memo.Lines().Lines(), kFullMemo);
    EXPECT_EQ(list.Items().Count(), 9);
}

// ---------------------------------------------------------------------------
// The registry accessor

TEST_F(MiscSystemRegistry, TheAccessorOpensRelativeOrFromTheRootAndReadsStrings)
{
    SetAll();
    Registry->Keys["software\\microsoft"];
    TRegistry r;
    EXPECT_EQ(r.RootKey(), HKEY_CURRENT_USER);
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(r.OpenKeyReadOnly("\\Software\\Microsoft"));
    EXPECT_EQ(r.CurrentPath(), "Software\\Microsoft");
    ASSERT_TRUE(r.OpenKeyReadOnly("Windows NT\\CurrentVersion"));
    EXPECT_EQ(r.CurrentPath(), "Software\\Microsoft\\Windows NT\\CurrentVersion");
    EXPECT_EQ(r.ReadString("productname"), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(r.ReadString("NoSuchValue"), "");
    EXPECT_TRUE(r.ValueExists("EditionID"));
    EXPECT_FALSE(r.ValueExists("NoSuchValue"));

    // A failed open keeps the key that was open.
    EXPECT_FALSE(r.OpenKey("Missing", false));
    EXPECT_EQ(r.ReadString("EditionID"), "debian");

    // Stored without its null, or with text after a null, a string ends where it should.
    Registry->Keys["software\\microsoft\\windows nt\\currentversion"]["raw"] = {REG_SZ, "abc"};
    Registry->Keys["software\\microsoft\\windows nt\\currentversion"]["two"] = {REG_EXPAND_SZ,
                                                                              std::string("x\0y\0", 4)};
    EXPECT_EQ(r.ReadString("raw"), "abc");
    EXPECT_EQ(r.ReadString("two"), "x");

    r.CloseKey();
    EXPECT_EQ(r.CurrentKey(), nullptr);
    EXPECT_EQ(r.ReadString("EditionID"), "") << "no key open";
}

// ---------------------------------------------------------------------------
// HKEY_LOCAL_MACHINE from the machine's facts

TEST(MachineFacts, EachValueComesFromItsFact)
{
    FakeMachine m;
    initest::WriteFile(m.Dir.File("etc-os-release"),
                       "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                       "VERSION=\"12 (bookworm)\"\nID=debian\n");
    initest::WriteFile(m.Dir.File("issue"), "Debian GNU/Linux 12 \\n \\l\n\n");
    m.Env["DISPLAY"] = ":0";
    MachineFactsSource s = m.Source();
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
    EXPECT_EQ(s.Value(kVersion, "LEGALNOTICETEXT"), std::nullopt) << "a value of the other key";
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
    EXPECT_EQ(s.Value(kVersion, "InstallationType"), "Server");

    // A banner of escapes only is no notice; the login name stands in for the user.
    initest::WriteFile(m.Dir.File("issue"), "\\S{PRETTY_NAME} \\n \\l\n\n");
    m.Env["USER"] = "ada";
    EXPECT_EQ(s.Value(kPolicy, "legalnoticetext"), std::nullopt);
    EXPECT_EQ(s.Value(kVersion, "RegisteredOwner"), "ada");

    // A banner that is not a regular file is not waited for.
    std::filesystem::remove(m.Dir.File("issue"));
    ASSERT_EQ(mkfifo(m.Dir.File("issue").c_str(), 0600), 0);
    EXPECT_EQ(s.Value(kPolicy, "legalnoticetext"), std::nullopt);
}

TEST(MachineFacts, OsReleaseIsReadFromTheFirstFileThatExists)
{
    FakeMachine m;
    MachineFactsSource s = m.Source();
    initest::WriteFile(m.Dir.File("usr-lib-os-release"), "PRETTY_NAME='Fallback OS'\nID=fallback\nVARIANT_ID=server\n");
    EXPECT_EQ(s.Value(kVersion, "ProductName"), "Fallback OS");
    EXPECT_EQ(s.Value(kVersion, "EditionID"), "server") << "VARIANT_ID before ID";
    initest::WriteFile(m.Dir.File("etc-os-release"), "ID=arch\n");
    EXPECT_EQ(s.Value(kVersion, "ProductName"), std::nullopt) << "the first file wins even without the field";
    EXPECT_EQ(s.Value(kVersion, "EditionID"), "arch");
}

TEST(MachineFacts, TheOwnerIsTheFullNameElseTheLogin)
{
    struct Case {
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
        EXPECT_EQ(HasGraphicalSession(env), c.Graphical) << (c.Env.empty() ? "" : c.Env.begin()->first);
    }
}

TEST(MachineFacts, TheLoginBannerLosesItsEscapesAndKeepsItsWords)
{
    struct Case {
        const char* Issue;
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
    for (const char* key : {kPolicy, kVersion, "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", "Software",
                            "\\Software\\Microsoft\\", "Software\\Microsoft\\Windows\\CurrentVersion", ""})
        EXPECT_TRUE(s.OpenKey(key, KEY_READ)) << key;
    for (const char* key : {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Software\\Micro", "System",
                            "Software\\Microsoft\\Windows NTx"})
        EXPECT_FALSE(s.OpenKey(key, KEY_READ)) << key;
    EXPECT_FALSE(s.OpenKey(kVersion, KEY_ALL_ACCESS));
    EXPECT_FALSE(s.OpenKey(kVersion, KEY_SET_VALUE));

    DWORD type = REG_NONE, size = 0;
    ASSERT_EQ(s.QueryValue(kVersion, "CurrentVersion", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 15u) << "the text and its null";
    BYTE small[4] = {};
    DWORD got = sizeof small;
    EXPECT_EQ(s.QueryValue(kVersion, "CurrentVersion", &type, small, &got), ERROR_MORE_DATA);
    EXPECT_EQ(got, 15u);
    BYTE data[32] = {};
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
    const std::string type = r.ReadString("InstallationType");
    EXPECT_TRUE(type == "Client" || type == "Server") << type;
    EXPECT_FALSE(r.ReadString("RegisteredOwner").empty());
}

// ---------------------------------------------------------------------------
// Special folders

TEST(ShellFolders, EachFolderHasItsPlaceOnlyWhileItExists)
{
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
    const std::map<int, std::optional<std::string>> all = {
        {CSIDL_WINDOWS, "/"},           {CSIDL_DESKTOP, "/home/ada/Desktop"}, {CSIDL_SYSTEM, "/usr/bin"},
        {CSIDL_SYSTEMX86, "/usr/lib32"}, {CSIDL_PROGRAM_FILES, "/opt"},       {CSIDL_PROGRAM_FILESX86, std::nullopt},
        {CSIDL_PROGRAM_FILES_COMMON, "/usr/share"}, {5, std::nullopt},       {-1, std::nullopt},
    };
    for (const auto& [csidl, path] : all)
        EXPECT_EQ(folders.FolderPath(csidl), path) << csidl;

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
    std::map<std::string, std::string> env = {{"HOME", home.Path() + "/"}};
    LinuxShellFolders::Inputs in;
    in.GetEnv = [&](const std::string& n) -> std::optional<std::string> {
        const auto it = env.find(n);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    in.IsDirectory = [](const std::string&) { return true; };
    in.PasswordHome = [] { return std::optional<std::string>("/home/from-passwd"); };
    LinuxShellFolders folders(in);

    EXPECT_EQ(folders.DesktopPath(), home.Path() + "/Desktop") << "no user-dirs.dirs";
    env["XDG_DESKTOP_DIR"] = "/srv/desk";
    EXPECT_EQ(folders.DesktopPath(), "/srv/desk") << "the environment without the file";

    std::filesystem::create_directories(home.File(".config"));
    initest::WriteFile(home.File(".config/user-dirs.dirs"),
                       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                       "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ(folders.DesktopPath(), home.Path() + "/Schreibtisch");

    std::filesystem::create_directories(home.File("cfg"));
    initest::WriteFile(home.File("cfg/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"/data/desktop\"\n");
    env["XDG_CONFIG_HOME"] = home.File("cfg");
    EXPECT_EQ(folders.DesktopPath(), "/data/desktop");

    env.erase("HOME");
    env.erase("XDG_CONFIG_HOME");
    env.erase("XDG_DESKTOP_DIR");
    EXPECT_EQ(folders.DesktopPath(), "/home/from-passwd/Desktop") << "the password database's home";
}

TEST(ShellFolders, UserDirsValuesExpandHomeAndMustBeAbsolute)
{
    struct Case {
        const char* Text;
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

TEST(ShellFolders, TheShellCallsHandOutAndConvertLocations)
{
    auto crafted = std::make_unique<CraftedFolders>();
    crafted->Paths = {{CSIDL_WINDOWS, "/"}, {CSIDL_SYSTEM, std::string(259, 'a')}, {CSIDL_DESKTOP, std::string(260, 'b')}};
    auto previous = SetShellFolderSource(std::move(crafted));
    ScopeExit restore([&] { SetShellFolderSource(std::move(previous)); });

    LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(&previous);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAM_FILESX86, &pidl), E_FAIL);
    EXPECT_EQ(pidl, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, nullptr), E_INVALIDARG);

    char path[MAX_PATH];
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, &pidl), S_OK);
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_STREQ(path, "/");
    CoTaskMemFree(pidl);

    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_SYSTEM, &pidl), S_OK);
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path)) << "259 characters and the null fit";
    EXPECT_EQ(std::string(path), std::string(259, 'a'));
    CoTaskMemFree(pidl);

    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl), S_OK);
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, path)) << "260 characters do not";
    EXPECT_STREQ(path, "");
    CoTaskMemFree(pidl);

    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    CoTaskMemFree(nullptr);

    SetShellFolderSource(nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, &pidl), E_FAIL);
}

// ---------------------------------------------------------------------------
// The folder rows

TEST_F(FolderRows, NineRowsWithTheEqualsSignsInColumnThirteen)
{
    Folders->Paths = {{CSIDL_WINDOWS, "/"},         {CSIDL_DESKTOP, "/home/ada/Desktop"},
                      {CSIDL_SYSTEM, "/usr/bin"},   {CSIDL_SYSTEMX86, "/usr/lib32"},
                      {CSIDL_PROGRAM_FILES, "/opt"}, {CSIDL_PROGRAM_FILESX86, "/opt/x86"},
                      {CSIDL_PROGRAM_FILES_COMMON, "/usr/share"}};
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", "     Windows = /", "     Desktop = /home/ada/Desktop",
                                                "      System = /usr/bin", "  System x86 = /usr/lib32",
                                                "       Files = /opt", "   Files x86 = /opt/x86",
                                                "Files Common = /usr/share"}));
}

TEST_F(FolderRows, AFolderWithoutALocationLeavesAnEmptyRowInItsPlace)
{
    Folders->Paths = {{CSIDL_DESKTOP, "/home/ada/Desktop"}, {CSIDL_PROGRAM_FILES_COMMON, "/usr/share"},
                      {CSIDL_SYSTEM, std::string(300, 'x')}};
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", "", "     Desktop = /home/ada/Desktop", "", "", "", "",
                                                "Files Common = /usr/share"}));
    Folders->Paths.clear();
    EXPECT_EQ(Rows(), std::vector<std::string>(9, ""));
    SetShellFolderSource(nullptr);
    EXPECT_EQ(Rows(), std::vector<std::string>(9, ""));
    for (int index : {-1, 7})
        EXPECT_EQ(SpecialFolderLine(index), "") << index;
}
