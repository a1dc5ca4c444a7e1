#pragma once
// The performance data of HKEY_PERFORMANCE_DATA: the published record layout and
// its block (PerfBlock.cpp), the Linux source that builds the "Processor" object
// from /proc/stat (PerfData.cpp, read in posix/ProcStat.cpp), and the Windows
// source that builds the same object where the system's data lacks it
// (windows/PerfData.cpp).
//
// A data block is a PERF_DATA_BLOCK, then its objects. Each object is a
// PERF_OBJECT_TYPE, its PERF_COUNTER_DEFINITION records, then for each instance a
// PERF_INSTANCE_DEFINITION (with its UTF-16 name) and a PERF_COUNTER_BLOCK holding
// the counter values. Every length and offset is in bytes, relative to the record
// that holds it. All fields are little-endian and fixed-width on every build; the
// records are read and written by copying bytes, never by casting a pointer into
// the block, so a block may sit at any address.
#include <bit>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/Registry.h"
#include "platform/win32/WinTypes.h"

static_assert(std::endian::native == std::endian::little, "the performance records are stored in host order");

inline constexpr DWORD PERF_100NSEC_TIMER_INV = 0x21510500;
inline constexpr DWORD PERF_DETAIL_NOVICE = 100;
inline constexpr LONG PERF_NO_UNIQUE_ID = -1;

// Title indexes of the one object and counter our source publishes.
inline constexpr DWORD PROCESSOR_OBJECT_TITLE_INDEX = 238;
inline constexpr DWORD PROCESSOR_TIME_COUNTER_TITLE_INDEX = 6;

struct PERF_DATA_BLOCK {
    WORD Signature[4];               // "PERF" in UTF-16
    DWORD LittleEndian;              // 1
    DWORD Version;
    DWORD Revision;
    DWORD TotalByteLength;           // the whole block
    DWORD HeaderLength;              // offset of the first object
    DWORD NumObjectTypes;
    LONG DefaultObject;
    SYSTEMTIME SystemTime;           // UTC time of the reading
    DWORD Padding;
    alignas(8) LONGLONG PerfTime;
    alignas(8) LONGLONG PerfFreq;
    alignas(8) LONGLONG PerfTime100nSec;
    DWORD SystemNameLength;
    DWORD SystemNameOffset;
};

struct PERF_OBJECT_TYPE {
    DWORD TotalByteLength;           // offset of the next object
    DWORD DefinitionLength;          // offset of the first instance
    DWORD HeaderLength;              // offset of the first counter definition
    DWORD ObjectNameTitleIndex;
    DWORD ObjectNameTitle;           // 4 bytes, never a pointer
    DWORD ObjectHelpTitleIndex;
    DWORD ObjectHelpTitle;           // 4 bytes, never a pointer
    DWORD DetailLevel;
    DWORD NumCounters;
    LONG DefaultCounter;
    LONG NumInstances;
    DWORD CodePage;
    alignas(8) LONGLONG PerfTime;
    alignas(8) LONGLONG PerfFreq;
};

struct PERF_COUNTER_DEFINITION {
    DWORD ByteLength;                // offset of the next definition
    DWORD CounterNameTitleIndex;
    DWORD CounterNameTitle;          // 4 bytes, never a pointer
    DWORD CounterHelpTitleIndex;
    DWORD CounterHelpTitle;          // 4 bytes, never a pointer
    LONG DefaultScale;
    DWORD DetailLevel;
    DWORD CounterType;
    DWORD CounterSize;
    DWORD CounterOffset;             // from the start of the counter block
};

struct PERF_INSTANCE_DEFINITION {
    DWORD ByteLength;                // with the name, padded to 8: offset of the counter block
    DWORD ParentObjectTitleIndex;
    DWORD ParentObjectInstance;
    LONG UniqueID;
    DWORD NameOffset;                // from the start of this record
    DWORD NameLength;                // bytes, with the terminating NUL
};

struct PERF_COUNTER_BLOCK {
    DWORD ByteLength;                // with the data, padded to 8
};

static_assert(sizeof(PERF_DATA_BLOCK) == 88 && alignof(PERF_DATA_BLOCK) == 8);
static_assert(offsetof(PERF_DATA_BLOCK, Signature) == 0);
static_assert(offsetof(PERF_DATA_BLOCK, LittleEndian) == 8);
static_assert(offsetof(PERF_DATA_BLOCK, Version) == 12);
static_assert(offsetof(PERF_DATA_BLOCK, Revision) == 16);
static_assert(offsetof(PERF_DATA_BLOCK, TotalByteLength) == 20);
static_assert(offsetof(PERF_DATA_BLOCK, HeaderLength) == 24);
static_assert(offsetof(PERF_DATA_BLOCK, NumObjectTypes) == 28);
static_assert(offsetof(PERF_DATA_BLOCK, DefaultObject) == 32);
static_assert(offsetof(PERF_DATA_BLOCK, SystemTime) == 36);
static_assert(offsetof(PERF_DATA_BLOCK, Padding) == 52);
static_assert(offsetof(PERF_DATA_BLOCK, PerfTime) == 56);
static_assert(offsetof(PERF_DATA_BLOCK, PerfFreq) == 64);
static_assert(offsetof(PERF_DATA_BLOCK, PerfTime100nSec) == 72);
static_assert(offsetof(PERF_DATA_BLOCK, SystemNameLength) == 80);
static_assert(offsetof(PERF_DATA_BLOCK, SystemNameOffset) == 84);

