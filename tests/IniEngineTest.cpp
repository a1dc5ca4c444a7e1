// The profile calls over real files: what a read finds, what a write leaves in
// the file byte for byte, and how a write that cannot be made leaves the old file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/win32/Profile.h"
#include "tests/IniTestSupport.h"

using initest::Exists;
using initest::ModeOf;
using initest::ReadFile;
using initest::WriteFile;
using namespace std::string_literals;

namespace {

std::string Get(const std::string& file, const char* section, const char* key, const char* fallback = "(default)")
{
    std::vector<char> buffer(1 << 21);
    DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), static_cast<DWORD>(buffer.size()),
                                       file.c_str());
    return std::string(buffer.data(), n);
}

bool Put(const std::string& file, const char* section, const char* key, const char* value)
{
    return WritePrivateProfileStringA(section, key, value, file.c_str()) != FALSE;
}

// Shown in failure messages with the line breaks and odd bytes visible.
std::string Visible(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 32 || c >= 127)
            out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        else
            out += static_cast<char>(c);
    }
    return out;
}

class IniEngine : public ::testing::Test {
protected:
    initest::TempDir m_Dir;
    std::string m_File = m_Dir.File("test.ini");
};

} // namespace

TEST_F(IniEngine, ReadFindsTheFirstMatchingSectionAndKey)
{
    struct Case {
        std::string Text;
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"[Options]\nSlide Size=5\n", "Options", "Slide Size", "5"},
        {"[OPTIONS]\nslide size=5\n", "options", "SLIDE SIZE", "5"},
        {"[ Options ]\n \t Slide Size \t=\t 5 \t\n", "Options", "Slide Size", "5"},
        {"[A]\r\nk=crlf\r\n", "A", "k", "crlf"},
        {"[A]\nk=no final newline", "A", "k", "no final newline"},
        {"[A]\nk=cr at the end\r", "A", "k", "cr at the end"},
        {"\xEF\xBB\xBF[A]\nk=after bom\n", "A", "k", "after bom"},
        {"[A]\nk=first\nk=second\n", "A", "k", "first"},
        {"[A]\nx=1\n[A]\nk=in the second A\n", "A", "k", "(default)"},
        {"[A]\nk=\" v\"\n", "A", "k", " v"},
        {"[A]\nk='single'\n", "A", "k", "single"},
        {"[A]\nk=\"unmatched'\n", "A", "k", "\"unmatched'"},
        {"[A]\nk=\n", "A", "k", ""},
        {"[A]\nk=a=b\n", "A", "k", "a=b"},
        {"[A]\n;k=comment\n#k=comment\nk=real\n", "A", "k", "real"},
        {"k=outside any section\n[A]\n", "A", "k", "(default)"},
        {"[A]\nk=1\n[B]\n", "B", "k", "(default)"},
        {"[WindowPos\\TetrisWindow]\nTop=7\n", "windowpos\\tetriswindow", "top", "7"},
        {"[A]\nk=nul\0byte\nj=2\n"s, "A", "k", "(default)"},
        {"[A]\nj=2\0\n"s, "A", "j", "(default)"},
        {"[A]\n\0\xff\xfe junk\nk=after junk\n"s, "A", "k", "after junk"},
        {"[A]\nx=1\n[A broken header\nk=hidden\n", "A", "k", "(default)"},
        {"[A]\nno equals sign here\nk=v\n", "A", "k", "v"},
        {"", "A", "k", "(default)"},
    };
    for (const Case& c : cases) {
        WriteFile(m_File, c.Text);
        EXPECT_EQ(Get(m_File, c.Section, c.Key), c.Expected) << "in \"" << Visible(c.Text) << "\"";
    }
}

TEST_F(IniEngine, ReadGivesTheDefaultWithoutTrailingBlanks)
{
    EXPECT_EQ(Get(m_Dir.File("missing.ini"), "A", "k", "dflt  \t"), "dflt");
    EXPECT_EQ(Get(m_Dir.File("missing.ini"), "A", "k", nullptr), "");
    EXPECT_EQ(Get(m_Dir.Path(), "A", "k", "a folder"), "a folder");
    ASSERT_EQ(mkfifo(m_Dir.File("fifo.ini").c_str(), 0644), 0);
    EXPECT_EQ(Get(m_Dir.File("fifo.ini"), "A", "k", "not waited on"), "not waited on");
}

