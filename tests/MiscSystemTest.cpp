// The misc system page over crafted HKEY_LOCAL_MACHINE values and crafted special
// folders: the registry accessor, the shell calls, and the memo and list they fill.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/ScopeExit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Classes.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/Registry.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Shell.h"
#include "sysinfo/AboutUtil_U.h"

namespace {

// Crafted registry and shell folder sources stand in for the live ones, so what the system page
// shows can be compared with fixed text. Each fixture installs its source in SetUp, keeps the
// replaced one and puts it back in TearDown; a raw pointer lets tests edit the data after
// ownership has moved. The page's fill functions then read through the registry accessor or shell
// calls into string lists that are compared whole. Other tests drive the accessor and the shell
// calls directly, checking path handling, string termination and the buffer limit.
const char* const kPolicy = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const char* const kVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";

std::string Lower(std::string s)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A registry root of crafted values: key path (lower case, no trailing backslash)
// to value name to type and bytes.
class CraftedRegistry : public RegistrySource {
public:
    // Data holds the raw bytes, including a terminating null only if one was stored, so badly
    // terminated strings and binary numbers can be crafted too.
    struct Value {
        DWORD Type;
        std::string Data;
    };
    // Lookups lower the key path and value name before searching, so a test that writes here
    // directly must use lower-case names and no trailing backslash, or the entry is not found.
    std::map<std::string, std::map<std::string, Value>> Keys;
    // Paths are kept exactly as received, before normalising and whether or not the open succeeds,
    // so a test can check spelling and order.
    std::vector<std::string> Opened;

    // Strips every trailing backslash and then lowers the case, so "Software\Microsoft\" and
    // "SOFTWARE\microsoft" both become "software\microsoft".
    static std::string Normal(std::string path)
    {
        while (!path.empty() && path.back() == '\\')
            path.pop_back();
        return Lower(path);
    }
    // Creates the key if needed and overwrites an existing value. The null is stored as part of
    // the data: "Client" takes 7 bytes, and an empty text still takes 1.
    void Set(const std::string& key, const std::string& name, const std::string& text)
    {
        Keys[Normal(key)][Lower(name)] = {REG_SZ, text + '\0'};
    }

    // Only an exact key match opens; a parent is not implied by its children, so it needs an entry
    // of its own.
    bool OpenKey(const std::string& path, REGSAM) override
    {
        Opened.push_back(path);
        return Keys.count(Normal(path)) != 0;
    }
    // Follows the RegQueryValueEx pattern: with no data buffer it reports just the type and size,
    // otherwise it copies the bytes. The cbData pointer must not be null for a value that exists.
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
        // On input the count is the buffer's capacity, read only when there is a buffer. If it is
        // too small nothing is copied, but the needed size is returned so the caller can retry.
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
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        Registry = crafted.get();
        Previous = SetRegistrySource(HKEY_LOCAL_MACHINE, std::move(crafted));
    }
    void TearDown() override { SetRegistrySource(HKEY_LOCAL_MACHINE, std::move(Previous)); }

    // Since Set overwrites, calling this again also repairs values that a test erased or changed.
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
    // The list starts with a placeholder line that the expected memo lacks, so a fill that
    // appended without clearing would fail the comparison.
    std::vector<std::string> Memo()
    {
        TStrings lines{"SystemMemo1"};
        FillSystemLines(lines);
        return lines.Lines();
    }

    // Not owning: the installed source belongs to the registry layer until TearDown replaces it.
    CraftedRegistry* Registry = nullptr;
    std::unique_ptr<RegistrySource> Previous;
};

const char* const kSentence = "Some stuff about Windows that's perfectly worthless most of the time, but in 1992 "
                              "it was info you often needed to verify.";

// Tests index into these 13 lines: 3 and 4 are the legal notice, 6 to 11 the version values, and
// the rest the sentence and blank lines.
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
    // An id without an entry has no location, which is different from an entry holding an empty
    // path.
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
        // As with the registry fixture, the pointer is taken before ownership moves and is valid
        // only while this source stays installed.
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
    // Line is the index in kFullMemo that the damaged value changes. Legal notice values fall back
    // to "None", while version values keep their label and its trailing space.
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
        // The last variant stores a four-byte number under a string's name; its length is given
        // explicitly because the bytes contain nulls. All three variants must read the same.
        for (const char* how : {"missing", "empty", "not a string"}) {
            // Restores the value damaged by the previous pass, so exactly one line differs from
            // the full memo each time.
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
    // SetAll has not run yet, so the crafted root has no keys and both opens fail.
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
    // Declared before the controls so that it is destroyed after them.
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    TMemo memo(nullptr);
    TListBox list(nullptr);
    memo.Lines().SetText("SystemMemo1\n");
    list.Items().SetText("a\nb\nc\n");
    // The second fill finds the first one's output, so anything appended would show up as extra
    // lines.
    FillSystemInfo(&memo, &list);
    FillSystemInfo(&memo, &list);
    EXPECT_EQ(memo.Lines().Lines(), kFullMemo);
    // This fixture does not replace the folder source, so the paths depend on the machine. The
    // count does not, because a folder without a location still takes a row; appending to the
    // three starting rows would give 21.
    EXPECT_EQ(list.Items().Count(), 9);
}

