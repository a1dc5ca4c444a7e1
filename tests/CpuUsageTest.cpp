// The CPU usage sampler on crafted performance data blocks and crafted kernel
// statistics, and the memo lines of the CPU usage page.
#include <gtest/gtest.h>

#include "tests/CpuTestSupport.h"
#include "tests/ScopeExit.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/PerfData.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

// Expected for a missing object and equally for a failed read or a block whose lengths do not hold
// together.
const std::string kNoObject = "Unable to locate the \"Processor\" performance object";
// Expected when the processor object is well formed but none of its counter definitions has title
// index 6.
const std::string kNoCounter = "Unable to locate the \"% of CPU usage\" performance counter";

// ---------------------------------------------------------------------------
// Crafted blocks

struct CraftedObject {
    // The walk picks an object by this number, 238 for the processor object. The instance names
    // play no part in the tests' expectations.
    DWORD TitleIndex = PROCESSOR_OBJECT_TITLE_INDEX;
    std::vector<DWORD> Counters = {PROCESSOR_TIME_COUNTER_TITLE_INDEX};
    std::vector<ULONGLONG> Values;   // counter 6 of each instance
};

// Where the records of a crafted block lie, for tests that spoil one field.
struct Layout {
    // Byte offsets from the start of the block, not pointers, since the vector moves its storage
    // while it grows. The outer index is the object, the inner one the counter or instance, so
    // Instances[0][1] is the second instance of the first object.
    std::vector<size_t> Objects;
    std::vector<std::vector<size_t>> Counters;
    std::vector<std::vector<size_t>> Instances;
    std::vector<std::vector<size_t>> CounterBlocks;
};

// Overwrites the bytes of one field or record. It copies with memcpy because the offset need not
// be aligned for T. The assertion leaves this function before an out-of-range write, and it needs
// a void function to do so; the caller carries on after it.
template <class T>
void Put(std::vector<BYTE>& block, size_t at, const T& value)
{
    ASSERT_LE(at + sizeof value, block.size());
    std::memcpy(block.data() + at, &value, sizeof value);
}

// A well-formed block of the given objects. Counter k of an object holds its value
// at 8 + 8k of each counter block; counter 6 holds Values[i], the others a marker.
// Instances are named "0", "1", ... in order.
std::vector<BYTE> Craft(const std::vector<CraftedObject>& objects, const SYSTEMTIME& time, Layout* layout = nullptr)
{
    // Reserves zeroed room for the header, which is filled in last because its total length is
    // known only once the objects have been appended.
    std::vector<BYTE> block(sizeof(PERF_DATA_BLOCK), 0);
    Layout where;
    for (const CraftedObject& o : objects) {
        const size_t objectAt = block.size();
        where.Objects.push_back(objectAt);
        where.Counters.emplace_back();
        where.Instances.emplace_back();
        where.CounterBlocks.emplace_back();
        // Makes room for the object header and its counter definitions. The object header itself
        // is written after the instances, when its lengths are known.
        block.resize(objectAt + sizeof(PERF_OBJECT_TYPE) + o.Counters.size() * sizeof(PERF_COUNTER_DEFINITION));
        for (size_t k = 0; k < o.Counters.size(); ++k) {
            PERF_COUNTER_DEFINITION c{};
            c.ByteLength = sizeof c;
            c.CounterNameTitleIndex = o.Counters[k];
            c.CounterType = PERF_100NSEC_TIMER_INV;
            c.CounterSize = 8;
            // Counted from the start of the counter block. The first 8 bytes hold the block's own
            // length and padding, which keeps the 64-bit values aligned. With counters {2, 4, 6,
            // 8}, counter 6 has k = 2 and lies at 24.
            c.CounterOffset = static_cast<DWORD>(8 + 8 * k);
            size_t at = objectAt + sizeof(PERF_OBJECT_TYPE) + k * sizeof c;
            where.Counters.back().push_back(at);
            Put(block, at, c);
        }
        // Has to be taken before instances are appended: it is the distance from the object's
        // start to its first instance.
        const size_t definitionLength = block.size() - objectAt;
        // Eight bytes of lead plus eight for each counter: one counter gives 16, four give 40.
        const auto counterBlockLength = static_cast<DWORD>(8 + 8 * o.Counters.size());
        for (size_t i = 0; i < o.Values.size(); ++i) {
            std::string digits = std::to_string(i);
            std::u16string name(digits.begin(), digits.end());
            // Two bytes for each UTF-16 unit, with one more unit for the terminating NUL: "0"
            // takes 4 bytes.
            const auto nameBytes = static_cast<DWORD>((name.size() + 1) * 2);
            PERF_INSTANCE_DEFINITION inst{};
            // Rounds the record up to a multiple of 8 so that the counter block behind it starts
            // aligned. For "0" this is 24 + 4 + 7 = 35, cut down to 32.
            inst.ByteLength = (sizeof inst + nameBytes + 7) & ~7u;
            inst.NameOffset = sizeof inst;
            inst.NameLength = nameBytes;
            const size_t at = block.size();
            // The zero fill supplies the name's terminator and the padding; the copy below writes
            // the characters alone.
            block.resize(at + inst.ByteLength + counterBlockLength, 0);
            Put(block, at, inst);
            std::memcpy(block.data() + at + sizeof inst, name.data(), name.size() * 2);
            const size_t cb = at + inst.ByteLength;
            Put(block, cb, PERF_COUNTER_BLOCK{counterBlockLength});
            // Counters other than 6 get a marker, so a walk that picks the wrong definition or
            // offset shows up as a wrong value.
            for (size_t k = 0; k < o.Counters.size(); ++k)
                Put(block, cb + 8 + 8 * k,
                    o.Counters[k] == PROCESSOR_TIME_COUNTER_TITLE_INDEX ? o.Values[i] : 0xBADBADBADull);
            where.Instances.back().push_back(at);
            where.CounterBlocks.back().push_back(cb);
        }
        PERF_OBJECT_TYPE object{};
        // The step from this object to the next. It spans header, definitions and instances, so it
        // can be set only now.
        object.TotalByteLength = static_cast<DWORD>(block.size() - objectAt);
        object.DefinitionLength = static_cast<DWORD>(definitionLength);
        object.HeaderLength = sizeof object;
        object.ObjectNameTitleIndex = o.TitleIndex;
        object.NumCounters = static_cast<DWORD>(o.Counters.size());
        object.NumInstances = static_cast<LONG>(o.Values.size());
        Put(block, objectAt, object);
    }
    PERF_DATA_BLOCK header{};
    header.Signature[0] = u'P';
    header.Signature[1] = u'E';
    header.Signature[2] = u'R';
    header.Signature[3] = u'F';
    header.LittleEndian = 1;
    header.TotalByteLength = static_cast<DWORD>(block.size());
    header.HeaderLength = sizeof header;
    header.NumObjectTypes = static_cast<DWORD>(objects.size());
    header.SystemTime = time;
    Put(block, 0, header);
    // The offsets are handed out only on request; most tests leave the block as crafted.
    if (layout)
        *layout = where;
    return block;
}

