// The sampler's data below the units, on both platforms: /proc/stat readings, the
// idle counters, the performance data block and the sources that build it, and
// the time calls.
#include <gtest/gtest.h>

#include "tests/CpuTestSupport.h"
#include "tests/ScopeExit.h"

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "platform/win32/PerfData.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

constexpr ULONGLONG kSecond = 10000000; // in 100 ns units
// The length of one tick for counters created with 100 ticks a second, as most tests here do.
constexpr ULONGLONG kTick = kSecond / 100;

// A /proc/stat text whose cpuN lines carry the given idle and iowait ticks.
struct Cpu {
    // The order is that of the braces in the tests, not of /proc/stat: {5, 12, 0, 2} is cpu5 with
    // 12 idle, 0 iowait and 2 user ticks.
    int N;
    ULONGLONG Idle;
    ULONGLONG IoWait = 0;
    ULONGLONG User = 0;
};
// The fields are written in the order user, nice, system, idle, iowait. The total line in front
// and the lines after the processors are there to be skipped by the counters.
std::string StatText(std::initializer_list<Cpu> cpus)
{
    std::string text = "cpu  1 2 3 4 5 6 7 8 0 0\n";
    for (const Cpu& c : cpus)
        text += "cpu" + std::to_string(c.N) + " " + std::to_string(c.User) + " 0 0 " + std::to_string(c.Idle) + " " +
                std::to_string(c.IoWait) + " 0 0 0 0 0\n";
    return text + "intr 1 2 3\nctxt 99\n";
}

// The values come in the order of Processors(), the same order in which CpusOf gives the numbers,
// so the two lists can be read side by side.
std::vector<ULONGLONG> IdleOf(const ProcessorIdleCounters& counters)
{
    std::vector<ULONGLONG> idle;
    for (const auto& p : counters.Processors())
        idle.push_back(p.Idle100ns);
    return idle;
}

std::vector<int> CpusOf(const ProcessorIdleCounters& counters)
{
    std::vector<int> cpus;
    for (const auto& p : counters.Processors())
        cpus.push_back(p.Cpu);
    return cpus;
}

} // namespace

// ---------------------------------------------------------------------------
// /proc/stat

TEST(ParseProcStat, TakesTheCpuLinesAndSkipsTheRest)
{
    // Lines that must be dropped are mixed in: cpu3 has only three fields, cpufreq and cpu4x
    // aren't processor numbers, and cpu2 comes a second time. The last line has no newline and
    // must still be read.
    const char* text = "cpu  100 1 50 1000 10 2 5 3 4 6\n"
                       "cpu0 50 0 25 500 5 0 2 0 0 0\n"
                       "cpu2 50 0 25 500 5 0 3 0 0 0\n"
                       "cpu10 1 2 3 4\n"
                       "cpu3 1 2 3\n"
                       "cpufreq 1 2 3 4\n"
                       "cpu4x 1 2 3 4\n"
                       "intr 12345 1 2\n"
                       "cpu2 9 9 9 9 9\n"
                       "ctxt 999\n"
                       "cpu7 1 2 3 4 5 6 7 8 9 10 11 12";
    std::vector<ProcStatCpu> lines = ParseProcStat(text);
    ASSERT_EQ(lines.size(), 5u);
    // -1 stands for the total line. The lines keep the order of the text, so 10 comes before 7;
    // sorting is left to the counters.
    const int expectedCpus[] = {-1, 0, 2, 10, 7};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].Cpu, expectedCpus[i]) << "line " << i;
    EXPECT_EQ(lines[0].Fields[ProcStatCpu::GuestNice], 6u);
    EXPECT_EQ(lines[2].Fields[ProcStatCpu::SoftIrq], 3u) << "a repeated number keeps its first line";
    EXPECT_EQ(lines[3].Fields[ProcStatCpu::Idle], 4u);
    EXPECT_EQ(lines[3].Fields[ProcStatCpu::IoWait], 0u) << "fields an old kernel lacks read as 0";
    EXPECT_EQ(lines[4].Fields[ProcStatCpu::GuestNice], 10u) << "fields beyond the known ones are ignored";
    EXPECT_TRUE(ParseProcStat("").empty());
}

// ---------------------------------------------------------------------------
// The idle counters

