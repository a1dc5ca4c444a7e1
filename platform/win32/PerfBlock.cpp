// The performance data block: building the "Processor" object's block and
// walking a block's objects (the record layout is in PerfData.h).
#include "platform/win32/PerfData.h"

#include <charconv>
#include <cstring>

#include "platform/win32/SysInfo.h"

// ---------------------------------------------------------------------------
// The data block

namespace {

// Rounds up to a multiple of 8, so 28 becomes 32 and 32 stays 32. The fixed records before the
// instances take 88 + 64 + 40 = 192 bytes, so padding each later piece keeps every 8-byte counter
// value at a multiple of 8 from the block's start.
constexpr DWORD PadTo8(DWORD n) { return (n + 7u) & ~7u; }

// Copies a record into the block without growing it or checking the range, so the block must
// already have its full size.
template <class T>
void Put(std::vector<BYTE>& block, size_t offset, const T& record)
{
    std::memcpy(block.data() + offset, &record, sizeof record);
}

// The counter block of every instance: its length word, then the 8-byte value at 8.
constexpr DWORD kCounterValueOffset = 8;
// 8 + 8 = 16 bytes, already a multiple of 8.
constexpr DWORD kCounterBlockLength = PadTo8(kCounterValueOffset + sizeof(ULONGLONG));

// An instance's name is its processor number in decimal, in UTF-16.
struct TInstanceName {
    // Room for any 32-bit int (at most 11 characters); to_chars writes no NUL.
    char Digits[16];
    DWORD Length = 0;  // characters, without the terminating NUL
    explicit TInstanceName(int cpu)
    {
        auto [end, ec] = std::to_chars(Digits, Digits + sizeof Digits, cpu);
        Length = ec == std::errc() ? static_cast<DWORD>(end - Digits) : 0;
    }
    // Counts the NUL too: processor 12 takes (2 + 1) * 2 = 6 bytes.
    DWORD Bytes() const { return (Length + 1) * static_cast<DWORD>(sizeof(char16_t)); }
};

} // namespace

