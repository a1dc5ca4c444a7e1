#include "sysinfo/CpuUsage_U.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/PerfData.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/AboutUtil_U.h"

namespace {

const char* const kNoProcessorObject = "Unable to locate the \"Processor\" performance object";
const char* const kNoProcessorCounter = "Unable to locate the \"% of CPU usage\" performance counter";

constexpr int kInitialBufferSize = 8192;
constexpr int kBufferGrowth = 4096;
// A source that answers ERROR_MORE_DATA for ever would otherwise grow the buffer
// until memory runs out; past this size the read counts as failed.
constexpr int kMaxBufferSize = 16 * 1024 * 1024;

// The unit's state, from unit start to unit stop.
struct TCpuUsageState {
    bool IsWinNT = true;
    int ProcessorCount = -1;
    std::vector<BYTE> DataBuffer;
    int BufferSize = 0;
    std::vector<ULONGLONG> CurrentValues;
    std::vector<ULONGLONG> PreviousValues;
    // Whether each processor was in the last sample and in the one before it.
    std::vector<bool> CurrentPresent;
    std::vector<bool> PreviousPresent;
    ULONGLONG CurrentTime = 0;
    ULONGLONG PreviousTime = 0;
    // Windows 95 family.
    bool StatisticsStarted = false;
    HKEY StatDataKey = nullptr;
    DWORD UsagePercentage = 0;
};

TCpuUsageState State;

[[noreturn]] void NoProcessorObject() { throw Exception(kNoProcessorObject); }

// Copies the record at At out of the block when it lies wholly before End (End
// itself never lies past the bytes the block has).
template <class T>
bool ReadRecord(const BYTE* block, ULONGLONG at, ULONGLONG end, T& record)
{
    if (at > end || end - at < sizeof record)
        return false;
    std::memcpy(&record, block + at, sizeof record);
    return true;
}

// Reads "KERNEL\CPUUsage" of an open statistics key into the usage percentage; a
// failed read leaves the last percentage.
void ReadKernelCpuUsage(HKEY key)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExA(key, "KERNEL\\CPUUsage", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        size == sizeof value)
        State.UsagePercentage = value;
}

void SampleNT()
{
    // 1. Read the processor object, growing the buffer while the data does not fit:
    // to the size the source names when it names a larger one, so that a large
    // machine's first sample reads the statistics twice, not once per step; by
    // one step otherwise. The buffer keeps its size for the next sample.
    DWORD type = 0;
    auto size = static_cast<DWORD>(State.BufferSize);
    LONG result = RegQueryValueExA(HKEY_PERFORMANCE_DATA, "238", nullptr, &type, State.DataBuffer.data(), &size);
    while (result == ERROR_MORE_DATA && State.BufferSize <= kMaxBufferSize - kBufferGrowth) {
        const auto named = static_cast<long long>(size);
        if (named > State.BufferSize && named <= kMaxBufferSize)
            State.BufferSize = static_cast<int>((named + kBufferGrowth - 1) / kBufferGrowth * kBufferGrowth);
        else
            State.BufferSize += kBufferGrowth;
        State.DataBuffer.resize(static_cast<size_t>(State.BufferSize));
        size = static_cast<DWORD>(State.BufferSize);
        result = RegQueryValueExA(HKEY_PERFORMANCE_DATA, "238", nullptr, &type, State.DataBuffer.data(), &size);
    }
    // The walk sees only the bytes a successful read returned: a failed read
    // leaves none, and so no object.
    const size_t returned = result == ERROR_SUCCESS ? std::min<size_t>(size, State.DataBuffer.size()) : 0;

    // 2 to 6. Walk the block; nothing of the state changes unless the walk succeeds.
    TProcessorReading reading = ReadProcessorData(State.DataBuffer.data(), returned, State.ProcessorCount);
    if (State.ProcessorCount == -1) {
        State.ProcessorCount = reading.InstanceCount;
        const auto n = static_cast<size_t>(State.ProcessorCount);
        State.CurrentValues.assign(n, 0);
        State.PreviousValues.assign(n, 0);
        State.CurrentPresent.assign(n, false);
        State.PreviousPresent.assign(n, false);
    }
    for (size_t i = 0; i < State.CurrentValues.size(); ++i) {
        State.PreviousValues[i] = State.CurrentValues[i];
        State.PreviousPresent[i] = State.CurrentPresent[i];
        State.CurrentPresent[i] = i < reading.Values.size();
        if (State.CurrentPresent[i])
            State.CurrentValues[i] = reading.Values[i];
    }
    State.PreviousTime = State.CurrentTime;
    State.CurrentTime = reading.Time;
}

