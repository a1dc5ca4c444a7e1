// The profile calls over real files: what a read finds, what a write leaves in
// the file byte for byte, and how a write that cannot be made leaves the old file.
// Both platforms run these; linux/IniEnginePosixTest.cpp has those that need Linux.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/win32/Profile.h"
#include "tests/IniEngineSupport.h"
#include "tests/IniFileSupport.h"

using initest::Exists;
using initest::NewFile;
using initest::ReadFile;
using initest::WriteFile;
using namespace std::string_literals;

namespace {

// A UTF-16LE file of an ASCII text, byte-order mark first.
std::string Utf16(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii)
        bytes.append({c, '\0'});
    return bytes;
}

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
        // A CR alone ends a line, as CR LF and LF do.
        {"[s]\rk=1\r", "s", "k", "1"},
        {"[s]\rx=0\rk=1", "s", "k", "1"},
        {"[A]\r\nx=1\rk=2\n[B]\rk=3\r", "A", "k", "2"},
        {"[A]\nk=1\r[B]\rk=2\r", "B", "k", "2"},
        // UTF-16LE with its byte-order mark, read as UTF-8.
        {Utf16("[Options]\r\nSlide Size=5\r\n"), "options", "slide size", "5"},
        {Utf16("[s]\rk=cr only"), "s", "k", "cr only"},
        {"\xFF\xFE[\0A\0]\0\n\0k\0=\0\xE9\0\xAC\x20\n\0"s, "A", "k", "\xC3\xA9\xE2\x82\xAC"}, // é€
        {"\xFF\xFE[\0A\0]\0\n\0k\0=\0\x3D\xD8\x00\xDE"s, "A", "k", "\xF0\x9F\x98\x80"},     // a pair
        {Utf16("[A]\nk=1\n") + "\x32", "A", "k", "1"}, // half a word at the end is not read
        {"\xFE\xFF\0[\0A\0]"s, "A", "k", "(default)"},     // big-endian is not read
    };
    for (const Case& c : cases) {
        WriteFile(m_File, c.Text);
        EXPECT_EQ(Visible(Get(m_File, c.Section, c.Key)), Visible(c.Expected)) << "in \"" << Visible(c.Text) << "\"";
    }
}