std::vector<BYTE> BuildProcessorDataBlock(const std::vector<ProcessorIdleCounters::Processor>& processors,
                                          const SYSTEMTIME& systemTime)
{
    FILETIME fileTime{};
    SystemTimeToFileTime(&systemTime, &fileTime);
    // In 100 ns units like the idle counters, so a reader can set the change of one against the
    // change of the other.
    const auto now = static_cast<LONGLONG>(FileTimeToCount(fileTime));

    const DWORD objectStart = sizeof(PERF_DATA_BLOCK);
    const DWORD counterStart = objectStart + sizeof(PERF_OBJECT_TYPE);
    const DWORD instancesStart = counterStart + sizeof(PERF_COUNTER_DEFINITION);
    DWORD total = instancesStart;
    // This sum must match the steps of the filling loop below. Processor 0 needs 24 + 4 = 28,
    // padded to 32, plus 16, so processors 0 and 1 make a block of 192 + 96 = 288 bytes.
    for (const auto& p : processors)
        total += PadTo8(sizeof(PERF_INSTANCE_DEFINITION) + TInstanceName(p.Cpu).Bytes()) + kCounterBlockLength;
    // The zero fill supplies the names' terminating NULs, the padding and the gap between a
    // counter block's length and its value, none of which is written later.
    std::vector<BYTE> block(total, 0);

    PERF_DATA_BLOCK header{};
    header.Signature[0] = u'P';
    header.Signature[1] = u'E';
    header.Signature[2] = u'R';
    header.Signature[3] = u'F';
    header.LittleEndian = 1;
    header.Version = 1;
    header.Revision = 1;
    header.TotalByteLength = total;
    header.HeaderLength = objectStart;
    header.NumObjectTypes = 1;
    header.DefaultObject = static_cast<LONG>(PROCESSOR_OBJECT_TITLE_INDEX);
    header.SystemTime = systemTime;
    header.PerfTime = now;
    header.PerfFreq = 10000000;
    header.PerfTime100nSec = now;
    Put(block, 0, header);

    PERF_OBJECT_TYPE object{};
    object.TotalByteLength = total - objectStart;
    object.DefinitionLength = instancesStart - objectStart;
    object.HeaderLength = counterStart - objectStart;
    object.ObjectNameTitleIndex = PROCESSOR_OBJECT_TITLE_INDEX;
    object.ObjectHelpTitleIndex = PROCESSOR_OBJECT_TITLE_INDEX + 1;
    object.DetailLevel = PERF_DETAIL_NOVICE;
    object.NumCounters = 1;
    object.DefaultCounter = 0;
    // Offline processors count too, since ProcessorIdleCounters keeps them in its list.
    object.NumInstances = static_cast<LONG>(processors.size());
    object.PerfTime = now;
    object.PerfFreq = 10000000;
    Put(block, objectStart, object);

    PERF_COUNTER_DEFINITION counter{};
    counter.ByteLength = sizeof(PERF_COUNTER_DEFINITION);
    counter.CounterNameTitleIndex = PROCESSOR_TIME_COUNTER_TITLE_INDEX;
    counter.CounterHelpTitleIndex = PROCESSOR_TIME_COUNTER_TITLE_INDEX + 1;
    counter.DetailLevel = PERF_DETAIL_NOVICE;
    // An inverse timer: the value is idle time and the reader derives the busy share. If it grows
    // by 7500000 while the time grows by 10000000, the processor was 25% busy.
    counter.CounterType = PERF_100NSEC_TIMER_INV;
    counter.CounterSize = sizeof(ULONGLONG);
    counter.CounterOffset = kCounterValueOffset;
    Put(block, counterStart, counter);

    DWORD at = instancesStart;
    for (const auto& p : processors) {
        const TInstanceName name(p.Cpu);
        const DWORD nameBytes = name.Bytes();
        PERF_INSTANCE_DEFINITION instance{};
        instance.ByteLength = PadTo8(sizeof(PERF_INSTANCE_DEFINITION) + nameBytes);
        instance.UniqueID = PERF_NO_UNIQUE_ID;
        instance.NameOffset = sizeof(PERF_INSTANCE_DEFINITION);
        instance.NameLength = nameBytes;
        Put(block, at, instance);
        for (DWORD c = 0; c < name.Length; ++c) {
            const char16_t unit = static_cast<char16_t>(name.Digits[c]);
            std::memcpy(block.data() + at + instance.NameOffset + c * sizeof(char16_t), &unit, sizeof unit);
        }
        // Steps by the padded length, not the end of the name, to where the reader looks for the
        // counter block.
        at += instance.ByteLength;

        PERF_COUNTER_BLOCK counterBlock{kCounterBlockLength};
        Put(block, at, counterBlock);
        Put(block, at + kCounterValueOffset, p.Idle100ns);
        at += kCounterBlockLength;
    }
    return block;
}

// ---------------------------------------------------------------------------
// The walk

bool HasPerformanceObject(const BYTE* block, std::size_t size, DWORD objectTitleIndex)
{
    PERF_DATA_BLOCK header{};
    if (!block || size < sizeof header)
        return false;
    std::memcpy(&header, block, sizeof header);
    // The smaller of the claimed and the actual length bounds the walk.
    const std::size_t total = header.TotalByteLength < size ? header.TotalByteLength : size;
    std::size_t at = header.HeaderLength;
    for (DWORD i = 0; i < header.NumObjectTypes; ++i) {
        PERF_OBJECT_TYPE object{};
        // The first test must come first: the subtraction is unsigned and would wrap if the offset
        // lay past the end.
        if (at > total || total - at < sizeof object)
            return false;
        std::memcpy(&object, block + at, sizeof object);
        if (object.ObjectNameTitleIndex == objectTitleIndex)
            return true;
        // A zero length would leave the walk on this same object for every remaining round.
        if (object.TotalByteLength == 0)
            return false;
        at += object.TotalByteLength;
    }
    return false;
}