// The common case: a single processor object with counter 6 alone. The values are idle times in
// units of 100 ns, one for each instance, so 10000000 is one second.
std::vector<BYTE> ProcessorBlock(std::vector<ULONGLONG> values, const SYSTEMTIME& time)
{
    return Craft({CraftedObject{PROCESSOR_OBJECT_TITLE_INDEX, {PROCESSOR_TIME_COUNTER_TITLE_INDEX}, values}}, time);
}

// ---------------------------------------------------------------------------
// Crafted sources

class FixedVersion : public VersionSource {
public:
    explicit FixedVersion(DWORD platformId) : FPlatformId(platformId) {}
    bool GetVersion(OSVERSIONINFOA& info) override
    {
        // The major version is the same for both families, which leaves the platform id as what
        // tells them apart in these tests.
        info.dwMajorVersion = 4;
        info.dwPlatformId = FPlatformId;
        return true;
    }

private:
    DWORD FPlatformId;
};

class NoVersion : public VersionSource {
public:
    // Answers that the version query failed, for the test of a start that has to be refused.
    bool GetVersion(OSVERSIONINFOA&) override { return false; }
};

// Serves queued blocks for "238", one per successful read (the last one stays),
// padded with zeros to Needed bytes; records the buffer size of every read.
class CraftedPerformanceData : public RegistrySource {
public:
    std::vector<std::vector<BYTE>> Blocks;
    // Smallest answer size. The padding lies behind the length stated in the block's header, so
    // the block stays well formed while a larger buffer is demanded.
    DWORD Needed = 0;
    LONG Failure = ERROR_SUCCESS;    // answered instead of the data when set
    DWORD ShortBy = 0;               // answers this many bytes less than the block
    // Noted on entry, before cbData is overwritten with the answer's size, and so also for reads
    // that fail.
    std::vector<DWORD> Offered;

    // Just the root of the performance key can be opened; its data is asked for by value name.
    bool OpenKey(const std::string& path, REGSAM) override { return path.empty(); }
    LONG QueryValue(const std::string&, const std::string& name, DWORD* type, BYTE* data, DWORD* cbData) override
    {
        EXPECT_EQ(name, "238");
        Offered.push_back(*cbData);
        // Returns without touching cbData. With ERROR_MORE_DATA as the failure, the caller
        // therefore learns no needed size and has to choose the next one itself.
        if (Failure != ERROR_SUCCESS)
            return Failure;
        std::vector<BYTE> answer = Blocks.empty() ? std::vector<BYTE>{} : Blocks.front();
        if (answer.size() < Needed)
            answer.resize(Needed, 0);
        // The minimum keeps the unsigned subtraction from wrapping when ShortBy exceeds the
        // answer. The header still states the full length, so the cut contradicts it.
        answer.resize(answer.size() - std::min<size_t>(ShortBy, answer.size()));
        if (type)
            *type = REG_BINARY;
        // Follows the registry's own convention: a null buffer is a successful size query, a small
        // one fails with ERROR_MORE_DATA, and both report the size needed. Neither uses up a
        // queued block.
        if (!data || *cbData < answer.size()) {
            *cbData = static_cast<DWORD>(answer.size());
            return data ? ERROR_MORE_DATA : ERROR_SUCCESS;
        }
        std::memcpy(data, answer.data(), answer.size());
        *cbData = static_cast<DWORD>(answer.size());
        // Dropped only after the bytes were delivered, so a retry with a larger buffer gets the
        // same block. The last block stays and answers later reads.
        if (Blocks.size() > 1)
            Blocks.erase(Blocks.begin());
        return ERROR_SUCCESS;
    }
};

