// The Windows calls as the system answers them, checked against what the system
// says by other roads: its `ver` and `reg` commands, its environment, the C
// runtime's clock and processor count. The twins of the tests of the Linux
// answers (KernelFactsTest, MachineFactsTest, LaunchTest).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Launch.h"
#include "platform/win32/MMSystem.h"
#include "platform/win32/PerfData.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Resources.h"
#include "platform/win32/Shell.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/AboutUtil_U.h"
#include "sysinfo/CpuUsage_U.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

// Calls the Windows functions on the live machine and compares the answers with a second source,
// such as a command's output, an environment variable, the C++ clock or a file left behind by a
// started program. The two helpers below feed the time and performance tests: one gives the
// present time in FILETIME units, the other fetches a raw performance block. The tests share no
// data, but the sound test needs the process to have no sound sink when it begins and removes its
// own before it ends. Timing checks carry a margin, because the two sources are read at slightly
// different moments.
const char* const kVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// Counts in FILETIME units of 100 ns by moving the Unix clock to the FILETIME epoch. A microsecond
// is ten units, so one second after the Unix epoch gives UNIX_EPOCH_FILETIME + 10,000,000.
ULONGLONG Now100ns()
{
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return UNIX_EPOCH_FILETIME + static_cast<ULONGLONG>(since) * 10;
}

// The performance block of "238", read as the sampler reads it: the buffer grows
// until the block fits.
std::vector<BYTE> ProcessorBlock()
{
    std::vector<BYTE> block(8192);
    for (;;) {
        // The call overwrites size, so it is set again from the buffer on every pass. For
        // performance data the size returned with ERROR_MORE_DATA is not defined, which is why the
        // buffer doubles instead of growing to that figure.
        DWORD size = static_cast<DWORD>(block.size()), type = 0;
        const LONG result = RegQueryValueExA(HKEY_PERFORMANCE_DATA, "238", nullptr, &type, block.data(), &size);
        if (result == ERROR_SUCCESS) {
            block.resize(size);
            return block;
        }
        // Any other error ends the loop with an empty block. The limit is tested before doubling,
        // so a buffer of exactly 64 MiB still grows once, to 128 MiB, before the loop gives up.
        if (result != ERROR_MORE_DATA || block.size() > (64u << 20))
            return {};
        block.resize(block.size() * 2);
    }
}

// The processors this process may run on: all of the machine's, unless an
// affinity mask (taskset around Wine) narrows them; the system's data always
// counts every one of the machine's.
int ProcessorsOfTheMachine() { return static_cast<int>(std::thread::hardware_concurrency()); }

} // namespace

// ---------------------------------------------------------------------------
// kernel32

TEST(SystemVersion, TheSystemsOwnVersionAndOnlyFor148Bytes)
{
    OSVERSIONINFOA info{};
    // The caller states the structure's size before the call, and the answer depends on it: sizeof
    // info is 148, five DWORDs and 128 characters of text.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u);

    // `ver` prints the version as major.minor.build ("Microsoft Windows 6.1.7601",
    // or "[Version 10.0.19045.3803]").
    const std::string ver = wintest::CommandOutput("ver");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(ver, m, std::regex(R"((\d+)\.(\d+)\.(\d+))"))) << ver;
    EXPECT_EQ(info.dwMajorVersion, std::stoul(m[1])) << ver;
    EXPECT_EQ(info.dwMinorVersion, std::stoul(m[2])) << ver;
    EXPECT_EQ(info.dwBuildNumber, std::stoul(m[3])) << ver;

    // The neighbours 147 and 149 show that the size must match exactly, not merely be large
    // enough. A refused call leaves the zeroed platform field as it was.
    for (DWORD size : {0u, 147u, 149u, 156u}) {
        OSVERSIONINFOA other{};
        other.dwOSVersionInfoSize = size;
        EXPECT_FALSE(GetVersionExA(&other)) << "size " << size;
        EXPECT_EQ(other.dwPlatformId, 0u);
    }
    EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(SystemTime, GetSystemTimeIsTheClocksUtcTime)
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&now, &ft));
    // Both counts become signed before the subtraction, since SYSTEMTIME drops everything below a
    // millisecond and the difference may be negative. The limit of 20,000,000 units of 100 ns is
    // two seconds.
    const auto got = static_cast<long long>(FileTimeToCount(ft));
    const auto expected = static_cast<long long>(Now100ns());
    EXPECT_LT(std::llabs(got - expected), 20000000LL) << "more than two seconds from the C runtime's clock";
}