void Sample95()
{
    if (!State.StatisticsStarted) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_DYN_DATA, "PerfStats\\StartStat", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            throw Exception("Unable to start performance monitoring");
        // This read switches the statistics on.
        ReadKernelCpuUsage(key);
        RegCloseKey(key);
        if (RegOpenKeyExA(HKEY_DYN_DATA, "PerfStats\\StatData", 0, KEY_READ, &State.StatDataKey) != ERROR_SUCCESS) {
            State.StatDataKey = nullptr;
            throw Exception("Unable to read performance data");
        }
        State.StatisticsStarted = true;
    }
    ReadKernelCpuUsage(State.StatDataKey);
}

} // namespace

// ---------------------------------------------------------------------------
// The walk of one performance data block

TProcessorReading ReadProcessorData(const BYTE* Block, std::size_t Size, int Limit)
{
    PERF_DATA_BLOCK header{};
    if (!Block || !ReadRecord(Block, 0, Size, header))
        NoProcessorObject();
    const ULONGLONG blockEnd = header.TotalByteLength;
    if (blockEnd < sizeof header || blockEnd > Size)
        NoProcessorObject();

    // The processor object, among at most NumObjectTypes objects.
    PERF_OBJECT_TYPE object{};
    ULONGLONG objectStart = header.HeaderLength;
    bool found = false;
    for (DWORD n = 0; n < header.NumObjectTypes; ++n) {
        if (!ReadRecord(Block, objectStart, blockEnd, object))
            NoProcessorObject();
        if (object.ObjectNameTitleIndex == PROCESSOR_OBJECT_TITLE_INDEX) {
            found = true;
            break;
        }
        if (object.TotalByteLength < sizeof object)
            NoProcessorObject();
        objectStart += object.TotalByteLength;
    }
    if (!found)
        NoProcessorObject();
    const ULONGLONG objectEnd = objectStart + object.TotalByteLength;
    if (object.TotalByteLength < sizeof object || objectEnd > blockEnd || object.NumInstances < 0)
        NoProcessorObject();

    // The processor-time counter, among at most NumCounters definitions.
    PERF_COUNTER_DEFINITION counter{};
    ULONGLONG counterAt = objectStart + object.HeaderLength;
    bool haveCounter = false;
    for (DWORD n = 0; n < object.NumCounters; ++n) {
        if (!ReadRecord(Block, counterAt, objectEnd, counter))
            NoProcessorObject();
        if (counter.CounterNameTitleIndex == PROCESSOR_TIME_COUNTER_TITLE_INDEX) {
            haveCounter = true;
            break;
        }
        if (counter.ByteLength < sizeof counter)
            NoProcessorObject();
        counterAt += counter.ByteLength;
    }
    if (!haveCounter)
        throw Exception(kNoProcessorCounter);

    // The instances in the order the data lists them; names are not looked at.
    // Every step is at least a record long, so the walk ends within the object.
    TProcessorReading reading;
    reading.InstanceCount = object.NumInstances;
    const int wanted = Limit < 0 ? object.NumInstances : std::min(Limit, object.NumInstances);
    ULONGLONG instanceAt = objectStart + object.DefinitionLength;
    // No more instances fit in the object than records of the smallest size.
    const ULONGLONG room = instanceAt < objectEnd ? objectEnd - instanceAt : 0;
    reading.Values.reserve(static_cast<size_t>(std::min<ULONGLONG>(
        static_cast<ULONGLONG>(std::max(wanted, 0)), room / (sizeof(PERF_INSTANCE_DEFINITION) + sizeof(PERF_COUNTER_BLOCK)))));
    for (int i = 0; i < wanted; ++i) {
        PERF_INSTANCE_DEFINITION instance{};
        if (!ReadRecord(Block, instanceAt, objectEnd, instance) || instance.ByteLength < sizeof instance)
            NoProcessorObject();
        const ULONGLONG blockAt = instanceAt + instance.ByteLength;
        PERF_COUNTER_BLOCK counterBlock{};
        if (!ReadRecord(Block, blockAt, objectEnd, counterBlock) || counterBlock.ByteLength < sizeof counterBlock ||
            counterBlock.ByteLength > objectEnd - blockAt)
            NoProcessorObject();
        const ULONGLONG counterBlockEnd = blockAt + counterBlock.ByteLength;
        ULONGLONG value = 0;
        if (!ReadRecord(Block, blockAt + counter.CounterOffset, counterBlockEnd, value))
            NoProcessorObject();
        reading.Values.push_back(value);
        instanceAt = counterBlockEnd;
    }

    FILETIME time{};
    if (!SystemTimeToFileTime(&header.SystemTime, &time))
        NoProcessorObject();
    reading.Time = FileTimeToCount(time);
    return reading;
}