static_assert(sizeof(PERF_OBJECT_TYPE) == 64 && alignof(PERF_OBJECT_TYPE) == 8);
static_assert(offsetof(PERF_OBJECT_TYPE, TotalByteLength) == 0);
static_assert(offsetof(PERF_OBJECT_TYPE, DefinitionLength) == 4);
static_assert(offsetof(PERF_OBJECT_TYPE, HeaderLength) == 8);
static_assert(offsetof(PERF_OBJECT_TYPE, ObjectNameTitleIndex) == 12);
static_assert(offsetof(PERF_OBJECT_TYPE, ObjectNameTitle) == 16);
static_assert(offsetof(PERF_OBJECT_TYPE, ObjectHelpTitleIndex) == 20);
static_assert(offsetof(PERF_OBJECT_TYPE, ObjectHelpTitle) == 24);
static_assert(offsetof(PERF_OBJECT_TYPE, DetailLevel) == 28);
static_assert(offsetof(PERF_OBJECT_TYPE, NumCounters) == 32);
static_assert(offsetof(PERF_OBJECT_TYPE, DefaultCounter) == 36);
static_assert(offsetof(PERF_OBJECT_TYPE, NumInstances) == 40);
static_assert(offsetof(PERF_OBJECT_TYPE, CodePage) == 44);
static_assert(offsetof(PERF_OBJECT_TYPE, PerfTime) == 48);
static_assert(offsetof(PERF_OBJECT_TYPE, PerfFreq) == 56);

static_assert(sizeof(PERF_COUNTER_DEFINITION) == 40);
static_assert(offsetof(PERF_COUNTER_DEFINITION, ByteLength) == 0);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterNameTitleIndex) == 4);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterNameTitle) == 8);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterHelpTitleIndex) == 12);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterHelpTitle) == 16);
static_assert(offsetof(PERF_COUNTER_DEFINITION, DefaultScale) == 20);
static_assert(offsetof(PERF_COUNTER_DEFINITION, DetailLevel) == 24);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterType) == 28);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterSize) == 32);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterOffset) == 36);

static_assert(sizeof(PERF_INSTANCE_DEFINITION) == 24);
static_assert(offsetof(PERF_INSTANCE_DEFINITION, ByteLength) == 0);
static_assert(offsetof(PERF_INSTANCE_DEFINITION, ParentObjectTitleIndex) == 4);
static_assert(offsetof(PERF_INSTANCE_DEFINITION, ParentObjectInstance) == 8);
static_assert(offsetof(PERF_INSTANCE_DEFINITION, UniqueID) == 12);
static_assert(offsetof(PERF_INSTANCE_DEFINITION, NameOffset) == 16);
static_assert(offsetof(PERF_INSTANCE_DEFINITION, NameLength) == 20);

static_assert(sizeof(PERF_COUNTER_BLOCK) == 4);
static_assert(offsetof(PERF_COUNTER_BLOCK, ByteLength) == 0);

// ---------------------------------------------------------------------------
// /proc/stat

// The time fields of one "cpu" line, in clock ticks, in the kernel's order; fields
// an older kernel does not print read as 0.
struct ProcStatCpu {
    enum Field { User, Nice, System, Idle, IoWait, Irq, SoftIrq, Steal, Guest, GuestNice, FieldCount };
    int Cpu = -1;                    // N of "cpuN"; -1 for the machine's "cpu" line
    ULONGLONG Fields[FieldCount] = {};
};

// The "cpu" and "cpuN" lines of a /proc/stat text, in text order. Other lines,
// lines with fewer than four numbers and repeats of a processor number are skipped.
std::vector<ProcStatCpu> ParseProcStat(std::string_view text);

// The text of /proc/stat; empty when it cannot be read. Linux only.
std::string ReadProcStat();

// Clock ticks per second of /proc/stat. Linux only.
long ProcStatTicksPerSecond();

// ---------------------------------------------------------------------------
// The processors' idle counters