TEST(ProgramFile, TheModulesPathIsThisBinaryAndALongPathIsCut)
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, std::strlen(path));
    const std::string exe(path);
    // The last 20 characters are the backslash and the 19 of the file name, so the folder in front
    // can be anything.
    EXPECT_TRUE(wintest::SamePath(exe.substr(exe.size() - 20), "\\quillmere_tests.exe")) << exe;
    EXPECT_TRUE(std::filesystem::is_regular_file(exe)) << exe;
    EXPECT_EQ(ParamStr0(), exe);
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), path, MAX_PATH), n);

    // The buffer starts full of 'x' so that the ending null has to come from the call. Of six
    // bytes, five take the path and one the null, and the result equals the buffer size instead of
    // the text length, which is how a caller notices the cut.
    char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small), exe.substr(0, 5)) << "cut to the buffer, with its null";
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, 0), 0u);

    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    EXPECT_NE(kernel, nullptr);
    EXPECT_NE(kernel, GetModuleHandleA(nullptr));
    EXPECT_EQ(GetModuleFileNameA(kernel, path, MAX_PATH), 0u) << "only the program's own module";
}

// ---------------------------------------------------------------------------
// The registry

TEST(MachineRegistry, TheMiscPagesValuesAreTheSystemsOwn)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVersionKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = REG_NONE, size = 0;
    // A null data pointer asks for the type and the size alone. The size counts the ending null,
    // so anything above 1 means there is text.
    ASSERT_EQ(RegQueryValueExA(key, "ProductName", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    ASSERT_GT(size, 1u);
    std::vector<char> small(size - 1);
    // The size argument goes in as the room available and comes out as the room needed: one byte
    // short goes in, the full size comes back with ERROR_MORE_DATA.
    DWORD got = size - 1;
    EXPECT_EQ(RegQueryValueExA(key, "ProductName", nullptr, &type, reinterpret_cast<BYTE*>(small.data()), &got),
              ERROR_MORE_DATA);
    EXPECT_EQ(got, size);
    std::vector<char> text(size);
    got = size;
    ASSERT_EQ(RegQueryValueExA(key, "ProductName", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got),
              ERROR_SUCCESS);
    EXPECT_EQ(got, size);
    // Building the string stops at the first null, so the size check below also fails if the value
    // holds a null inside its text.
    const std::string product(text.data());
    EXPECT_EQ(product.size() + 1, size) << "the text and its null";

    // The system's own reader of the registry says the same.
    const std::string reg = wintest::CommandOutput(std::string("reg query \"HKLM\\") + kVersionKey + "\" /v ProductName");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(reg, m, std::regex(R"(ProductName\s+REG_SZ\s+([^\r\n]*))"))) << reg;
    EXPECT_EQ(product, m[1].str());

    EXPECT_EQ(RegQueryValueExA(key, "NoSuchValueAtAll", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\No Such Key At All", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);

    TStrings lines;
    FillSystemLines(lines);
    ASSERT_GT(lines.Count(), 6);
    EXPECT_EQ(lines[6], "Windows Version - " + product);
}

TEST(PerformanceData, TheProcessorObjectHasAnInstancePerProcessorWhoseIdleTimeKeepsPace)
{
    const std::vector<BYTE> first = ProcessorBlock();
    ASSERT_TRUE(HasPerformanceObject(first.data(), first.size(), PROCESSOR_OBJECT_TITLE_INDEX));
    const TProcessorReading before = ReadProcessorData(first.data(), first.size(), -1);
    const int processors = ProcessorsOfTheMachine();
    // One instance per processor; the system's own object may add "_Total".
    ASSERT_GE(before.InstanceCount, processors);
    // The subtraction may wrap below zero when the block is older than the clock reading; the cast
    // to signed turns that back into a small negative number.
    EXPECT_LT(std::llabs(static_cast<long long>(before.Time - Now100ns())), 20000000LL);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<BYTE> second = ProcessorBlock();
    const TProcessorReading after = ReadProcessorData(second.data(), second.size(), -1);
    // The instances are compared by index, so both readings must hold the same number of them. The
    // time must also have advanced, or the unsigned elapsed below would wrap.
    ASSERT_EQ(after.InstanceCount, before.InstanceCount);
    ASSERT_GT(after.Time, before.Time);
    const ULONGLONG elapsed = after.Time - before.Time;
    for (int i = 0; i < processors; ++i) {
        EXPECT_GE(after.Values[i], before.Values[i]) << "processor " << i << "'s idle time went back";
        // Idle time and clock are not read at the same instant, so a tenth plus 50 ms is allowed.
        // For a pause of 300 ms, elapsed is about 3,000,000 and the limit about 3,800,000.
        EXPECT_LE(after.Values[i] - before.Values[i], elapsed + elapsed / 10 + 500000)
            << "processor " << i << " idled longer than the time that passed";
    }
}

TEST(CpuUsageUnit, CountsThisMachinesProcessorsThroughTheLiveSource)
{
    CpuUsageUnitStart();
    EXPECT_GE(CountProcessors(), ProcessorsOfTheMachine());
    // The unit is started first, and the pause lets measurable time pass before the sample is
    // taken. Usage is a share from 0 to 1, checked with a hundredth of tolerance at both ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SampleCpuData();
    for (int i = 0; i < CountProcessors(); ++i) {
        EXPECT_TRUE(std::isfinite(ProcessorUsage(i))) << "processor " << i;
        EXPECT_GE(ProcessorUsage(i), -0.01) << "processor " << i;
        EXPECT_LE(ProcessorUsage(i), 1.01) << "processor " << i;
    }
    CpuUsageUnitStop();
}

// ---------------------------------------------------------------------------
// The shell's folders

TEST(SpecialFolders, EachFolderIsWhereTheSystemKeepsIt)
{
    // A variable that is not set gives an empty string, because a std::string must not be built
    // from a null pointer.
    const auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string windows = env("SystemRoot");
    ASSERT_FALSE(windows.empty());
    const struct {
        int Csidl;
        std::string Expected;
    } cases[] = {
        {CSIDL_WINDOWS, windows},
        {CSIDL_SYSTEM, windows + "\\system32"},
        {CSIDL_PROGRAM_FILES, env("ProgramFiles")},
        {CSIDL_PROGRAM_FILES_COMMON, env("CommonProgramFiles")},
    };
    for (const auto& c : cases) {
        LPITEMIDLIST list = nullptr;
        // On success the shell allocates the list and the caller owns it, hence the CoTaskMemFree
        // at the end of the pass. The assertion leaves early only when the call has failed.
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.Csidl, &list), S_OK) << c.Csidl;
        char path[MAX_PATH] = {};
        EXPECT_TRUE(SHGetPathFromIDListA(list, path)) << c.Csidl;
        EXPECT_TRUE(wintest::SamePath(path, c.Expected)) << c.Csidl << ": expected " << c.Expected << ", got " << path;
        CoTaskMemFree(list);
    }
    // The desktop is compared with no environment variable; it is enough that the path names an
    // existing folder.
    LPITEMIDLIST desktop = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListA(desktop, path));
    EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
    CoTaskMemFree(desktop);

    TStrings rows;
    FillFolderRows(rows);
    ASSERT_EQ(rows.Count(), 9);
    EXPECT_TRUE(wintest::SamePath(rows[2], "     Windows = " + windows)) << rows[2];
}