TEST_F(IniEngine, ReadCutsToTheBufferAndListsNames)
{
    WriteFile(m_File, "[A]\nk=abcdef\nj=1\nK=dup\n[B]\n[a]\n[broken\n[C]\n");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "", buffer, 4, m_File.c_str()), 3u);
    EXPECT_STREQ(buffer, "abc");

    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, m_File.c_str());
    EXPECT_EQ(std::string(buffer, n), "A\0B\0C\0"s) << "sections, each once";
    n = GetPrivateProfileStringA("a", nullptr, "", buffer, sizeof buffer, m_File.c_str());
    EXPECT_EQ(std::string(buffer, n), "k\0j\0"s) << "keys of the first A, each once";
    n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 4, m_File.c_str());
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(std::string(buffer, 4), "A\0\0\0"s) << "a cut list ends in two NULs";
}

TEST_F(IniEngine, WriteEditsOnlyWhatItMustByteForByte)
{
    struct Case {
        std::string Before;
        const char* Section;
        const char* Key;
        const char* Value;
        std::string After;
    } cases[] = {
        // A value is replaced in place, keeping the line's key, spacing and ending.
        {"[A]\r\nk = old ; x\r\nz=1\r\n", "A", "k", "new", "[A]\r\nk = new\r\nz=1\r\n"},
        {"[options]\nSLIDE SIZE=4\n", "Options", "Slide Size", "5", "[options]\nSLIDE SIZE=5\n"},
        {"[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
        {"[A]\nk=last line", "A", "k", "v", "[A]\nk=v"},
        {"\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        // A new key goes after the section's last key line, before its blank lines.
        {"[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "3", "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"[A]\nx=1\n; about B\n\n[B]\n", "A", "z", "3", "[A]\nx=1\nz=3\n; about B\n\n[B]\n"},
        {"[A]\n; note\n[B]\n", "A", "k", "1", "[A]\nk=1\n; note\n[B]\n"},
        {"[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"[A]", "A", "y", "2", "[A]\ny=2\n"},
        {"[A]\nk=1\r", "A", "j", "2", "[A]\nk=1\r\nj=2\n"},
        {"[A]\nx=1\n[A]\nk=2\n", "A", "k", "3", "[A]\nx=1\nk=3\n[A]\nk=2\n"},
        // A new section goes at the end of the file, after one blank line.
        {"", "Options", "Slide Size", "3", "[Options]\nSlide Size=3\n"},
        {"\xEF\xBB\xBF", "A", "k", "v", "\xEF\xBB\xBF[A]\nk=v\n"},
        {"[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"junk", "B", "k", "v", "junk\n\n[B]\nk=v\n"},
        {"[A]\nx=1\n  ", "B", "k", "v", "[A]\nx=1\n  \n[B]\nk=v\n"},
        {"[A]\nx=1\n[A broken\nk=1\n", "A", "k", "2", "[A]\nx=1\nk=2\n[A broken\nk=1\n"},
        // Lines the engine cannot read stay as they are.
        {"\0\xff\n[A]\nbad\0=1\nno equals\nk=1\n"s, "A", "k", "2", "\0\xff\n[A]\nbad\0=1\nno equals\nk=2\n"s},
        // Deleting a key, a section.
        {"[A]\nx=1\nk=2\n\n[B]\n", "A", "x", nullptr, "[A]\nk=2\n\n[B]\n"},
        {"; top\n[A]\nx=1\n\n[B]\ny=2\n", "a", nullptr, nullptr, "; top\n[B]\ny=2\n"},
        {"\xEF\xBB\xBF[A]\nx=1\n[B]\n", "A", nullptr, nullptr, "\xEF\xBB\xBF[B]\n"},
        {"[A]\nx=1\n", "A", "missing", nullptr, "[A]\nx=1\n"},
    };
    for (const Case& c : cases) {
        WriteFile(m_File, c.Before);
        EXPECT_TRUE(Put(m_File, c.Section, c.Key, c.Value)) << "on \"" << Visible(c.Before) << "\"";
        EXPECT_EQ(Visible(ReadFile(m_File)), Visible(c.After))
            << "setting " << c.Section << "." << (c.Key ? c.Key : "(section)") << " on \"" << Visible(c.Before) << "\"";
    }
}

TEST_F(IniEngine, WriteRefusesNamesAndValuesThatWouldBreakLines)
{
    const std::string before = "[A]\nk=1\n";
    struct Case {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "cr\r"}, {"A", "k=", "v"},      {"A", "[k", "v"}, {"A", ";k", "v"},
        {"A", "#k", "v"},         {"A]", "k", "v"},   {"A\nB", "k", "v"},    {"A", "k\n", "v"},
    };
    for (const Case& c : cases) {
        WriteFile(m_File, before);
        EXPECT_FALSE(Put(m_File, c.Section, c.Key, c.Value))
            << Visible(c.Section) << "." << Visible(c.Key) << "=" << Visible(c.Value);
        EXPECT_EQ(ReadFile(m_File), before);
    }
}

TEST_F(IniEngine, DeletingWhatIsMissingCreatesNoFile)
{
    EXPECT_TRUE(Put(m_File, "A", "k", nullptr));
    EXPECT_TRUE(Put(m_File, "A", nullptr, nullptr));
    EXPECT_FALSE(Exists(m_File));
}

TEST_F(IniEngine, WriteKeepsPermissionBitsAndGivesNewFilesTheUmask)
{
    for (mode_t mode : {0640, 0604, 0600, 0666}) {
        WriteFile(m_File, "[A]\nk=1\n");
        ASSERT_EQ(chmod(m_File.c_str(), mode), 0);
        ASSERT_TRUE(Put(m_File, "A", "k", "2"));
        EXPECT_EQ(ModeOf(m_File), mode) << "expected mode " << std::oct << mode << ", got " << ModeOf(m_File);
    }
    mode_t mask = umask(022);
    std::string fresh = m_Dir.File("fresh.ini");
    EXPECT_TRUE(Put(fresh, "A", "k", "1"));
    umask(mask);
    EXPECT_EQ(ModeOf(fresh), 0644u);
}

TEST_F(IniEngine, WriteGoesThroughSymbolicLinks)
{
    initest::TempDir other;
    std::string target = other.File("real.ini");
    WriteFile(target, "[A]\nk=1\n");
    // A relative link, resolved against the link's own folder, to an absolute one.
    ASSERT_EQ(symlink((other.Path() + "/real.ini").c_str(), m_Dir.File("abs.ini").c_str()), 0);
    ASSERT_EQ(symlink("abs.ini", m_File.c_str()), 0);

    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    struct stat st;
    ASSERT_EQ(lstat(m_File.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link must stay a link";
    EXPECT_EQ(ReadFile(target), "[A]\nk=2\n");
    EXPECT_EQ(initest::Names(m_Dir.Path()), (std::vector<std::string>{"abs.ini", "test.ini"}));

    std::string dangling = m_Dir.File("dangling.ini");
    ASSERT_EQ(symlink("created.ini", dangling.c_str()), 0);
    ASSERT_TRUE(Put(dangling, "A", "k", "new"));
    EXPECT_EQ(ReadFile(m_Dir.File("created.ini")), "[A]\nk=new\n");

    std::string loop = m_Dir.File("loop.ini");
    ASSERT_EQ(symlink("loop.ini", loop.c_str()), 0);
    EXPECT_FALSE(Put(loop, "A", "k", "v"));
    EXPECT_EQ(Get(loop, "A", "k", "read as missing"), "read as missing");
}

TEST_F(IniEngine, WriteThatCannotBeMadeLeavesTheOldFile)
{
    const std::string before = "[A]\nk=1\n" + std::string(8000, ';') + "\n";

    // A read-only file: no write bit at all is refused even to a privileged writer.
    WriteFile(m_File, before);
    ASSERT_EQ(chmod(m_File.c_str(), 0444), 0);
    EXPECT_FALSE(Put(m_File, "A", "k", "2"));
    EXPECT_EQ(ReadFile(m_File), before);
    EXPECT_EQ(Get(m_File, "A", "k"), "1") << "reads go on";
    ASSERT_EQ(chmod(m_File.c_str(), 0644), 0);

    // A read-only folder (the file itself writable), for a writer that permissions stop.
    ASSERT_EQ(chmod(m_File.c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0555), 0);
    int code = initest::RunUnprivileged([&] {
        if (Put(m_File, "A", "k", "2"))
            return 1;
        return ReadFile(m_File) == before ? 0 : 2;
    });
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(code, 0) << "expected a refused write and the old file (0), got " << code;

    // A full disk, as a limit on the size of files the writer may make.
    code = initest::RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return Put(m_File, "A", "k", "2") ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "expected the write to fail (0), got " << code;
    EXPECT_EQ(ReadFile(m_File), before);
    EXPECT_EQ(initest::Names(m_Dir.Path()), std::vector<std::string>{"test.ini"}) << "no temporary file left";

    // Something that is not a regular file at the path is never replaced.
    std::string folder = m_Dir.File("folder.ini");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(Put(folder, "A", "k", "v"));
    EXPECT_FALSE(Put(m_Dir.File("no/such/folder.ini"), "A", "k", "v"));
}

TEST_F(IniEngine, WriteClearsTemporaryFilesOfDeadWritersOnly)
{
    pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(getppid());

    WriteFile(m_File, "[A]\nk=1\n");
    const std::vector<std::string> stale = {".test.ini." + gone + ".tmp", ".test.ini." + std::to_string(getpid()) + ".tmp"};
    const std::vector<std::string> kept = {
        ".test.ini." + alive + ".tmp",    // a writer still at work
        ".test.ini.tmp",                  // not a name this writer makes
        ".test.ini." + gone + ".tmp.bak",
        ".test.ini.0" + gone + ".tmp",
        ".test.ini.12x.tmp",
        ".other.ini." + gone + ".tmp",    // another file's
        "test.ini." + gone + ".tmp",
    };
    for (const std::string& name : stale)
        WriteFile(m_Dir.File(name), "[A]\nk=half a fi");
    for (const std::string& name : kept)
        WriteFile(m_Dir.File(name), "not ours");

    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    EXPECT_EQ(ReadFile(m_File), "[A]\nk=2\n");
    std::vector<std::string> expected = kept;
    expected.push_back("test.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(initest::Names(m_Dir.Path()), expected);
}

TEST_F(IniEngine, LargeFilesWithLongLinesAreReadAndKept)
{
    // 10 MB: megabyte lines of junk and of values, no final newline.
    std::string text = "[Junk]\n";
    for (int i = 0; i < 9; ++i)
        text += std::string(1 << 20, static_cast<char>('a' + i)) + "\n";
    text += "[A]\nlong=" + std::string(1 << 20, 'v') + "\nk=1";
    WriteFile(m_File, text);

    EXPECT_EQ(Get(m_File, "A", "long").size(), std::size_t{1} << 20);
    EXPECT_EQ(Get(m_File, "A", "k"), "1");
    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    std::string after = ReadFile(m_File);
    EXPECT_EQ(after.size(), text.size());
    EXPECT_TRUE(after.compare(0, text.size() - 1, text, 0, text.size() - 1) == 0) << "the rest kept byte for byte";
    EXPECT_EQ(after.back(), '2');
}

TEST_F(IniEngine, SeveralValuesInOneWriteAreAllOrNothing)
{
    const std::string start = "; settings\r\n[WindowPos\\Form]\r\nTop=5\r\n\r\n[Other]\r\nA=1\r\n";
    WriteFile(m_File, start);
    // The same text as one write per key, in order.
    const std::string oneByOne = m_Dir.File("one-by-one.ini");
    WriteFile(oneByOne, start);
    const ProfileValue values[] = {{"Visible", "1"}, {"Max", "0"}, {"Top", "12"}, {"Left", "-3"}};
    for (const ProfileValue& v : values)
        ASSERT_TRUE(Put(oneByOne, "WindowPos\\Form", v.Key, v.Value));
    ASSERT_TRUE(WritePrivateProfileValues("WindowPos\\Form", values, 4, m_File.c_str()));
    EXPECT_EQ(Visible(ReadFile(m_File)), Visible(ReadFile(oneByOne)));
    EXPECT_EQ(Get(m_File, "WindowPos\\Form", "Left"), "-3");

    // One value that cannot be written keeps every other one out too.
    const std::string before = ReadFile(m_File);
    const ProfileValue broken[] = {{"Top", "99"}, {"Bad=Key", "1"}};
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", broken, 2, m_File.c_str()));
    const ProfileValue lineBreak[] = {{"Top", "99"}, {"Left", "1\n2"}};
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", lineBreak, 2, m_File.c_str()));
    const ProfileValue nullValue[] = {{"Top", "99"}, {"Left", nullptr}};
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", nullValue, 2, m_File.c_str()));
    EXPECT_EQ(ReadFile(m_File), before);

    // No values: a check that changes nothing.
    EXPECT_TRUE(WritePrivateProfileValues("WindowPos\\Form", nullptr, 0, m_File.c_str()));
    ASSERT_EQ(chmod(m_File.c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", nullptr, 0, m_File.c_str()));
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", values, 4, m_File.c_str()));
    EXPECT_EQ(ReadFile(m_File), before);
}