// ---------------------------------------------------------------------------
// The registry accessor

TEST_F(MiscSystemRegistry, TheAccessorOpensRelativeOrFromTheRootAndReadsStrings)
{
    SetAll();
    // Indexing the map creates an empty key, without which opening the parent path below would
    // fail.
    Registry->Keys["software\\microsoft"];
    TRegistry r;
    EXPECT_EQ(r.RootKey(), HKEY_CURRENT_USER);
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(r.OpenKeyReadOnly("\\Software\\Microsoft"));
    EXPECT_EQ(r.CurrentPath(), "Software\\Microsoft");
    // With no leading backslash the path is joined to the open key; the leading one above starts
    // at the root and is dropped from CurrentPath.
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
    // The explicit length keeps all four bytes, x, null, y, null; reading must stop at the first
    // null and give "x".
    Registry->Keys["software\\microsoft\\windows nt\\currentversion"]["two"] = {REG_EXPAND_SZ,
                                                                              std::string("x\0y\0", 4)};
    EXPECT_EQ(r.ReadString("raw"), "abc");
    EXPECT_EQ(r.ReadString("two"), "x");

    r.CloseKey();
    EXPECT_EQ(r.CurrentKey(), nullptr);
    EXPECT_EQ(r.ReadString("EditionID"), "") << "no key open";
}

// ---------------------------------------------------------------------------
// Special folders

TEST(ShellFolders, TheShellCallsHandOutAndConvertLocations)
{
    auto crafted = std::make_unique<CraftedFolders>();
    // MAX_PATH is 260 including the null, so these two lengths lie on either side of the limit:
    // 259 + 1 fits and 260 + 1 does not.
    crafted->Paths = {{CSIDL_WINDOWS, "/"}, {CSIDL_SYSTEM, std::string(259, 'a')}, {CSIDL_DESKTOP, std::string(260, 'b')}};
    auto previous = SetShellFolderSource(std::move(crafted));
    // The guard puts the source back even when a failed ASSERT returns early. It refers to
    // previous, which therefore has to be declared first.
    ScopeExit restore([&] { SetShellFolderSource(std::move(previous)); });

    // An arbitrary non-null start value, never dereferenced, so the null check below proves that
    // the failed call cleared the pointer.
    LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(&previous);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAM_FILESX86, &pidl), E_FAIL);
    EXPECT_EQ(pidl, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, nullptr), E_INVALIDARG);

    char path[MAX_PATH];
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, &pidl), S_OK);
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_STREQ(path, "/");
    // The caller owns each returned id list and must free it before the variable is reused.
    CoTaskMemFree(pidl);

    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_SYSTEM, &pidl), S_OK);
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path)) << "259 characters and the null fit";
    EXPECT_EQ(std::string(path), std::string(259, 'a'));
    CoTaskMemFree(pidl);

    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl), S_OK);
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, path)) << "260 characters do not";
    // The buffer still held the 259 characters of the previous call, so the failed conversion must
    // have emptied it.
    EXPECT_STREQ(path, "");
    CoTaskMemFree(pidl);

    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    CoTaskMemFree(nullptr);

    // With no source installed, even a folder that had a location before now fails.
    SetShellFolderSource(nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, &pidl), E_FAIL);
}

// ---------------------------------------------------------------------------
// The folder rows

TEST_F(FolderRows, NineRowsWithTheEqualsSignsInColumnThirteen)
{
    // Labels are right-aligned to the 12 characters of "Files Common"; a space follows, which puts
    // each equals sign at zero-based column 13. Two blank rows come first.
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
    // The 300-character system path is too long for a MAX_PATH buffer, so its row is blank just
    // like those of the missing folders, and later rows keep their positions.
    Folders->Paths = {{CSIDL_DESKTOP, "/home/ada/Desktop"}, {CSIDL_PROGRAM_FILES_COMMON, "/usr/share"},
                      {CSIDL_SYSTEM, std::string(300, 'x')}};
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", "", "     Desktop = /home/ada/Desktop", "", "", "", "",
                                                "Files Common = /usr/share"}));
    Folders->Paths.clear();
    EXPECT_EQ(Rows(), std::vector<std::string>(9, ""));
    // This drops the crafted source, so Folders must not be used from here on; TearDown still
    // restores the previous one.
    SetShellFolderSource(nullptr);
    EXPECT_EQ(Rows(), std::vector<std::string>(9, ""));
    // Seven folder rows follow the two blank ones, so these indexes lie just outside 0 to 6.
    for (int index : {-1, 7})
        EXPECT_EQ(SpecialFolderLine(index), "") << index;
}