// ---------------------------------------------------------------------------
// Starting programs

TEST(Launch, WinExecStartsTheProgramAndReturnsAtOnce)
{
    wintest::TempFolder dir;
    const std::string marker = dir.File("started.txt");
    const auto start = std::chrono::steady_clock::now();
    // WinExec reports success with a value above 31; lower values are error codes.
    EXPECT_GT(WinExec(("cmd.exe /c echo started> \"" + marker + "\"").c_str(), SW_HIDE), 31u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::string text;
    // The program runs on its own, so the file is polled for up to 200 times 50 ms, about ten
    // seconds plus the reads. The loop looks for the text and not just the file, since the shell
    // creates the file before echo writes into it.
    for (int i = 0; i < 200 && text.find("started") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        text = wintest::ReadFile(marker);
    }
    EXPECT_EQ(text.substr(0, 7), "started") << "the program did not run";
}

TEST(Launch, WhatCannotStartGivesItsResult)
{
    wintest::TempFolder dir;
    // The name ends in .exe but the content is plain text, so the file is found and then refused
    // for its format: 11 is ERROR_BAD_FORMAT, while 2 is ERROR_FILE_NOT_FOUND.
    const std::string notAProgram = dir.File("notes.exe");
    wintest::WriteFile(notAProgram, "This is not a program.\r\n");
    EXPECT_EQ(WinExec("no-such-program-at-all.exe", SW_SHOW), 2u);
    EXPECT_EQ(WinExec(nullptr, SW_SHOW), 2u);
    EXPECT_EQ(WinExec(notAProgram.c_str(), SW_SHOW), 11u);
    // Windows says "path not found" for a missing folder; Wine says "file not found".
    const UINT missingFolder = WinExec((dir.File("no-such-folder") + "\\program.exe").c_str(), SW_SHOW);
    EXPECT_TRUE(missingFolder == 2u || missingFolder == 3u) << missingFolder;
}

// ---------------------------------------------------------------------------
// Sounds

namespace {

// Notes the size of each image and counts the stops, without keeping the sound's bytes or pointer.
struct RecordingSink : TSoundSink {
    std::vector<std::size_t> Played;
    int Stops = 0;
    void PlayWave(const std::uint8_t*, std::size_t size) override { Played.push_back(size); }
    void StopSound() override { ++Stops; }
};

} // namespace

TEST(Sound, ASinkTakesTheSoundElseTheSystemGetsOnlyACheckedImage)
{
    HRSRC found = FindResourceA(nullptr, "click", "wave");
    ASSERT_NE(found, nullptr);
    const auto* click = static_cast<LPCSTR>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(click, nullptr);
    // A RIFF header that claims a WAVE image and holds nothing after it.
    const char broken[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};

    // The calls up to the sink's installation are meant for the system, so a sink left in place by
    // other code would make them prove nothing.
    ASSERT_EQ(CurrentSoundSink(), nullptr);
    EXPECT_FALSE(sndPlaySoundA(broken, SND_ASYNC | SND_MEMORY)) << "an image that is not PCM WAVE reached the system";
    const auto start = std::chrono::steady_clock::now();
    // SND_SYNC would normally hold the caller until the sound ends; here the call must return
    // within half a second all the same. Its result is not checked.
    sndPlaySoundA(click, SND_SYNC | SND_MEMORY);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "the call waited";
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));

    RecordingSink sink;
    SetSoundSink(&sink);
    EXPECT_TRUE(sndPlaySoundA(click, SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(sndPlaySoundA(broken, SND_ASYNC | SND_MEMORY));
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    // The sink lives on this test's stack, so it is taken out before the assertion below, which
    // could leave the function early and keep a dangling pointer installed.
    SetSoundSink(nullptr);
    // One image arrived although two were offered, so the broken one was stopped before the sink.
    // The single stop is the null call made while the sink was installed.
    ASSERT_EQ(sink.Played.size(), 1u);
    EXPECT_EQ(sink.Played[0], SizeofResource(nullptr, found));
    EXPECT_EQ(sink.Stops, 1);
}