// The kernel statistics: serves queued percentages, one per read of any key, and
// logs what is opened and read.
class CraftedDynData : public RegistrySource {
public:
    // One entry goes with each delivered read, the StartStat and StopStat reads included. The last
    // entry stays, and an empty queue reads as 0.
    std::vector<DWORD> Percentages;
    std::vector<std::string> Failing;  // keys that cannot be opened
    std::vector<std::string> Log;

    bool OpenKey(const std::string& path, REGSAM access) override
    {
        // The access is part of the entry because the tests tell keys opened with full access from
        // those opened for reading. An attempt is logged even when it is then refused.
        Log.push_back("open " + path + (access == KEY_READ ? " read" : access == KEY_ALL_ACCESS ? " all" : " other"));
        return std::find(Failing.begin(), Failing.end(), path) == Failing.end();
    }
    LONG QueryValue(const std::string& path, const std::string& name, DWORD*, BYTE* data, DWORD* cbData) override
    {
        // Size queries are logged like reads, so the tests that compare the log also fix how often
        // the value is asked for.
        Log.push_back("read " + path + " " + name);
        if (!data || *cbData < 4) {
            *cbData = 4;
            return data ? ERROR_MORE_DATA : ERROR_SUCCESS;
        }
        DWORD value = Percentages.empty() ? 0 : Percentages.front();
        if (Percentages.size() > 1)
            Percentages.erase(Percentages.begin());
        std::memcpy(data, &value, 4);
        *cbData = 4;
        return ERROR_SUCCESS;
    }
};

// Runs the call and turns its outcome into text, so that success and failure can be compared in
// one way. A normal return gives "(no error)"; exceptions not derived from Exception pass through
// and fail the test.
std::string MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no error)";
}

// Installs a version and crafted registry sources, then starts the unit; puts the
// live sources back afterwards.
class CpuUsageFixture : public ::testing::Test {
protected:
    // The version source has to be in place before the unit starts, because the start queries it.
    // Kept apart from SetUp since the platform differs between the derived fixtures.
    void Install(DWORD platformId)
    {
        FOldVersion = SetVersionSource(std::make_unique<FixedVersion>(platformId));
        CpuUsageUnitStart();
    }
    void SetUp() override
    {
        GetRegistrySource(HKEY_PERFORMANCE_DATA);
        GetRegistrySource(HKEY_DYN_DATA);
        auto perf = std::make_unique<CraftedPerformanceData>();
        auto dyn = std::make_unique<CraftedDynData>();
        // The plain pointers are taken before the moves below, which leave perf and dyn empty. The
        // tests use them to steer and inspect the installed sources.
        Perf = perf.get();
        Dyn = dyn.get();
        FOldPerf = SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(perf));
        FOldDyn = SetRegistrySource(HKEY_DYN_DATA, std::move(dyn));
    }
    void TearDown() override
    {
        // Has to come before the sources are put back: on the Windows 95 family, stopping opens
        // and reads a registry key, and that must reach the crafted source rather than the live
        // one.
        CpuUsageUnitStop();
        SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(FOldPerf));
        SetRegistrySource(HKEY_DYN_DATA, std::move(FOldDyn));
        // Null as long as Install has not run; the version source is then left alone.
        if (FOldVersion)
            SetVersionSource(std::move(FOldVersion));
    }

    // Not owned. Valid while the crafted sources are installed, which ends in TearDown.
    CraftedPerformanceData* Perf = nullptr;
    CraftedDynData* Dyn = nullptr;

private:
    std::unique_ptr<VersionSource> FOldVersion;
    std::unique_ptr<RegistrySource> FOldPerf;
    std::unique_ptr<RegistrySource> FOldDyn;
};

class CpuUsageNT : public CpuUsageFixture {
protected:
    void SetUp() override
    {
        // The base goes first, so the crafted sources are in place by the time Install starts the
        // unit.
        CpuUsageFixture::SetUp();
        Install(VER_PLATFORM_WIN32_NT);
    }
};

