// The settings file's Windows answer where it differs from Linux's: the lock (a
// byte of a lock file beside the target), writers in other processes started
// with CreateProcess and ended with TerminateProcess, the temporary files of
// writers that ended, the attributes a write keeps, and devices at the path. The
// twins of IniLockTest, IniCrashTest and the Linux-only parts of the engine's
// tests (IniEnginePosixTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/Profile.h"
#include "platform/win32/windows/SystemBridge.h"
#include "tests/IniEngineSupport.h"
#include "tests/IniFileSupport.h"

using initest::ReadFile;
using initest::WriteFile;

namespace {

using Clock = std::chrono::steady_clock;

// --- The writers in other processes: this test program started again with
// QUILLMERE_INI_CHILD naming the part it plays, which it plays before the tests
// start, and then ends.
//   hold|<lock file>        takes the lock's byte and keeps it until it is ended
//   writer|<file>|<round>   writes growing values of keys k0 to k4 until it is ended
//   keys|<file>|<letter>    writes 60 keys of its own, each once; exit code 0 when all went in
constexpr const char* kChildVariable = "QUILLMERE_INI_CHILD";
constexpr int kKeys = 5;
constexpr int kEach = 60;

std::string KeyName(long long i) { return std::string("k").append(std::to_string(i)); }

std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, '|');)
        fields.push_back(field);
    return fields;
}

int PlayChild(const std::vector<std::string>& part)
{
    if (part.size() == 2 && part[0] == "hold") {
        // The parent's probe may have the byte for a moment.
        Bridge::FileError error{};
        void* lock = Bridge::OpenLockFile(Utf8ToUtf16(part[1]), error);
        for (int attempt = 0; lock && attempt < 5000; ++attempt) {
            if (Bridge::TryLockByte(lock, 1) == Bridge::LockResult::Locked)
                for (;;)
                    Bridge::Sleep(1000);
            Bridge::Sleep(1);
        }
        return 2;
    }
    if (part.size() == 3 && part[0] == "writer") {
        const long long round = std::stoll(part[2]);
        for (long long i = 0;; ++i) {
            const std::string value = std::to_string(round * 1000000LL + i);
            WritePrivateProfileStringA("Options", KeyName(i % kKeys).c_str(), value.c_str(), part[1].c_str());
        }
    }
    if (part.size() == 3 && part[0] == "keys") {
        for (int i = 0; i < kEach; ++i) {
            const std::string key = part[2] + std::to_string(i);
            if (!WritePrivateProfileStringA(i % 2 ? "Options" : "Third", key.c_str(), key.c_str(), part[1].c_str()))
                return 2;
        }
        return 0;
    }
    return 3;
}

const bool g_IsChild = [] {
    const char* part = std::getenv(kChildVariable);
    if (part && *part)
        std::_Exit(PlayChild(Fields(part)));
    return false;
}();

// A child playing `part`; ended and waited for when it goes out of scope.
class Child {
public:
    explicit Child(const std::string& part)
    {
        _putenv((std::string(kChildVariable) + "=" + part).c_str());
        m_Process = Bridge::StartProcess(u"\"" + Bridge::ProgramFileName() + u"\"");
        _putenv((std::string(kChildVariable) + "=").c_str());
    }
    ~Child()
    {
        End();
        Bridge::CloseProcess(m_Process);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_Process != nullptr; }
    std::uint32_t Id() const { return Bridge::ProcessIdOf(m_Process); }
    // Its exit code, waiting up to the time given; -1 when it still runs.
    long long Wait(std::uint32_t milliseconds)
    {
        std::uint32_t code = 0;
        return m_Process && Bridge::WaitForProcess(m_Process, milliseconds, code) ? static_cast<long long>(code) : -1;
    }
    void End()
    {
        if (m_Process && Wait(0) < 0) {
            Bridge::EndProcess(m_Process);
            Wait(10000);
        }
    }

private:
    void* m_Process = nullptr;
};