TEST(ProcessorIdleCounters, NumbersWithGapsKeepTheirPlacesAndNewcomersComeLast)
{
    // A processor's place in the list must not change once it is given, because readings are
    // compared place by place. The first update sorts by number, and later newcomers go to the
    // end.
    ProcessorIdleCounters counters(100);
    counters.Update(ParseProcStat(StatText({{5, 10}, {0, 30, 2}, {2, 20}})), kSecond);
    EXPECT_EQ(CpusOf(counters), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(IdleOf(counters), (std::vector<ULONGLONG>{32 * kTick, 20 * kTick, 10 * kTick})) << "since boot";

    // cpu5's fields did not move: no time accounted, so the second counts as idle.
    counters.Update(ParseProcStat(StatText({{1, 7}, {0, 40, 2}, {2, 25}, {5, 10}})), 2 * kSecond);
    // cpu1 appears for the first time in the second update, so it follows cpu5 instead of moving 2
    // and 5 along.
    EXPECT_EQ(CpusOf(counters), (std::vector<int>{0, 2, 5, 1}));
    // The second counts in full for cpu0, whose 10 new ticks are all idle. The newcomer starts
    // with its 7 ticks since boot and gets nothing for the second before it was seen.
    EXPECT_EQ(IdleOf(counters),
              (std::vector<ULONGLONG>{32 * kTick + kSecond, 20 * kTick + kSecond, 10 * kTick + kSecond, 7 * kTick}));
    counters.Update(ParseProcStat(StatText({{1, 7}, {0, 40, 2}, {2, 25}, {5, 12, 0, 2}})), 3 * kSecond);
    // cpu5 went from 10 to 12 idle and from 0 to 2 user ticks: 2 of 4 ticks are idle, so half of
    // the elapsed second is added.
    EXPECT_EQ(IdleOf(counters)[2], 10 * kTick + kSecond + kSecond / 2) << "one second, half of it idle";

    // Lines out of order and a newcomer between known numbers still match by number.
    counters.Update(ParseProcStat(StatText({{5, 14, 0, 2}, {3, 1}, {2, 25, 0, 100}, {1, 7, 0, 100}, {0, 140, 2}})),
                    4 * kSecond);
    EXPECT_EQ(CpusOf(counters), (std::vector<int>{0, 2, 5, 1, 3}));
    // In the last second cpu0 and cpu5 gain only idle ticks and get it in full. cpu1 and cpu2 gain
    // 100 user ticks and get nothing, and cpu3 starts with its single tick.
    EXPECT_EQ(IdleOf(counters), (std::vector<ULONGLONG>{32 * kTick + 3 * kSecond, 20 * kTick + 2 * kSecond,
                                                        10 * kTick + 2 * kSecond + kSecond / 2, 7 * kTick + kSecond,
                                                        kTick}));
}

TEST(ProcessorIdleCounters, TheIdleShareOfTheAccountedTimeTimesTheElapsedTime)
{
    // One object goes through all the steps, so every expected value is the previous one plus the
    // idle part of one second. The second step adds 30 / 60 of 10000000, which takes 105000000 to
    // 110000000.
    ProcessorIdleCounters counters(100);
    const struct {
        ULONGLONG Idle, IoWait, User, Expected;
        const char* Why;
    } steps[] = {
        {1000, 50, 0, 105000000, "since boot"},
        {1030, 40, 30, 110000000, "iowait steps back: its change is 0, idle's 30 of 60"},
        {1030, 45, 45, 112500000, "5 idle of 20"},
        {1020, 45, 45, 122500000, "idle steps back and nothing else moves: nothing accounted, idle"},
        {1030, 45, 55, 127500000, "half of the second"},
        {1130, 45, 55, 137500000, "all idle"},
        {1130, 45, 655, 137500000, "all busy"},
    };
    ULONGLONG now = kSecond;
    for (const auto& s : steps) {
        // now is advanced inside the call, so consecutive updates are exactly one second apart.
        counters.Update(ParseProcStat(StatText({{0, s.Idle, s.IoWait, s.User}})), now += kSecond);
        EXPECT_EQ(IdleOf(counters), (std::vector<ULONGLONG>{s.Expected})) << s.Why;
    }
}

// On a virtual machine a processor's steal time (taken by the host) is time
// accounted to it, and not idle; guest time is already inside user time and
// counts once.
TEST(ProcessorIdleCounters, StealTimeIsAccountedAndGuestTimeCountsOnce)
{
    const struct {
        const char* Change; // user nice system idle iowait irq softirq steal guest guest_nice
        ULONGLONG Idle;     // of one second
        const char* Why;
    } cases[] = {
        {"0 0 0 50 0 0 0 50 0 0", kSecond / 2, "half of the time stolen"},
        {"0 0 0 10 0 0 0 90 0 0", kSecond / 10, "mostly stolen"},
        {"0 0 0 25 0 25 25 25 0 0", kSecond / 4, "irq, softirq and steal alike"},
        {"50 0 0 50 0 0 0 0 50 0", kSecond / 2, "guest time inside user time"},
        {"0 50 0 50 0 0 0 0 0 50", kSecond / 2, "guest nice time inside nice time"},
    };
    for (const auto& c : cases) {
        // New counters for every case, so that no remainder of the case before enters the result.
        ProcessorIdleCounters counters(100);
        counters.Update(ParseProcStat("cpu0 100 100 100 100 100 100 100 100 100 100\n"), kSecond);
        // The first update already counts the idle ticks since boot; they are subtracted below to
        // leave the one second under test.
        const ULONGLONG atStart = counters.Processors()[0].Idle100ns;
        std::istringstream change(c.Change);
        std::string line = "cpu0";
        // The ten changes are added to the starting value of 100, giving the totals that
        // /proc/stat would show a second later.
        for (ULONGLONG d; change >> d;)
            line.append(" ").append(std::to_string(100 + d));
        counters.Update(ParseProcStat(line + "\n"), 2 * kSecond);
        // With 50 user, 50 idle and 50 guest ticks the accounted time is 100, not 150, so half of
        // the second is idle. Counting guest time again would give a third.
        EXPECT_EQ(counters.Processors()[0].Idle100ns - atStart, c.Idle) << c.Change << ": " << c.Why;
    }
}

TEST(ProcessorIdleCounters, AnOfflineProcessorKeepsItsPlaceAndCountsTheTimeAsIdle)
{
    ProcessorIdleCounters counters(100);
    counters.Update(ParseProcStat(StatText({{0, 100}, {1, 200}, {2, 300}})), 10 * kSecond);
    // cpu1 is missing from this text. Two seconds have passed: cpu0 was half idle and gets one,
    // cpu2 gained only idle ticks and gets both, and the missing cpu1 gets both as well.
    counters.Update(ParseProcStat(StatText({{0, 150, 0, 50}, {2, 320}})), 12 * kSecond);
    EXPECT_EQ(CpusOf(counters), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(counters.Processors()[1].Online);
    EXPECT_EQ(IdleOf(counters),
              (std::vector<ULONGLONG>{100 * kTick + kSecond, 200 * kTick + 2 * kSecond, 300 * kTick + 2 * kSecond}));

    // Back online with its idle fields restarted from zero: idle up to now, then
    // its changes count from the new values.
    counters.Update(ParseProcStat(StatText({{0, 160, 0, 50}, {1, 5, 0, 300}, {2, 330}})), 13 * kSecond);
    EXPECT_TRUE(counters.Processors()[1].Online);
    // Its idle field fell from 200 to 5 while user time rose to 300. Taken as a change that would
    // look fully busy, so this update adds the whole second and just remembers the new fields.
    EXPECT_EQ(IdleOf(counters)[1], 200 * kTick + 3 * kSecond);
    counters.Update(ParseProcStat(StatText({{0, 260, 0, 50}, {1, 55, 0, 350}, {2, 430}})), 14 * kSecond);
    // cpu1 now counts normally from those fields: 50 more idle and 50 more user ticks add half a
    // second.
    EXPECT_EQ(IdleOf(counters),
              (std::vector<ULONGLONG>{100 * kTick + 3 * kSecond, 200 * kTick + 3 * kSecond + kSecond / 2,
                                      300 * kTick + 4 * kSecond}));

    // Everything offline, or /proc/stat unreadable: all idle.
    counters.Update(ParseProcStat(""), 15 * kSecond);
    // An empty text adds one idle second to every known processor and removes none of them.
    EXPECT_EQ(IdleOf(counters),
              (std::vector<ULONGLONG>{100 * kTick + 4 * kSecond, 200 * kTick + 4 * kSecond + kSecond / 2,
                                      300 * kTick + 5 * kSecond}));
}

TEST(ProcessorIdleCounters, TickRatesThatDoNotDivideTheUnitStayExact)
{
    ProcessorIdleCounters counters(300);
    counters.Update(ParseProcStat(StatText({{0, 1000}})), kSecond);
    // 1000 ticks at 300 a second are 33333333.3 units, rounded down. Multiplying has to come
    // before dividing: a tick rounded first to 33333 units would give 33333000.
    EXPECT_EQ(IdleOf(counters), (std::vector<ULONGLONG>{33333333}));
}

// ---------------------------------------------------------------------------
// The data block

TEST(BuildProcessorDataBlock, PublishedLayoutThatTheWalkReadsBack)
{
    // The numbers are out of order and one processor is offline; the block must keep this order
    // and give the offline one an instance too.
    std::vector<ProcessorIdleCounters::Processor> processors = {{0, true, 123}, {10, false, 456}, {3, true, 789}};
    std::vector<BYTE> block = BuildProcessorDataBlock(processors, At(7, 125));

    // The structures are copied out with memcpy, since a pointer into a byte vector may not be
    // read as another type.
    PERF_DATA_BLOCK header{};
    std::memcpy(&header, block.data(), sizeof header);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(header.Signature), 4), u"PERF");
    EXPECT_EQ(header.TotalByteLength, block.size());
    EXPECT_EQ(header.NumObjectTypes, 1u);
    EXPECT_EQ(header.SystemTime.wMilliseconds, 125);

    PERF_OBJECT_TYPE object{};
    // The walk goes by the lengths stored in the block: the object starts after the header, its
    // counter definition after the object's own header, and the first instance after
    // DefinitionLength.
    std::memcpy(&object, block.data() + header.HeaderLength, sizeof object);
    EXPECT_EQ(object.ObjectNameTitleIndex, 238u);
    EXPECT_EQ(object.NumInstances, 3);
    // The single object must reach exactly to the end of the block.
    EXPECT_EQ(header.HeaderLength + object.TotalByteLength, block.size());
    PERF_COUNTER_DEFINITION counter{};
    std::memcpy(&counter, block.data() + header.HeaderLength + object.HeaderLength, sizeof counter);
    EXPECT_EQ(counter.CounterNameTitleIndex, 6u);
    EXPECT_EQ(counter.CounterType, PERF_100NSEC_TIMER_INV);
    EXPECT_EQ(counter.CounterSize, 8u);

    size_t at = header.HeaderLength + object.DefinitionLength;
    for (const char16_t* name : {u"0", u"10", u"3"}) {
        // Every instance has to start on a multiple of 8, which holds if the definitions and all
        // the lengths below are multiples of 8 themselves.
        EXPECT_EQ(at % 8, 0u) << "instance " << (at);
        PERF_INSTANCE_DEFINITION inst{};
        std::memcpy(&inst, block.data() + at, sizeof inst);
        std::u16string expected = name;
        // The length is in bytes and includes the terminating zero: "10" takes (2 + 1) * 2 = 6.
        EXPECT_EQ(inst.NameLength, (expected.size() + 1) * 2);
        EXPECT_EQ(inst.ByteLength % 8, 0u);
        // Sized for the terminator as well, which is why the comparison below adds one to the
        // expected name.
        std::u16string got(inst.NameLength / 2, u'?');
        std::memcpy(got.data(), block.data() + at + inst.NameOffset, inst.NameLength);
        EXPECT_EQ(got, expected + u'\0');
        PERF_COUNTER_BLOCK cb{};
        std::memcpy(&cb, block.data() + at + inst.ByteLength, sizeof cb);
        EXPECT_EQ(cb.ByteLength % 8, 0u);
        // The next instance follows the counter block, so both lengths are needed for the step.
        at += inst.ByteLength + cb.ByteLength;
    }
    EXPECT_EQ(at, block.size());

    // The reader used by the sampler must find the same values in the same order, and the time the
    // block was built with.
    TProcessorReading reading = ReadProcessorData(block.data(), block.size(), -1);
    EXPECT_EQ(reading.Values, (std::vector<ULONGLONG>{123, 456, 789}));
    EXPECT_EQ(reading.Time, FileTimeOf(At(7, 125)));
}