class CpuUsage95 : public CpuUsageFixture {
protected:
    void SetUp() override
    {
        CpuUsageFixture::SetUp();
        Install(VER_PLATFORM_WIN32_WINDOWS);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The walk

TEST(ReadProcessorData, FindsTheObjectAndCounterPastOthersAndReadsInstancesInOrder)
{
    // The first object is a decoy: it has a counter 6 as well, but the wrong title index. In the
    // second, counter 6 is the third definition. The instance values are out of numeric order, so
    // sorting them would be noticed.
    std::vector<BYTE> block = Craft({CraftedObject{230, {6}, {7, 7}}, CraftedObject{238, {2, 4, 6, 8}, {300, 100, 200}}},
                                    At(5, 250));
    TProcessorReading all = ReadProcessorData(block.data(), block.size(), -1);
    EXPECT_EQ(all.InstanceCount, 3);
    EXPECT_EQ(all.Values, (std::vector<ULONGLONG>{300, 100, 200}));
    EXPECT_EQ(all.Time, FileTimeOf(At(5, 250)));

    // The last argument limits how many values are read, not the count reported. -1 means no
    // limit, 2 reads two of three, and 9 stops at the three present.
    TProcessorReading two = ReadProcessorData(block.data(), block.size(), 2);
    EXPECT_EQ(two.InstanceCount, 3);
    EXPECT_EQ(two.Values, (std::vector<ULONGLONG>{300, 100}));
    EXPECT_EQ(ReadProcessorData(block.data(), block.size(), 9).Values.size(), 3u);
}

TEST(ReadProcessorData, MissingPartsAndLengthsLeadingOutsideTheBlockFindNoObject)
{
    using Spoil = std::function<void(std::vector<BYTE>&, const Layout&)>;
    // Far beyond the end of these small blocks, yet still positive when read as a signed 32-bit
    // number, so it tests the range check rather than a sign check.
    const DWORD huge = 0x7FFFFFF0;
    // Objects describes a well-formed block, and Change then spoils single fields in it. Cases
    // without a Change are wrong by their content alone. The last case writes 13 into the second
    // WORD of the system time, the month, which makes the time impossible to convert.
    struct Case {
        const char* Name;
        std::vector<CraftedObject> Objects;
        Spoil Change;
        std::string Expected;
    } cases[] = {
        {"no object 238", {{230, {6}, {1, 2}}}, nullptr, kNoObject},
        {"no objects at all", {}, nullptr, kNoObject},
        {"object without counter 6", {{238, {2, 4}, {1, 2}}}, nullptr, kNoCounter},
        {"object without counters", {{238, {}, {1, 2}}}, nullptr, kNoCounter},
        {"block length beyond the bytes", {{238, {6}, {1}}},
         [](auto& b, auto&) { Put(b, offsetof(PERF_DATA_BLOCK, TotalByteLength), static_cast<DWORD>(b.size() + 8)); },
         kNoObject},
        {"block length shorter than its header", {{238, {6}, {1}}},
         [](auto& b, auto&) { Put(b, offsetof(PERF_DATA_BLOCK, TotalByteLength), DWORD{40}); }, kNoObject},
        {"first object past the end", {{238, {6}, {1}}},
         [=](auto& b, auto&) { Put(b, offsetof(PERF_DATA_BLOCK, HeaderLength), huge); }, kNoObject},
        {"zero-length object step, endless object count", {{230, {6}, {1}}, {238, {6}, {1}}},
         [](auto& b, auto& l) {
             // With a step of zero the walk would stay on the first object for some four billion
             // rounds. It has to give up at the step instead of trusting the count.
             Put(b, offsetof(PERF_DATA_BLOCK, NumObjectTypes), DWORD{0xFFFFFFFF});
             Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, TotalByteLength), DWORD{0});
         },
         kNoObject},
        {"object step past the end", {{230, {6}, {1}}, {238, {6}, {1}}},
         [=](auto& b, auto& l) { Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, TotalByteLength), huge); }, kNoObject},
        {"processor object longer than the block", {{238, {6}, {1}}},
         [](auto& b, auto& l) {
             // The object starts behind the block header, so a length equal to the whole block
             // reaches past the end by the size of that header.
             Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, TotalByteLength), static_cast<DWORD>(b.size()));
         },
         kNoObject},
        {"counter definitions outside the object", {{238, {6}, {1}}},
         [=](auto& b, auto& l) { Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, HeaderLength), huge); }, kNoObject},
        {"zero-length counter step, endless counter count", {{238, {2, 6}, {1}}},
         [](auto& b, auto& l) {
             // The same trap among the counter definitions. Counter 6 does exist behind the spoilt
             // one, yet the expected answer is the one for a malformed object, not for a missing
             // counter.
             Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, NumCounters), DWORD{0xFFFFFFFF});
             Put(b, l.Counters[0][0] + offsetof(PERF_COUNTER_DEFINITION, ByteLength), DWORD{0});
         },
         kNoObject},
        {"first instance outside the object", {{238, {6}, {1}}},
         [=](auto& b, auto& l) { Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, DefinitionLength), huge); },
         kNoObject},
        {"instance length past the end", {{238, {6}, {1, 2}}},
         [=](auto& b, auto& l) { Put(b, l.Instances[0][0] + offsetof(PERF_INSTANCE_DEFINITION, ByteLength), huge); },
         kNoObject},
        {"zero-length instance", {{238, {6}, {1, 2}}},
         [](auto& b, auto& l) {
             Put(b, l.Instances[0][0] + offsetof(PERF_INSTANCE_DEFINITION, ByteLength), DWORD{0});
         },
         kNoObject},
        {"counter block length past the end", {{238, {6}, {1, 2}}},
         [=](auto& b, auto& l) { Put(b, l.CounterBlocks[0][1], huge); }, kNoObject},
        {"zero-length counter block", {{238, {6}, {1, 2}}},
         [](auto& b, auto& l) { Put(b, l.CounterBlocks[0][0], DWORD{0}); }, kNoObject},
        {"counter value beyond its counter block", {{238, {6}, {1, 2}}},
         [](auto& b, auto& l) {
             // The counter block is 16 bytes long. An 8-byte value at offset 12 would end at 20,
             // inside the next record rather than in its own.
             Put(b, l.Counters[0][0] + offsetof(PERF_COUNTER_DEFINITION, CounterOffset), DWORD{12});
         },
         kNoObject},
        {"more instances announced than present", {{238, {6}, {1, 2}}},
         [](auto& b, auto& l) { Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, NumInstances), LONG{3}); }, kNoObject},
        {"negative instance count", {{238, {6}, {1, 2}}},
         [](auto& b, auto& l) { Put(b, l.Objects[0] + offsetof(PERF_OBJECT_TYPE, NumInstances), LONG{-1}); }, kNoObject},
        {"invalid system time", {{238, {6}, {1}}},
         [](auto& b, auto&) { Put(b, offsetof(PERF_DATA_BLOCK, SystemTime) + 2, WORD{13}); }, kNoObject},
    };
    for (const Case& c : cases) {
        Layout layout;
        std::vector<BYTE> block = Craft(c.Objects, At(1), &layout);
        if (c.Change)
            c.Change(block, layout);
        EXPECT_EQ(MessageOf([&] { ReadProcessorData(block.data(), block.size(), -1); }), c.Expected) << c.Name;
    }

    std::vector<BYTE> good = ProcessorBlock({1, 2}, At(1));
    // The header still states the full length, so even a block one byte short is refused. Sizes
    // are checked against the bytes given before anything is read from them.
    for (size_t size : {size_t{0}, size_t{87}, good.size() - 1})
        EXPECT_EQ(MessageOf([&] { ReadProcessorData(good.data(), size, -1); }), kNoObject) << "cut to " << size;
    EXPECT_EQ(MessageOf([&] { ReadProcessorData(nullptr, 100, -1); }), kNoObject);
}