// Whether a check holds within a few seconds.
template <class Check>
bool Soon(Check check)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!check()) {
        if (Clock::now() > deadline)
            return false;
        Bridge::Sleep(1);
    }
    return true;
}

long long Milliseconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// How long one write takes, and whether it went in.
long long TimedPut(const std::string& file, const char* key, const char* value, bool& written)
{
    const auto start = Clock::now();
    written = Put(file, "A", key, value);
    return Milliseconds(Clock::now() - start);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// A writer that holds the lock holds a write up for the bounded wait only; one
// that is ended lets go of it with its process, and its lock file goes.
TEST_F(IniEngine, ALockHeldElsewhereDelaysAWriteByLessThanASecond)
{
    const std::string file = m_Dir.File("held.ini");
    const std::string lock = m_Dir.File(".held.ini.lock");
    WriteFile(file, "; kept\r\n[A]\r\nk=1\r\n");
    bool written = false;
    {
        Child holder("hold|" + lock);
        ASSERT_TRUE(holder.Started());
        ASSERT_TRUE(Soon([&] {
            Bridge::FileError error{};
            void* probe = Bridge::OpenLockFile(Utf8ToUtf16(lock), error);
            const bool held = probe && Bridge::TryLockByte(probe, 1) == Bridge::LockResult::Busy;
            Bridge::CloseFile(probe);
            return held || holder.Wait(0) >= 0;
        }));
        ASSERT_LT(holder.Wait(0), 0) << "the holder could not take the lock";

        const long long waited = TimedPut(file, "k", "2", written);
        EXPECT_TRUE(written);
        EXPECT_GE(waited, 150) << "the write did not wait for the lock";
        EXPECT_LT(waited, 1000);
        EXPECT_EQ(ReadFile(file), "; kept\r\n[A]\r\nk=2\r\n");
    } // the holder is ended here

    // Within two seconds of a wait that ran out, a write tries the lock once; it
    // gets it now, and that ends the rule at once.
    EXPECT_LT(TimedPut(file, "k", "3", written), 100);
    EXPECT_TRUE(written);
    EXPECT_EQ(initest::Names(m_Dir.Path()), std::vector<std::string>{"held.ini"}) << "the lock file stayed";

    // So a lock held by a second handle of this process is waited for again.
    Bridge::FileError error{};
    void* second = Bridge::OpenLockFile(Utf8ToUtf16(lock), error);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Bridge::TryLockByte(second, 1), Bridge::LockResult::Locked);
    const long long waited = TimedPut(file, "k", "4", written);
    EXPECT_GE(waited, 150) << "the write before did not take the lock the ended holder left";
    EXPECT_LT(waited, 1000);
    EXPECT_TRUE(written);

    // A close writes several settings in a row: they wait once between them.
    const auto start = Clock::now();
    for (const char* key : {"k1", "k2", "k3", "k4", "k5", "k6"})
        EXPECT_TRUE(Put(file, "A", key, "1")) << key;
    EXPECT_LT(Milliseconds(Clock::now() - start), 500);
    Bridge::CloseFile(second);
    EXPECT_EQ(ReadFile(file), "; kept\r\n[A]\r\nk=4\r\nk1=1\r\nk2=1\r\nk3=1\r\nk4=1\r\nk5=1\r\nk6=1\r\n");
}