// ---------------------------------------------------------------------------
// The live performance source, on fixture texts

namespace {

// The lambdas hold the address of this object, so it has to stay where it was created; a copy
// would go on reading the first one's Text and Now.
struct FixtureMachine {
    std::string Text;
    SYSTEMTIME Now = At(0);
    PerformanceDataSource Source{[this] { return Text; }, [this] { return Now; }, 100};
};

} // namespace

TEST(PerformanceDataSource, AnswersOnly238AndReportsTheSizeNeeded)
{
    FixtureMachine m;
    m.Text = StatText({{0, 10}, {1, 10}});
    DWORD size = 0, type = 0;
    // With no buffer the call succeeds and just reports the size in bytes.
    EXPECT_EQ(m.Source.QueryValue("", "238", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // Header 88, object 64, counter definition 40; each instance 24 + name "0" (4
    // bytes) padded to 32, then a 16-byte counter block.
    const DWORD needed = size;
    // That makes 192 bytes in front and 48 for each of the two instances, 288 in total.
    EXPECT_EQ(needed, 88u + 64 + 40 + 2 * (32 + 16));

    std::vector<BYTE> buffer(needed - 1);
    // size goes in as the room available and comes out as the size needed, so it is set again
    // before a call that depends on it. One byte too few must already be refused.
    size = needed - 1;
    EXPECT_EQ(m.Source.QueryValue("", "238", &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    buffer.resize(needed);
    EXPECT_EQ(m.Source.QueryValue("", "238", &type, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(ReadProcessorData(buffer.data(), size, -1).InstanceCount, 2);
    // An unreadable statistics file (no text, or no processor line) fails the
    // read instead of describing a machine without processors.
    for (const char* text : {"", "cpu  1 2 3 4 5 6 7 8 0 0\nintr 1\n"}) {
        m.Text = text;
        size = needed;
        // The second text has a total line but no numbered processor, and that counts as
        // unreadable too.
        EXPECT_EQ(m.Source.QueryValue("", "238", &type, buffer.data(), &size), ERROR_READ_FAULT) << text;
    }

    // The text still has no processor at this point, yet the answer is that nothing was found: an
    // unknown name is turned down before the statistics matter.
    EXPECT_EQ(m.Source.QueryValue("", "Global", &type, buffer.data(), &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(m.Source.QueryValue("Sub", "238", &type, buffer.data(), &size), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(m.Source.OpenKey("", KEY_READ));
    EXPECT_FALSE(m.Source.OpenKey("Processor", KEY_READ));
}

namespace {

// Reports the NT platform wherever the test runs, and leaves the other fields as the caller set
// them.
class FixedNT : public VersionSource {
public:
    bool GetVersion(OSVERSIONINFOA& info) override
    {
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
        return true;
    }
};

} // namespace

TEST(PerformanceDataSource, TheSamplerReadsBusyIdleAndOfflineProcessors)
{
    auto machine = std::make_unique<FixtureMachine>();
    FixtureMachine& m = *machine;
    // SetRegistrySource takes ownership of what it is given, but the test has to go on changing
    // the machine's text and clock. This wrapper is handed over instead and passes the calls on to
    // the machine.
    struct SourceRef : RegistrySource {
        FixtureMachine* M;
        bool OpenKey(const std::string& p, REGSAM a) override { return M->Source.OpenKey(p, a); }
        LONG QueryValue(const std::string& p, const std::string& v, DWORD* t, BYTE* d, DWORD* c) override
        {
            return M->Source.QueryValue(p, v, t, d, c);
        }
    };
    auto ref = std::make_unique<SourceRef>();
    ref->M = &m;
    GetRegistrySource(HKEY_PERFORMANCE_DATA);
    auto oldSource = SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(ref));
    auto oldVersion = SetVersionSource(std::make_unique<FixedNT>());
    // The unit is stopped first, while the fixture's sources are still installed, and then the
    // earlier ones come back. Declared after the machine and the saved sources, this runs before
    // they are destroyed, also when the test leaves early.
    ScopeExit restore([&] {
        CpuUsageUnitStop();
        SetVersionSource(std::move(oldVersion));
        SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(oldSource));
    });
    // Started only after both sources are replaced, so that the unit doesn't meet the real
    // machine.
    CpuUsageUnitStart();

    m.Text = StatText({{0, 1000}, {1, 1000}, {2, 1000}, {3, 1000, 7}});
    m.Now = At(10);
    // Besides giving the number, this call takes the reading at second 10 that the first sample is
    // measured against.
    EXPECT_EQ(CountProcessors(), 4);
    // Two seconds (200 ticks) later: cpu0 busy, cpu1 idle, cpu2 offline, cpu3 a
    // fifth busy with its iowait stepping back.
    m.Text = StatText({{0, 1000, 0, 200}, {1, 1200}, {3, 1160, 0, 40}});
    m.Now = At(12);
    SampleCpuData();
    // Usage is one minus the idle share. For cpu3 the step back of iowait counts as 0, so 160 of
    // 200 ticks are idle and 0.2 remains; the missing cpu2 counts as idle.
    const double expected[] = {1.0, 0.0, 0.0, 0.2};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ProcessorUsage(i), expected[i], 1e-12) << "processor " << i;

    // A millisecond later no counter has moved (the kernel counts in ticks): no
    // time accounted reads as idle, not as fully busy.
    m.Now = At(12, 1);
    SampleCpuData();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ProcessorUsage(i), 0.0) << "processor " << i;

}

// ---------------------------------------------------------------------------
// Time

TEST(SystemTimeToFileTime, CountsFrom1601AndRejectsInvalidDates)
{
    // The fields of SYSTEMTIME are year, month, day of week, day, hour, minute, second and
    // millisecond. An Expected of 0 means that only the validity is checked.
    struct Case {
        SYSTEMTIME Time;
        bool Valid;
        ULONGLONG Expected;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, true, 0},
        {{1601, 1, 0, 1, 0, 0, 0, 1}, true, 10000},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, true, UNIX_EPOCH_FILETIME},
        {{1970, 1, 6, 1, 0, 0, 0, 0}, true, UNIX_EPOCH_FILETIME}, // the day of week is ignored
        {{2000, 2, 2, 29, 0, 0, 0, 0}, true, UNIX_EPOCH_FILETIME + 951782400ull * kSecond},
        {{2024, 5, 3, 1, 12, 30, 15, 250}, true, UNIX_EPOCH_FILETIME + 1714566615250ull * 10000},
        {{30827, 12, 0, 31, 23, 59, 59, 999}, true, 0},
        {{1600, 12, 0, 31, 0, 0, 0, 0}, false, 0},
        {{30828, 1, 0, 1, 0, 0, 0, 0}, false, 0},
        {{1900, 2, 0, 29, 0, 0, 0, 0}, false, 0},
        {{2023, 4, 0, 31, 0, 0, 0, 0}, false, 0},
        {{2023, 13, 0, 1, 0, 0, 0, 0}, false, 0},
        {{2023, 0, 0, 1, 0, 0, 0, 0}, false, 0},
        {{2023, 1, 0, 0, 0, 0, 0, 0}, false, 0},
        {{2023, 1, 0, 1, 24, 0, 0, 0}, false, 0},
        {{2023, 1, 0, 1, 0, 60, 0, 0}, false, 0},
        {{2023, 1, 0, 1, 0, 0, 60, 0}, false, 0},
        {{2023, 1, 0, 1, 0, 0, 0, 1000}, false, 0},
    };
    for (const Case& c : cases) {
        // Filled with other values beforehand, so a call that reports success without writing a
        // result doesn't pass by chance.
        FILETIME ft{0xAAAA, 0xBBBB};
        const BOOL ok = SystemTimeToFileTime(&c.Time, &ft);
        EXPECT_EQ(ok != FALSE, c.Valid) << c.Time.wYear << "-" << c.Time.wMonth << "-" << c.Time.wDay;
        if (ok && c.Expected) {
            EXPECT_EQ(FileTimeToCount(ft), c.Expected) << c.Time.wYear << "-" << c.Time.wMonth << "-" << c.Time.wDay;
        }
    }
    // The last valid millisecond: 30828-01-01 is day 10674942.
    FILETIME last{};
    SYSTEMTIME lastTime{30827, 12, 0, 31, 23, 59, 59, 999};
    ASSERT_TRUE(SystemTimeToFileTime(&lastTime, &last));
    // The milliseconds up to the start of 30828, less one, times 10000 units. The result is about
    // 9.2231e18, just below 2^63, which is about 9.2234e18.
    EXPECT_EQ(FileTimeToCount(last), (10674942ull * 86400 * 1000 - 1) * 10000);
}

TEST(GetSystemTime, IsAValidUtcTime)
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&now, &ft));
    // A lower bound only, in late 2023: the test needs a machine whose clock is set later than
    // that.
    EXPECT_GT(FileTimeToCount(ft), UNIX_EPOCH_FILETIME + 1700000000ull * kSecond);
}