// ---------------------------------------------------------------------------
// Sampling on the NT family

TEST_F(CpuUsageNT, UsageIsTheComplementOfTheIdleShareOfEachInstanceInOrder)
{
    // The third instance plays a total instance: it is counted and read like the others.
    Perf->Blocks = {ProcessorBlock({1000, 5000000, 0}, At(10)),
                    ProcessorBlock({1000 + 10000000, 5000000 + 2500000, 0}, At(11))};
    // Counting takes the first sample and so uses up the first block; the SampleCpuData call below
    // reads the second and completes the interval.
    EXPECT_EQ(CountProcessors(), 3);
    SampleCpuData();
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 0.0);
    // One second is 10000000 units. The second instance was idle for 2500000 of them, a share of
    // 0.25, which leaves 0.75 in use.
    EXPECT_DOUBLE_EQ(ProcessorUsage(1), 0.75);
    EXPECT_DOUBLE_EQ(ProcessorUsage(2), 1.0);
    EXPECT_EQ(CountProcessors(), 3) << "the count is fixed by the first sample";
}

TEST_F(CpuUsageNT, EqualSystemTimesGiveZeroAndTheFirstSampleAloneGivesZero)
{
    // Both blocks carry the same system time. The elapsed time is zero and cannot be divided by,
    // so the usage is given as 0 although the idle counters moved.
    Perf->Blocks = {ProcessorBlock({0, 0}, At(10)), ProcessorBlock({5, 7}, At(10))};
    EXPECT_EQ(CountProcessors(), 2);
    EXPECT_EQ(ProcessorUsage(0), 0.0) << "one sample has no interval";
    SampleCpuData();
    EXPECT_EQ(ProcessorUsage(0), 0.0);
    EXPECT_EQ(ProcessorUsage(1), 0.0);
}

TEST_F(CpuUsageNT, UsageIsNotClamped)
{
    // More idle than elapsed time, and a counter that went backwards.
    Perf->Blocks = {ProcessorBlock({0, 20000000}, At(10)), ProcessorBlock({20000000, 10000000}, At(11))};
    // Without a call to CountProcessors the first sample serves as the baseline and the second
    // gives the interval.
    SampleCpuData();
    SampleCpuData();
    // Idle for two seconds within one: 1 - 2 = -1. The other counter fell by one second, so its
    // idle share is -1 and the usage 1 + 1 = 2. The difference has to be taken as signed, or the
    // unsigned counters would wrap to a huge number.
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), -1.0);
    EXPECT_DOUBLE_EQ(ProcessorUsage(1), 2.0);
}