TEST_F(IniEngine, AWriterEndedAtAnyMomentLeavesTheOldFileOrTheNew)
{
    const std::string file = m_Dir.File("killed.ini");
    auto text = [](const std::vector<long long>& values) {
        std::string t = "; Settings\r\n[Options]\r\n";
        for (int k = 0; k < kKeys; ++k)
            t.append("k").append(std::to_string(k)).append(" = ").append(std::to_string(values[k])).append("\r\n");
        return t + "\r\n[Other]\r\nkeep=this line\r\n";
    };
    std::vector<long long> values(kKeys, 0);
    WriteFile(file, text(values));

    std::mt19937 random(20240601u);
    int changes = 0;
    for (int round = 1; round <= 30; ++round) {
        Child writer("writer|" + file + "|" + std::to_string(round));
        ASSERT_TRUE(writer.Started());
        // Ended at a random moment after its first write is in.
        ASSERT_TRUE(Soon([&] { return Get(file, "Options", "k0") != std::to_string(values[0]); }));
        Bridge::Sleep(std::uniform_int_distribution<std::uint32_t>(0, 15)(random));
        writer.End();

        std::vector<long long> now(kKeys);
        for (int k = 0; k < kKeys; ++k) {
            const std::string got = Get(file, "Options", KeyName(k).c_str());
            ASSERT_FALSE(got.empty() || got.find_first_not_of("0123456789") != std::string::npos)
                << "round " << round << ": key k" << k << " reads \"" << got << "\"";
            now[k] = std::stoll(got);
            ASSERT_GE(now[k], values[k]) << "round " << round << ": key k" << k << " went back";
            changes += now[k] != values[k];
        }
        values = now;
        ASSERT_EQ(ReadFile(file), text(values)) << "round " << round << ": the file's other bytes changed";
    }
    EXPECT_GT(changes, 0);

    // The temporary files the ended writers left go with the next write; the
    // lock file goes once the last writer's handle is closed, which Wine does
    // a moment after the process has ended.
    ASSERT_TRUE(WritePrivateProfileStringA("Options", "k0", "0", file.c_str()));
    Soon([&] { return initest::Names(m_Dir.Path()) == std::vector<std::string>{"killed.ini"}; });
    EXPECT_EQ(initest::Names(m_Dir.Path()), std::vector<std::string>{"killed.ini"});
}

TEST_F(IniEngine, TwoProcessesWritingDifferentKeysLoseNeither)
{
    const std::string file = m_Dir.File("shared.ini");
    const std::string before = "; shared\r\n[Options]\r\nSlide Size=4\r\n\r\n[Other]\r\nx=1\r\n";
    WriteFile(file, before);
    {
        Child a("keys|" + file + "|a"), b("keys|" + file + "|b");
        ASSERT_TRUE(a.Started() && b.Started());
        EXPECT_EQ(a.Wait(60000), 0) << "writer a failed";
        EXPECT_EQ(b.Wait(60000), 0) << "writer b failed";
    }
    std::set<std::string> missing;
    for (const char* who : {"a", "b"})
        for (int i = 0; i < kEach; ++i) {
            const std::string key = who + std::to_string(i);
            if (Get(file, i % 2 ? "Options" : "Third", key.c_str()) != key)
                missing.insert(key);
        }
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys lost, among them " << *missing.begin();

    std::vector<std::string> kept;
    int added = 0;
    for (const std::string& line : Lines(ReadFile(file))) {
        if (!line.empty() && (line[0] == 'a' || line[0] == 'b') && line.find('=') != std::string::npos)
            ++added;
        else
            kept.push_back(line);
    }
    EXPECT_EQ(added, 2 * kEach);
    EXPECT_EQ(kept, Lines(before + "\r\n[Third]\r\n"));
}

TEST_F(IniEngine, WriteClearsTemporaryFilesOfEndedWritersOnly)
{
    std::string ended, running;
    {
        Child gone("unknown part");
        ASSERT_TRUE(gone.Started());
        ASSERT_EQ(gone.Wait(10000), 3);
        ended = std::to_string(gone.Id());
    }
    Child alive("hold|" + m_Dir.File(".other.lock"));
    ASSERT_TRUE(alive.Started());
    running = std::to_string(alive.Id());

    WriteFile(m_File, "[A]\r\nk=1\r\n");
    const std::vector<std::string> stale = {".test.ini." + ended + ".tmp",
                                            ".TEST.INI." + std::to_string(Bridge::CurrentProcessId()) + ".tmp"};
    const std::vector<std::string> kept = {
        ".test.ini." + running + ".tmp", // a writer still at work
        ".test.ini.tmp",                 // not a name this writer makes
        ".test.ini." + ended + ".tmp.bak",
        ".test.ini.0" + ended + ".tmp",
        ".test.ini.12x.tmp",
        ".other.ini." + ended + ".tmp", // another file's
        "test.ini." + ended + ".tmp",
    };
    for (const std::string& name : stale)
        WriteFile(m_Dir.File(name), "[A]\r\nk=half a fi");
    for (const std::string& name : kept)
        WriteFile(m_Dir.File(name), "not ours");

    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    EXPECT_EQ(ReadFile(m_File), "[A]\r\nk=2\r\n");
    std::vector<std::string> expected = kept;
    expected.push_back("test.ini");
    alive.End();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(initest::Names(m_Dir.Path()), expected);
}