TEST_F(IniEngine, ReadGivesTheDefaultWithoutTrailingBlanks)
{
    EXPECT_EQ(Get(m_Dir.File("missing.ini"), "A", "k", "dflt  \t"), "dflt");
    // A null fallback reads as an empty string.
    EXPECT_EQ(Get(m_Dir.File("missing.ini"), "A", "k", nullptr), "");
    // A path that names a folder reads like a missing file: the fallback comes back.
    EXPECT_EQ(Get(m_Dir.Path(), "A", "k", "a folder"), "a folder");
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

    // An empty name is not listed, which would end the list for every reader.
    struct Case {
        std::string Text;
        const char* Section;
        std::string Expected;
    } cases[] = {
        {"[]\nk=1\n[s]\n[ ]\n", nullptr, "s\0"s},
        {"[s]\n=v\n = w\nk=1\n", "s", "k\0"s},
        {"[s]\r=v\rk=1\r[t]\r", nullptr, "s\0t\0"s},
        {"[s]\r=v\rk=1\r[t]\r", "s", "k\0"s},
        {Utf16("[]\r\n[s]\r\n=v\r\nk=1\r\n"), nullptr, "s\0"s},
        {Utf16("[]\r\n[s]\r\n=v\r\nk=1\r\n"), "s", "k\0"s},
    };
    for (const Case& c : cases) {
        WriteFile(m_File, c.Text);
        n = GetPrivateProfileStringA(c.Section, nullptr, "", buffer, sizeof buffer, m_File.c_str());
        EXPECT_EQ(Visible(std::string(buffer, n)), Visible(c.Expected)) << "in \"" << Visible(c.Text) << "\"";
    }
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
        {"[A]", "A", "y", "2", NewFile("[A]\ny=2\n")},
        {"[A]\nk=1\r", "A", "j", "2", "[A]\nk=1\rj=2\n"},
        {"[A]\nx=1\n[A]\nk=2\n", "A", "k", "3", "[A]\nx=1\nk=3\n[A]\nk=2\n"},
        // A new section goes at the end of the file, after one blank line.
        {"", "Options", "Slide Size", "3", NewFile("[Options]\nSlide Size=3\n")},
        {"\xEF\xBB\xBF", "A", "k", "v", NewFile("\xEF\xBB\xBF[A]\nk=v\n")},
        {"[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"junk", "B", "k", "v", NewFile("junk\n\n[B]\nk=v\n")},
        {"[A]\nx=1\n  ", "B", "k", "v", "[A]\nx=1\n  \n[B]\nk=v\n"},
        {"[A]\nx=1\n[A broken\nk=1\n", "A", "k", "2", "[A]\nx=1\nk=2\n[A broken\nk=1\n"},
        // A file of CR line ends keeps them, a mixed one its first line's.
        {"[s]\rk=1\r", "s", "k", "2", "[s]\rk=2\r"},
        {"[s]\rk=1\r", "s", "j", "2", "[s]\rk=1\rj=2\r"},
        {"[s]\rk=1", "s", "j", "2", "[s]\rk=1\rj=2\r"},
        {"[s]\rk=1\r", "t", "j", "2", "[s]\rk=1\r\r[t]\rj=2\r"},
        {"[s]\r\nk=1\rx=0\n", "s", "j", "2", "[s]\r\nk=1\rx=0\nj=2\r\n"},
        // A UTF-16LE file stays UTF-16LE, every word the write does not touch kept:
        // here a surrogate that is half of no pair and a NUL.
        {Utf16("[A]\r\nk=1\r\n"), "A", "k", "2", Utf16("[A]\r\nk=2\r\n")},
        {Utf16("[A]\r\nk=1\r\n"), "A", "j", "2", Utf16("[A]\r\nk=1\r\nj=2\r\n")},
        {Utf16("[s]\rk=1\r"), "t", "j", "2", Utf16("[s]\rk=1\r\r[t]\rj=2\r")},
        {Utf16("[A]\n") + "\x00\xD8;\0\0\0\n\0"s + Utf16("k=1\n").substr(2), "A", "k", "\xC3\xA9\xF0\x9F\x98\x80",
         Utf16("[A]\n") + "\x00\xD8;\0\0\0\n\0"s + Utf16("k=").substr(2) + "\xE9\0\x3D\xD8\x00\xDE\n\0"s},
        {Utf16(""), "A", "k", "v", Utf16(NewFile("[A]\nk=v\n"))},
        {Utf16("[A]\nx=1\nk=2\n"), "A", "x", nullptr, Utf16("[A]\nk=2\n")},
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
    // A UTF-16LE file holds text only: bytes that are no UTF-8 would not read back.
    WriteFile(m_File, Utf16(before));
    EXPECT_FALSE(Put(m_File, "A", "k", "\xFF"));
    EXPECT_FALSE(Put(m_File, "A", "\x9C\x91", "v"));
    EXPECT_EQ(ReadFile(m_File), Utf16(before));
}

TEST_F(IniEngine, DeletingWhatIsMissingCreatesNoFile)
{
    // Deleting a key or a section counts as done when there is no file at all, so both calls
    // return true.
    EXPECT_TRUE(Put(m_File, "A", "k", nullptr));
    EXPECT_TRUE(Put(m_File, "A", nullptr, nullptr));
    EXPECT_FALSE(Exists(m_File));
}

TEST_F(IniEngine, WriteThatCannotBeMadeLeavesTheOldFile)
{
    // The long comment line takes the file past 8000 bytes, and a copy cut short anywhere would
    // fail the comparison.
    const std::string before = "[A]\nk=1\n" + std::string(8000, ';') + "\n";

    // A read-only file (no write bit at all; on Windows the read-only attribute) is
    // refused even to a privileged writer.
    WriteFile(m_File, before);
    // An assertion that ends the test, since the refusal checked next means nothing if the file is
    // still writable.
    ASSERT_TRUE(initest::MakeReadOnly(m_File));
    EXPECT_FALSE(Put(m_File, "A", "k", "2"));
    EXPECT_EQ(ReadFile(m_File), before);
    EXPECT_EQ(Get(m_File, "A", "k"), "1") << "reads go on";

    // Something that is not a regular file at the path is never replaced.
    std::string folder = m_Dir.File("folder.ini");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    EXPECT_FALSE(Put(folder, "A", "k", "v"));
    // Missing parent folders are not created: the list of names below has no entry "no".
    EXPECT_FALSE(Put(m_Dir.File("no/such/folder.ini"), "A", "k", "v"));
    EXPECT_EQ(initest::Names(m_Dir.Path()), (std::vector<std::string>{"folder.ini", "test.ini"}))
        << "no temporary or lock file left";
}

TEST_F(IniEngine, LargeFilesWithLongLinesAreReadAndKept)
{
    // 10 MB: megabyte lines of junk and of values, no final newline.
    std::string text = "[Junk]\n";
    // Nine junk lines of 1 MiB, which together with the long value below make up the 10 MB. They
    // hold no equals sign, so none is a key line.
    for (int i = 0; i < 9; ++i)
        text += std::string(1 << 20, static_cast<char>('a' + i)) + "\n";
    // With no final newline, the value of k is the very last byte of the file, which the
    // comparisons after the write rely on.
    text += "[A]\nlong=" + std::string(1 << 20, 'v') + "\nk=1";
    WriteFile(m_File, text);

    // Get reads into a 2 MiB buffer, so this 1 MiB value must come back whole.
    EXPECT_EQ(Get(m_File, "A", "long").size(), std::size_t{1} << 20);
    EXPECT_EQ(Get(m_File, "A", "k"), "1");
    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    std::string after = ReadFile(m_File);
    // "2" is as long as "1", so the size must not change and only the last byte may differ.
    EXPECT_EQ(after.size(), text.size());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two texts of
    // 10 MB.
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
    ASSERT_TRUE(initest::MakeReadOnly(m_File));
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", nullptr, 0, m_File.c_str()));
    EXPECT_FALSE(WritePrivateProfileValues("WindowPos\\Form", broken, 1, m_File.c_str()));
    EXPECT_TRUE(WritePrivateProfileValues("WindowPos\\Form", values, 4, m_File.c_str())) << "values already there";
    EXPECT_EQ(ReadFile(m_File), before);
}

// The same bytes on either platform: a file of Windows line endings and one of
// Linux's each read, and each keeps its own endings when written, so a file
// written on one platform reads and is edited on the other.
TEST_F(IniEngine, FilesOfEitherLineEndingReadAndKeepTheirEndings)
{
    const std::string fixtures = QUILLMERE_SOURCE_DIR "/tests/fixtures/ini/";
    for (const char* name : {"crlf", "lf"}) {
        SCOPED_TRACE(name);
        // Each name stands for a pair in the fixtures folder: crlf.ini is the starting text and
        // crlf-written.ini the expected result, and likewise for lf.
        const std::string original = ReadFile(fixtures + name + ".ini");
        ASSERT_FALSE(original.empty());
        const bool crlf = name[0] == 'c';
        const auto breaks = std::count(original.begin(), original.end(), '\n');
        // In the CRLF fixture there must be as many carriage returns as newlines, in the other
        // none. A checkout that converts line endings is caught here, before it could look like a
        // fault of the engine.
        ASSERT_EQ(std::count(original.begin(), original.end(), '\r'), crlf ? breaks : 0)
            << "the fixture has lost its line endings";
        // Works on a copy in the scratch folder, so the fixture in the source tree is never
        // written to.
        WriteFile(m_File, original);
        EXPECT_EQ(Get(m_File, "Options", "Slide Size"), "4");
        EXPECT_EQ(Get(m_File, "WindowPos\\TetrisWindow", "Left"), "-12");
        EXPECT_EQ(Get(m_File, "Other", "Name"), "two words");

        // The three edits pile up in one file, which is compared once at the end, so the -written
        // fixture must hold the result of all of them in this order.
        ASSERT_TRUE(Put(m_File, "Options", "Slide Size", "5"));
        ASSERT_TRUE(Put(m_File, "WindowPos\\TetrisWindow", "Max", "1"));
        ASSERT_TRUE(Put(m_File, "New", "k", "v"));
        EXPECT_EQ(Visible(ReadFile(m_File)), Visible(ReadFile(fixtures + name + "-written.ini")));
    }
}

// A write that changes no byte writes nothing: so it succeeds on a read-only
// file, which any write that changes it would not, and leaves no file beside it.
TEST_F(IniEngine, WriteThatChangesNothingWritesNothing)
{
    struct Case {
        std::string Text;
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {
        {"[Options]\r\nSlide Size=3\r\n", "options", "SLIDE SIZE", "3"},
        {"[A]\nk = 1\nj=2", "A", "j", "2"},
        {"[A]\nk=1\n", "A", "missing", nullptr},
        {"[A]\nk=1\n", "B", nullptr, nullptr},
        {"[s]\rk=1\r", "s", "k", "1"},
        {Utf16("[A]\r\nk=1\r\n"), "A", "k", "1"},
        {Utf16("[A]\r\nk=1\r\n") + "\x31", "A", "k", "1"},
    };
    for (const Case& c : cases) {
        initest::TempDir dir;
        const std::string file = dir.File("test.ini");
        WriteFile(file, c.Text);
        ASSERT_TRUE(initest::MakeReadOnly(file));
        EXPECT_TRUE(Put(file, c.Section, c.Key, c.Value)) << "on \"" << Visible(c.Text) << "\"";
        EXPECT_EQ(Visible(ReadFile(file)), Visible(c.Text));
        EXPECT_EQ(initest::Names(dir.Path()), std::vector<std::string>{"test.ini"});
    }
    // The same file writable: one byte more is a write, which a read-only file refuses.
    WriteFile(m_File, "[A]\nk=1\n");
    ASSERT_TRUE(initest::MakeReadOnly(m_File));
    EXPECT_FALSE(Put(m_File, "A", "k", "1 "));
    EXPECT_FALSE(Put(m_File, "A", "k", "10"));
    EXPECT_EQ(ReadFile(m_File), "[A]\nk=1\n");
}

// A device, a pipe or a FIFO at the path is refused, not waited on; on Windows
// a write never replaces one either. Each row runs on the system it names.
TEST_F(IniEngine, ReadGivesTheDefaultForADeviceOrAFifoWithoutWaiting)
{
    struct Row {
        std::function<std::string()> Make; // the path, made where it must be; "" when it cannot
        bool WriteRefused;                 // a write at the path is checked to fail
    };
    const Row rows[] = {
#ifdef _WIN32
        {[] { return std::string("NUL"); }, true},
        {[] { return std::string("\\\\.\\pipe\\quillmere-no-such-pipe"); }, true},
#else
        {[this] { return mkfifo(m_Dir.File("fifo.ini").c_str(), 0644) == 0 ? m_Dir.File("fifo.ini") : std::string(); },
         false},
#endif
    };
    for (const Row& row : rows) {
        const std::string path = row.Make();
        ASSERT_FALSE(path.empty()) << "the FIFO could not be made";
        EXPECT_EQ(Get(path, "A", "k", "not waited on"), "not waited on") << path;
        if (row.WriteRefused) {
            EXPECT_FALSE(Put(path, "A", "k", "v")) << path;
        }
    }
}