TEST_F(CpuUsageNT, IndexOutOfBoundsNamesTheIndex)
{
    Perf->Blocks = {ProcessorBlock({0, 0, 0}, At(10))};
    // No sample was taken yet, so the usage call has to take one to learn the count of three
    // before it can judge the index.
    EXPECT_EQ(MessageOf([] { ProcessorUsage(-1); }), "CPU index out of bounds -1");
    EXPECT_EQ(MessageOf([] { ProcessorUsage(3); }), "CPU index out of bounds 3");
    EXPECT_EQ(MessageOf([] { ProcessorUsage(2); }), "(no error)");
}

TEST_F(CpuUsageNT, BufferGrowsFrom8192ToTheSizeTheSourceNamesInOneStepAndKeepsIt)
{
    // The first read offers 8192 bytes and is told that 20000 are needed. The next offers 20480,
    // which is 20000 rounded up to a multiple of 4096, where doubling would have gone to 16384
    // first.
    Perf->Needed = 20000;
    Perf->Blocks = {ProcessorBlock({0, 0}, At(10)), ProcessorBlock({10000000, 0}, At(11))};
    SampleCpuData();
    EXPECT_EQ(Perf->Offered, (std::vector<DWORD>{8192, 20480}));
    Perf->Offered.clear();
    SampleCpuData();
    // One read is enough now: the grown buffer is kept between samples.
    EXPECT_EQ(Perf->Offered, (std::vector<DWORD>{20480}));
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 0.0);
    EXPECT_DOUBLE_EQ(ProcessorUsage(1), 1.0);
}

TEST_F(CpuUsageNT, ASourceThatNeverFitsEndsWithNoObject)
{
    // The source reports too little room but leaves the size unchanged, so the buffer has to grow
    // without a hint. Growth ends at 16 MB, the last size offered, and the sample then fails like
    // one without the object.
    Perf->Failure = ERROR_MORE_DATA;
    EXPECT_EQ(MessageOf([] { SampleCpuData(); }), kNoObject);
    ASSERT_FALSE(Perf->Offered.empty());
    EXPECT_EQ(Perf->Offered.back(), 16u * 1024 * 1024);
}

TEST_F(CpuUsageNT, AFailedOrShortReadFindsNoObjectAndLeavesTheStateAsItWas)
{
    Perf->Blocks = {ProcessorBlock({0, 0}, At(10))};
    EXPECT_EQ(CountProcessors(), 2);

    // A failed read walks no bytes, so the last good data is not taken for new.
    Perf->Failure = ERROR_ACCESS_DENIED;
    EXPECT_EQ(MessageOf([] { SampleCpuData(); }), kNoObject);
    Perf->Failure = ERROR_SUCCESS;

    // An answer shorter than the block it starts.
    Perf->Blocks = {ProcessorBlock({1, 1}, At(11))};
    // Cuts the last 8 bytes, the value of the second instance, while the header still states the
    // full length.
    Perf->ShortBy = 8;
    EXPECT_EQ(MessageOf([] { SampleCpuData(); }), kNoObject);
    Perf->ShortBy = 0;

    Perf->Blocks = {Craft({CraftedObject{230, {6}, {1, 1}}}, At(12))};
    EXPECT_EQ(MessageOf([] { SampleCpuData(); }), kNoObject);

    // Two seconds after the first good sample, half of them idle.
    Perf->Blocks = {ProcessorBlock({10000000, 20000000}, At(12))};
    // The interval runs from the good sample at second 10 to second 12, 20000000 units: idle for
    // 10000000 gives 0.5, idle for 20000000 gives 0. Had a failed sample stored its time or
    // values, the interval and these results would differ.
    SampleCpuData();
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 0.5);
    EXPECT_DOUBLE_EQ(ProcessorUsage(1), 0.0);
}

TEST_F(CpuUsageNT, AFailedFirstSampleLeavesTheCountOpen)
{
    // The object holds two instances but no counter 6. The failure must not fix the count at two
    // or zero: the next call samples again and finds four.
    Perf->Blocks = {Craft({CraftedObject{238, {2}, {1, 1}}}, At(10))};
    EXPECT_EQ(MessageOf([] { CountProcessors(); }), kNoCounter);
    Perf->Blocks = {ProcessorBlock({0, 0, 0, 0}, At(10))};
    EXPECT_EQ(CountProcessors(), 4);
}