// The new file keeps the attributes of the old that say how it is shown
// (hidden, system); a new file gets none. A read-only one is never replaced.
TEST_F(IniEngine, WriteKeepsTheAttributesOfTheFileItReplaces)
{
    const std::u16string path = Utf8ToUtf16(m_File);
    WriteFile(m_File, "[A]\r\nk=1\r\n");
    ASSERT_TRUE(Bridge::SetAttributes(path, Bridge::AttributeHidden | Bridge::AttributeSystem));
    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    EXPECT_EQ(ReadFile(m_File), "[A]\r\nk=2\r\n");
    const std::uint32_t kept = Bridge::FileAttributes(path);
    EXPECT_EQ(kept & (Bridge::AttributeHidden | Bridge::AttributeSystem | Bridge::AttributeReadOnly),
              Bridge::AttributeHidden | Bridge::AttributeSystem)
        << std::hex << kept;

    ASSERT_TRUE(Bridge::SetAttributes(path, Bridge::AttributeReadOnly | Bridge::AttributeHidden));
    EXPECT_FALSE(Put(m_File, "A", "k", "3"));
    EXPECT_EQ(ReadFile(m_File), "[A]\r\nk=2\r\n");
    ASSERT_TRUE(Bridge::SetAttributes(path, 0x80)); // FILE_ATTRIBUTE_NORMAL

    const std::string fresh = m_Dir.File("fresh.ini");
    ASSERT_TRUE(Put(fresh, "A", "k", "1"));
    EXPECT_EQ(Bridge::FileAttributes(Utf8ToUtf16(fresh)) &
                  (Bridge::AttributeHidden | Bridge::AttributeSystem | Bridge::AttributeReadOnly),
              0u);
}