// ---------------------------------------------------------------------------
// The unit's calls

void CpuUsageUnitStart()
{
    if (State.StatDataKey)
        RegCloseKey(State.StatDataKey);
    State = TCpuUsageState{};
    State.ProcessorCount = -1;
    State.BufferSize = kInitialBufferSize;
    State.DataBuffer.assign(static_cast<size_t>(kInitialBufferSize), 0);
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        throw Exception("Can't get the Windows version");
    State.IsWinNT = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void CpuUsageUnitStop()
{
    StopCpuStatistics();
    State.DataBuffer = {};
    State.BufferSize = 0;
}

int CountProcessors()
{
    if (!State.IsWinNT)
        return 1;
    if (State.ProcessorCount == -1)
        SampleCpuData();
    return State.ProcessorCount;
}

void SampleCpuData()
{
    if (State.IsWinNT)
        SampleNT();
    else
        Sample95();
}

double ProcessorUsage(int Index)
{
    if (!State.IsWinNT) {
        if (Index != 0)
            throw Exception("CPU index out of bounds");
        if (!State.StatisticsStarted)
            SampleCpuData();
        return State.UsagePercentage / 100.0;
    }
    if (State.ProcessorCount == -1)
        SampleCpuData();
    if (Index >= State.ProcessorCount || Index < 0)
        throw Exception("CPU index out of bounds " + IntToStr(Index));
    if (State.CurrentTime == State.PreviousTime)
        return 0;
    const auto i = static_cast<size_t>(Index);
    if (!State.CurrentPresent[i] || !State.PreviousPresent[i])
        return 0;
    const auto idle = static_cast<LONGLONG>(State.CurrentValues[i] - State.PreviousValues[i]);
    const auto elapsed = static_cast<LONGLONG>(State.CurrentTime - State.PreviousTime);
    return static_cast<double>(1.0L - static_cast<long double>(idle) / static_cast<long double>(elapsed));
}

void StopCpuStatistics()
{
    if (State.IsWinNT || !State.StatisticsStarted)
        return;
    State.StatisticsStarted = false;
    RegCloseKey(State.StatDataKey);
    State.StatDataKey = nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_DYN_DATA, "PerfStats\\StopStat", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        // This read switches the statistics off.
        ReadKernelCpuUsage(key);
        RegCloseKey(key);
    }
}

// ---------------------------------------------------------------------------
// The memo line

std::string CpuUsageLine(int K, double Percent)
{
    // Not "u >= 0": NaN and negative zero (which would print as "-0.00") become 0 too.
    double u = Percent;
    if (!(u > 0))
        u = 0;
    if (u > 100)
        u = 100;
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, u, std::chars_format::fixed, 2);
    const size_t length = ec == std::errc() ? static_cast<size_t>(end - digits) : 0;
    // Written into one buffer, as IntToStr and PadText would give it: the
    // number right-aligned in six places (it has at most six: "100.00").
    char line[64];
    char* p = line;
    auto put = [&p](const char* text, size_t n) {
        std::memcpy(p, text, n);
        p += n;
    };
    put("  CPU ", 6);
    p = std::to_chars(p, line + 24, K).ptr;
    put(" - ", 3);
    for (size_t i = length; i < 6; ++i)
        *p++ = ' ';
    put(digits, std::min<size_t>(length, 6));
    *p++ = '%';
    return std::string(line, p);
}