TEST_F(CpuUsageNT, AProcessorMissingFromASampleReadsZeroUntilItIsBackForTwoSamples)
{
    // When the third instance returns, its 123456789 has no reading from the sample before to
    // compare with, so it shows 0. One sample later the value is unchanged, no idle time has
    // passed, and the usage is 1.
    Perf->Blocks = {ProcessorBlock({0, 0, 0}, At(10)),
                    ProcessorBlock({5000000, 5000000}, At(11)),                // the third is gone
                    ProcessorBlock({10000000, 10000000, 123456789}, At(12)),   // back
                    ProcessorBlock({15000000, 15000000, 123456789}, At(13))};
    EXPECT_EQ(CountProcessors(), 3);
    // One row for each sample after the first, one column for each processor. The first two gain
    // 5000000 idle units in every second, hence 0.5.
    const double expected[3][3] = {{0.5, 0.5, 0.0}, {0.5, 0.5, 0.0}, {0.5, 0.5, 1.0}};
    for (int s = 0; s < 3; ++s) {
        SampleCpuData();
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(ProcessorUsage(i), expected[s][i]) << "sample " << s + 2 << ", processor " << i;
    }
    EXPECT_EQ(CountProcessors(), 3);
}

TEST_F(CpuUsageNT, MoreInstancesThanTheCountAreNotRead)
{
    // The first sample fixes the count at two, which then limits how many instances later samples
    // read.
    Perf->Blocks = {ProcessorBlock({0, 0}, At(10))};
    EXPECT_EQ(CountProcessors(), 2);
    // The third instance's counter block is spoilt: it must not be reached.
    Layout layout;
    std::vector<BYTE> block = Craft({CraftedObject{238, {6}, {0, 10000000, 0}}}, At(11), &layout);
    // Reaching this length would make the sample fail with the message for a missing object, so
    // the plain SampleCpuData call below shows that the walk stopped after two.
    Put(block, layout.CounterBlocks[0][2], DWORD{0x7FFFFFF0});
    Perf->Blocks = {block};
    SampleCpuData();
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 1.0);
    EXPECT_DOUBLE_EQ(ProcessorUsage(1), 0.0);
    EXPECT_EQ(CountProcessors(), 2);
}

TEST_F(CpuUsageNT, StopDoesNothingOnTheNTFamily)
{
    // The log belongs to the Windows 95 statistics key; an empty one shows that this key was left
    // alone.
    StopCpuStatistics();
    EXPECT_TRUE(Dyn->Log.empty());
}

// ---------------------------------------------------------------------------
// The Windows 95 family

TEST_F(CpuUsage95, OneProcessorShowingTheKernelPercentage)
{
    // Each read takes one entry: 12 goes to the StartStat read, whose value is not shown, 37 to
    // the first real reading and 80 to the next.
    Dyn->Percentages = {12, 37, 80};
    EXPECT_EQ(CountProcessors(), 1);
    EXPECT_TRUE(Dyn->Log.empty()) << "counting takes no sample";

    // The first use starts the statistics and takes a sample: 37 percent becomes the fraction
    // 0.37. The log fixes the order, with StartStat opened and read before StatData.
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 0.37);
    EXPECT_EQ(Dyn->Log, (std::vector<std::string>{"open PerfStats\\StartStat all",
                                                   "read PerfStats\\StartStat KERNEL\\CPUUsage",
                                                   "open PerfStats\\StatData read",
                                                   "read PerfStats\\StatData KERNEL\\CPUUsage"}));
    SampleCpuData();
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 0.80);
    // Four entries from the start plus one read by SampleCpuData. StatData is not opened again,
    // and the second usage call adds nothing.
    EXPECT_EQ(Dyn->Log.size(), 5u) << "usage reads no more once started";

    // On this family the message leaves out the index, unlike the one on the NT family.
    EXPECT_EQ(MessageOf([] { ProcessorUsage(1); }), "CPU index out of bounds");
    EXPECT_EQ(MessageOf([] { ProcessorUsage(-1); }), "CPU index out of bounds");

    Dyn->Log.clear();
    // Stopping the unit also stops the statistics. A second stop finds nothing to do, and so
    // TearDown may call it again.
    CpuUsageUnitStop();
    EXPECT_EQ(Dyn->Log, (std::vector<std::string>{"open PerfStats\\StopStat all",
                                                   "read PerfStats\\StopStat KERNEL\\CPUUsage"}));
    Dyn->Log.clear();
    StopCpuStatistics();
    EXPECT_TRUE(Dyn->Log.empty()) << "stopped once only";
}

TEST_F(CpuUsage95, KeysThatCannotBeOpenedFailWithoutStarting)
{
    Dyn->Percentages = {55};
    Dyn->Failing = {"PerfStats\\StartStat"};
    EXPECT_EQ(MessageOf([] { SampleCpuData(); }), "Unable to start performance monitoring");

    // StartStat opens this time, but the start counts as done only when StatData can be opened
    // too. Otherwise the unit stays unstarted.
    Dyn->Failing = {"PerfStats\\StatData"};
    EXPECT_EQ(MessageOf([] { SampleCpuData(); }), "Unable to read performance data");

    // Not started: stopping opens nothing and the next sample starts afresh.
    Dyn->Log.clear();
    StopCpuStatistics();
    EXPECT_TRUE(Dyn->Log.empty());
    Dyn->Failing.clear();
    SampleCpuData();
    ASSERT_FALSE(Dyn->Log.empty());
    // The first entry is StartStat again: the earlier half-finished start was not remembered.
    EXPECT_EQ(Dyn->Log.front(), "open PerfStats\\StartStat all");
    EXPECT_DOUBLE_EQ(ProcessorUsage(0), 0.55);

    // A StopStat key that cannot be opened still stops the statistics.
    Dyn->Failing = {"PerfStats\\StopStat"};
    StopCpuStatistics();
    // Clears the entry of the refused open, so that what follows shows only whether a second stop
    // tries again.
    Dyn->Log.clear();
    StopCpuStatistics();
    EXPECT_TRUE(Dyn->Log.empty());
}