// Paths are UTF-8 in the calls and reach the system as UTF-16.
TEST_F(IniEngine, PathsOutsideTheAnsiCodePageAreReadAndWritten)
{
    const std::string file = m_Dir.File("\xE8\xA8\xAD\xE5\xAE\x9A-\xC3\xA9t\xC3\xA9.ini"); // 設定-été.ini
    ASSERT_TRUE(Put(file, "A", "k", "v"));
    EXPECT_EQ(Get(file, "A", "k"), "v");
    const auto entries = std::distance(std::filesystem::directory_iterator(m_Dir.Path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "one file, and neither a temporary nor a lock file";
    EXPECT_EQ(Bridge::FileAttributes(Utf8ToUtf16(file)) & Bridge::AttributeDirectory, 0u);
}

// The system's own profile calls read what the engine reads, and what it writes:
// lines ended by a CR alone, UTF-16LE files, empty names, which no list holds.
// A new file has the system's CR LF line ends. Wine lists an empty key name
// (a line "=v"), which ends the list for every reader, and gives the default
// for the keys of a missing section: those lists are not compared.
TEST_F(IniEngine, TheSystemsProfileCallsReadWhatTheEngineReadsAndWrites)
{
    auto system = [&](const char* section, const char* key) {
        const std::u16string s = section ? Utf8ToUtf16(section) : u"", k = key ? Utf8ToUtf16(key) : u"";
        return Utf16ToUtf8(Bridge::SystemProfileString(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                                       u"(default)", Utf8ToUtf16(m_File)));
    };
    auto ours = [&](const char* section, const char* key) {
        std::vector<char> buffer(1 << 16);
        const DWORD n = GetPrivateProfileStringA(section, key, "(default)", buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), m_File.c_str());
        return std::string(buffer.data(), n);
    };
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (char c : ascii)
            bytes.append({c, '\0'});
        return bytes;
    };
    struct Case {
        std::string Text;
        const char* Section;
        const char* Key;
        const char* Value;
        bool SameKeyList; // before the write
    } cases[] = {
        {"[s]\rk=1\r", "s", "k", "2", true},
        {"[s]\rk=1\r[t]\rj=0\r", "s", "j", "2", true},
        {"[s]\rk=1", "u", "k", "3", false},
        {utf16("[A]\r\nk=1\r\n"), "A", "k", "2", true},
        {utf16("[A]\r\nk=1\r\n"), "B", "j", "2", false},
        {"[]\r\nx=0\r\n[s]\r\nk=1\r\n", "s", "k", "2", true},
        {"[]\r\nx=0\r\n[s]\r\n=v\r\nk=1\r\n", "s", "k", "2", false},
        {utf16("[]\r\nx=0\r\n[s]\r\nk=1\r\n"), "s", "j", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Visible(c.Text));
        WriteFile(m_File, c.Text);
        for (const char* key : {c.Key, "k", "x"})
            EXPECT_EQ(ours(c.Section, key), system(c.Section, key)) << key;
        EXPECT_EQ(Visible(ours(nullptr, nullptr)), Visible(system(nullptr, nullptr)));
        if (c.SameKeyList)
            EXPECT_EQ(Visible(ours(c.Section, nullptr)), Visible(system(c.Section, nullptr)));

        ASSERT_TRUE(Put(m_File, c.Section, c.Key, c.Value));
        EXPECT_EQ(system(c.Section, c.Key), c.Value) << "after the write: " << Visible(ReadFile(m_File));
        EXPECT_EQ(ours(c.Section, c.Key), c.Value);
        EXPECT_EQ(Visible(ours(nullptr, nullptr)), Visible(system(nullptr, nullptr)));
        if (c.Text.find("=v") == std::string::npos) // the missing section is there now
            EXPECT_EQ(Visible(ours(c.Section, nullptr)), Visible(system(c.Section, nullptr)));
    }

    const std::string theirs = m_Dir.File("theirs.ini"), fresh = m_Dir.File("fresh.ini");
    ASSERT_TRUE(Bridge::SystemWriteProfileString(u"Options", u"Slide Size", u"3", Utf8ToUtf16(theirs)));
    ASSERT_TRUE(Put(fresh, "Options", "Slide Size", "3"));
    EXPECT_EQ(Visible(ReadFile(fresh)), Visible(ReadFile(theirs)));
}

// A reader that opened the file without letting it be renamed over (the C
// runtime's fopen does) holds the write's rename up within the bounded wait: a
// reader that closes in time lets it in, one that does not fails it, the old
// file and no temporary file left.
TEST_F(IniEngine, TheReplaceWaitsForAReaderThatHoldsTheFile)
{
    WriteFile(m_File, "[A]\r\nk=1\r\n");
    for (const int holdMs : {60, 1000}) {
        SCOPED_TRACE(holdMs);
        FILE* reader = std::fopen(m_File.c_str(), "rb");
        ASSERT_NE(reader, nullptr);
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            std::fclose(reader);
        });
        bool written = false;
        const long long took = TimedPut(m_File, "k", holdMs < 200 ? "2" : "3", written);
        closer.join();
        if (holdMs < 200) {
            EXPECT_TRUE(written);
            EXPECT_GE(took, holdMs - 10);
            EXPECT_EQ(ReadFile(m_File), "[A]\r\nk=2\r\n");
        } else {
            EXPECT_FALSE(written);
            EXPECT_LT(took, holdMs);
            EXPECT_EQ(ReadFile(m_File), "[A]\r\nk=2\r\n");
        }
        EXPECT_EQ(initest::Names(m_Dir.Path()), std::vector<std::string>{"test.ini"});
    }
}