// Turns successive /proc/stat readings into one idle counter per processor, in
// 100 ns units, that never goes backwards and never runs ahead of the clock.
//
// Between two readings a processor's counter advances by the elapsed time times
// its idle share: the change of idle plus iowait over the change of all its time
// fields (user to steal; guest time is already part of user time), each field's
// change floored at zero, since the kernel's fields can step back (iowait does,
// by design). This is the share mpstat and top show. Raw idle time would not do:
// the kernel samples busy time at its ticks but measures idle time exactly, so
// the fields of a processor with many short wake-ups add up to more than the
// elapsed time, and 1 - idle / elapsed then reads several points below them.
// A processor none of whose fields moved between two readings has accounted no
// time, so shown no work: the interval counts as idle (readings made within one
// tick of each other would otherwise read as fully busy).
//
// Processors keep the place they were first seen in: those of the first reading in
// order of their number, later newcomers after them. A processor missing from a
// reading (gone offline) keeps its place and counts the elapsed time as idle, as
// it does for the reading that brings it back, whose changes start afresh (the
// kernel may restart its idle fields from zero).
class ProcessorIdleCounters {
public:
    struct Processor {
        int Cpu = 0;                 // the N of its "cpuN" line
        bool Online = true;          // present in the last reading
        ULONGLONG Idle100ns = 0;     // the idle counter
    };

    explicit ProcessorIdleCounters(long ticksPerSecond = ProcStatTicksPerSecond());

    // Takes one reading made at Now (a file time, 100 ns units). The first reading
    // of a processor sets its counter to the idle plus iowait time since boot.
    void Update(const std::vector<ProcStatCpu>& reading, ULONGLONG now);
    const std::vector<Processor>& Processors() const { return FProcessors; }

private:
    struct Track {
        ULONGLONG Last[ProcStatCpu::FieldCount] = {};
    };
    long FTicksPerSecond;
    bool FFirst = true;
    ULONGLONG FLastNow = 0;
    std::vector<Processor> FProcessors;
    std::vector<Track> FTracks;
    std::vector<size_t> FByNumber;  // indexes of FProcessors in order of processor number
};

// The performance data block of the "Processor" object: one instance per processor
// named by its number, counter 6 (PERF_100NSEC_TIMER_INV, 8 bytes) holding its idle
// counter, and SystemTime as given.
std::vector<BYTE> BuildProcessorDataBlock(const std::vector<ProcessorIdleCounters::Processor>& processors,
                                          const SYSTEMTIME& systemTime);

// The live HKEY_PERFORMANCE_DATA source of Linux. It answers the value "238" (queried on
// the root itself) with a fresh block on every read; a buffer too small gives
// ERROR_MORE_DATA with the size needed. A statistics text that lists no
// processor (/proc/stat could not be read) fails the read with ERROR_READ_FAULT,
// as a failed query does, rather than reporting a machine without processors,
// which would fix the sampler's processor count at 0. StatText and Clock (the current UTC time)
// default to /proc/stat and the system clock (that constructor is Linux only);
// tests hand in fixtures.
class PerformanceDataSource : public RegistrySource {
public:
    using StatText = std::function<std::string()>;
    using Clock = std::function<SYSTEMTIME()>;

    PerformanceDataSource();
    PerformanceDataSource(StatText statText, Clock clock, long ticksPerSecond);

    bool OpenKey(const std::string& path, REGSAM access) override;
    LONG QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                    DWORD* cbData) override;

private:
    StatText FStatText;
    Clock FClock;
    ProcessorIdleCounters FCounters;
};

// The live source: PerformanceDataSource on Linux, SystemPerformanceDataSource
// (below) over the system's calls on Windows.
std::unique_ptr<RegistrySource> MakePerformanceDataSource();

// Whether a performance data block of size bytes holds an object of that title
// index, with the block's header and every object header up to that one inside it.
bool HasPerformanceObject(const BYTE* block, std::size_t size, DWORD objectTitleIndex);

// HKEY_PERFORMANCE_DATA of a Windows system: the system's own answer to every
// value, except that a "238" block without the "Processor" object (the data of
// Wine carries none) is replaced by the block the Linux source gives, built the
// same way from the processors' accumulated times instead of /proc/stat: idle as
// the idle field, kernel time less idle as system time, user time as user time,
// in 100 ns units. The calls are handed in; the live ones are the system's
// RegQueryValueExW and NtQuerySystemInformation, and tests craft them.
class SystemPerformanceDataSource : public RegistrySource {
public:
    struct ProcessorTime {
        ULONGLONG Idle = 0, Kernel = 0, User = 0;  // 100 ns units; kernel time includes idle time
    };
    // The system's value, read whole, with its type: the system's error code.
    using Read = std::function<LONG(const std::string& valueName, DWORD& type, std::vector<BYTE>& block)>;
    // One entry per processor; empty when the system cannot say.
    using Times = std::function<std::vector<ProcessorTime>()>;
    using Clock = std::function<SYSTEMTIME()>;

    SystemPerformanceDataSource(Read read, Times times, Clock clock);

    // The root only: the performance data has no sub-keys.
    bool OpenKey(const std::string& path, REGSAM access) override;
    LONG QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                    DWORD* cbData) override;

private:
    // The "Processor" block from the processors' times, or the read's failure.
    LONG BuildFromTimes(std::vector<BYTE>& block);

    Read FRead;
    Times FTimes;
    Clock FClock;
    ProcessorIdleCounters FCounters{10000000};
    // The system's "238" came without the Processor object: built from the times.
    bool FLacksProcessor = false;
};