// ---------------------------------------------------------------------------
// Unit start

TEST(CpuUsageUnit, AFailedVersionQueryStopsTheStart)
{
    for (bool nullSource : {false, true}) {
        // A missing source and a source that reports failure have to end in the same message.
        auto old = SetVersionSource(nullSource ? nullptr : std::make_unique<NoVersion>());
        // Puts the old source back at the end of each round, also if the round is left by an
        // exception. The start after the loop depends on it.
        ScopeExit restore([&] { SetVersionSource(std::move(old)); });
        EXPECT_EQ(MessageOf([] { CpuUsageUnitStart(); }), "Can't get the Windows version");
    }
    // With the earlier source back the start succeeds, which shows that the refused starts left
    // nothing in its way. It then has to be paired with a stop.
    EXPECT_EQ(MessageOf([] { CpuUsageUnitStart(); }), "(no error)");
    CpuUsageUnitStop();
}

// ---------------------------------------------------------------------------
// The memo lines

TEST(CpuUsageLine, LabelsDashAndSixPlacesOfPercentage)
{
    // K counts from 1 and Percent runs from 0 to 100, unlike the fraction from ProcessorUsage. The
    // number is padded to six places, so 9.999 rounds to " 10.00". 42.125 is exact in binary, and
    // the tie goes to the even digit, 42.12. Values outside the range are clamped; NaN counts as
    // 0, and negative zero shows no minus sign.
    struct Case {
        int K;
        double Percent;
        const char* Expected;
    } cases[] = {
        {1, 0.0, "  CPU 1 -   0.00%"},
        {2, 37.5, "  CPU 2 -  37.50%"},
        {3, 100.0, "  CPU 3 - 100.00%"},
        {9, 9.999, "  CPU 9 -  10.00%"},
        {10, 5.0, "  CPU 10 -   5.00%"},
        {12, 42.125, "  CPU 12 -  42.12%"},
        // Clamping.
        {1, -0.5, "  CPU 1 -   0.00%"},
        {1, -0.0, "  CPU 1 -   0.00%"},
        {1, std::numeric_limits<double>::quiet_NaN(), "  CPU 1 -   0.00%"},
        {1, -std::numeric_limits<double>::infinity(), "  CPU 1 -   0.00%"},
        {1, 100.004, "  CPU 1 - 100.00%"},
        {1, 250.0, "  CPU 1 - 100.00%"},
        {1, std::numeric_limits<double>::infinity(), "  CPU 1 - 100.00%"},
        {1, 1e-300, "  CPU 1 -   0.00%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CpuUsageLine(c.K, c.Percent), c.Expected) << "K " << c.K << ", percent " << c.Percent;
}

TEST(CpuUsageLine, TwoDigitLabelsShiftTheRestByOne)
{
    // n appears only in the failure messages: a line depends on its own number, not on how many
    // processors there are.
    for (int n : {1, 9, 12}) {
        for (int k = 1; k <= n; ++k) {
            std::string line = CpuUsageLine(k, 12.5);
            // Six characters of "  CPU ", the digits of the number and ten for " -  12.50%": 6 + 1
            // + 10 = 17, or 18 from the tenth processor on.
            const size_t expectedLength = k < 10 ? 17 : 18;
            EXPECT_EQ(line.size(), expectedLength) << n << " processors, line " << k << ": \"" << line << "\"";
            EXPECT_EQ(line.substr(line.size() - 10), " -  12.50%") << n << " processors, line " << k;
            EXPECT_EQ(line.substr(0, 6 + (k < 10 ? 1 : 2)), "  CPU " + std::to_string(k));
        }
    }
}

TEST(CpuUsageLine, APointWhateverTheLocale)
{
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet, so it is not deleted here.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // A stream takes the global locale when it is constructed, so the probe has to be made after
    // the switch. It proves that an ordinary stream would print a comma here.
    std::ostringstream probe;
    probe << 1.5;
    std::string line = CpuUsageLine(1, 1.5);
    // Restored before the checks, because a failing ASSERT leaves the test at once and would pass
    // the comma on to later tests.
    std::locale::global(old);
    ASSERT_EQ(probe.str(), "1,5") << "the comma locale took effect";
    EXPECT_EQ(line, "  CPU 1 -   1.50%");
}
