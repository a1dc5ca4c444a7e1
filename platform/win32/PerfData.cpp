// The Linux source of the performance data: the "cpu" lines of a /proc/stat text,
// the idle counters they drive, and the source that answers with the block built
// from them (PerfBlock.cpp). The text itself is read in posix/ProcStat.cpp; the
// tests of both builds hand in texts of their own.
#include "platform/win32/PerfData.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "platform/win32/SysInfo.h"

// ---------------------------------------------------------------------------
// /proc/stat

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses one "cpu..." line; false when it is not a processor line.
bool ParseCpuLine(std::string_view line, ProcStatCpu& out)
{
    if (line.substr(0, 3) != "cpu")
        return false;
    const char* p = line.data() + 3;
    const char* end = line.data() + line.size();
    if (p < end && IsBlank(*p)) {
        // A blank right after "cpu" marks the line for the whole machine, kept under the number
        // -1; "cpu12" carries its number directly.
        out.Cpu = -1;
    } else {
        int cpu = 0;
        auto [next, ec] = std::from_chars(p, end, cpu);
        if (ec != std::errc() || cpu < 0 || next == end || !IsBlank(*next))
            return false;
        out.Cpu = cpu;
        p = next;
    }
    int count = 0;
    while (count < ProcStatCpu::FieldCount) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        ULONGLONG value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || (next < end && !IsBlank(*next)))
            return false;
        out.Fields[count++] = value;
        p = next;
    }
    // A line with fewer than four numbers is dropped. Columns that a shorter line lacks keep the
    // values out came with, and columns past FieldCount are not read.
    return count >= 4;
}

} // namespace

std::vector<ProcStatCpu> ParseProcStat(std::string_view text)
{
    std::vector<ProcStatCpu> result;
    // One allocation: there are no more processor lines than lines.
    result.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // The kernel lists the machine line, then the processors in rising order, so
    // a number above all before it cannot be a repeat. Only a text out of that
    // order needs the set of numbers seen.
    int highest = -2;
    std::unordered_set<int> seen;
    bool indexed = false;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ProcStatCpu cpu;
        if (!ParseCpuLine(line, cpu))
            continue;
        if (cpu.Cpu > highest) {
            highest = cpu.Cpu;
            // Once the set is in use, numbers taken by this quick path must go in it too, or a
            // later repeat of them would be accepted.
            if (indexed)
                seen.insert(cpu.Cpu);
            result.push_back(cpu);
            continue;
        }
        // With the numbers 0, 2, 1, 2, the 1 is the first one not above the highest: the set is
        // filled with 0 and 2, and 1 is added. The second 2 is then found in the set and dropped,
        // so the first line of a processor wins.
        if (!indexed) {
            for (const ProcStatCpu& c : result)
                seen.insert(c.Cpu);
            indexed = true;
        }
        if (seen.insert(cpu.Cpu).second)
            result.push_back(cpu);
    }
    return result;
}

// ---------------------------------------------------------------------------
// The processors' idle counters

ProcessorIdleCounters::ProcessorIdleCounters(long ticksPerSecond)
    : FTicksPerSecond(ticksPerSecond > 0 ? ticksPerSecond : 100)
{
}

// Expects each processor number at most once in the reading, as ParseProcStat ensures; a repeated
// one would have the interval added twice. The time now is in 100 ns units, like the counters.
void ProcessorIdleCounters::Update(const std::vector<ProcStatCpu>& reading, ULONGLONG now)
{
    std::vector<const ProcStatCpu*> lines;
    lines.reserve(reading.size());
    for (const ProcStatCpu& cpu : reading)
        if (cpu.Cpu >= 0)
            lines.push_back(&cpu);
    const auto byNumber = [](const ProcStatCpu* a, const ProcStatCpu* b) { return a->Cpu < b->Cpu; };
    if (!std::is_sorted(lines.begin(), lines.end(), byNumber))
        std::sort(lines.begin(), lines.end(), byNumber);

    // Zero on the first call and when the clock has stood still or gone back, so a counter never
    // falls.
    const ULONGLONG elapsed = !FFirst && now > FLastNow ? now - FLastNow : 0;
    // FProcessors and FTracks share their indexes, in order of first sight, while FByNumber lists
    // those indexes by processor number. The size is taken before newcomers are appended, so the
    // offline pass below leaves them alone.
    std::vector<bool> seen(FProcessors.size(), false);
    std::vector<const ProcStatCpu*> newcomers;

    // Lines and known processors both in order of number: one merging pass.
    size_t known = 0;
    for (const ProcStatCpu* line : lines) {
        // Known processors passed over here are missing from the reading; their seen flag stays
        // false and they go offline below.
        while (known < FByNumber.size() && FProcessors[FByNumber[known]].Cpu < line->Cpu)
            ++known;
        if (known == FByNumber.size() || FProcessors[FByNumber[known]].Cpu != line->Cpu) {
            newcomers.push_back(line);
            continue;
        }
        const size_t i = FByNumber[known];
        Processor& processor = FProcessors[i];
        seen[i] = true;
        Track& track = FTracks[i];
        if (!processor.Online) {
            // Back from offline: idle until now, and counting starts afresh.
            processor.Idle100ns += elapsed;
        } else {
            ULONGLONG idle = 0, total = 0;
            // Columns after Steal stay out of the sum, because Linux already counts guest time
            // within user time.
            for (int f = ProcStatCpu::User; f <= ProcStatCpu::Steal; ++f) {
                // A column that went backwards counts as unchanged; the unsigned subtraction would
                // otherwise give a huge number.
                const ULONGLONG change = line->Fields[f] > track.Last[f] ? line->Fields[f] - track.Last[f] : 0;
                total += change;
                if (f == ProcStatCpu::Idle || f == ProcStatCpu::IoWait)
                    idle += change;
            }
            // No time accounted means no work seen: the interval counts as idle.
            const long double share =
                total > 0 ? static_cast<long double>(idle) / static_cast<long double>(total) : 1.0L;
            // Over one second (10000000 units) with 100 ticks accounted, 75 of them idle, the
            // share is 0.75 and 7500000 is added. The 0.5 rounds to the nearest unit.
            processor.Idle100ns += static_cast<ULONGLONG>(static_cast<long double>(elapsed) * share + 0.5L);
        }
        // The baseline moves even when elapsed is 0 or the processor was offline, so the next
        // share covers only what follows this reading.
        std::copy(std::begin(line->Fields), std::end(line->Fields), track.Last);
        processor.Online = true;
    }

    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i])
            continue;
        // An offline processor keeps its entry and its counter runs at full speed, so it shows as
        // idle and the instances keep their places in the block.
        FProcessors[i].Online = false;
        FProcessors[i].Idle100ns += elapsed;
    }

    if (!newcomers.empty()) {
        std::vector<size_t> added;
        for (const ProcStatCpu* line : newcomers) {
            // First sight: the counter starts at what the kernel has counted since boot,
            // whole seconds and remainder apart so that no tick rate loses precision.
            const ULONGLONG ticks = line->Fields[ProcStatCpu::Idle] + line->Fields[ProcStatCpu::IoWait];
            // At 100 ticks a second, 12345 ticks give 123 whole seconds, 1230000000 units, and 45
            // ticks more, 4500000 units: 1234500000 in all.
            const auto hz = static_cast<ULONGLONG>(FTicksPerSecond);
            Track track;
            std::copy(std::begin(line->Fields), std::end(line->Fields), track.Last);
            added.push_back(FProcessors.size());
            FProcessors.push_back(Processor{line->Cpu, true, ticks / hz * 10000000ull + ticks % hz * 10000000ull / hz});
            FTracks.push_back(track);
        }
        // Both lists are in order of number; merged, the index stays so.
        std::vector<size_t> merged(FByNumber.size() + added.size());
        // The comparison looks into FProcessors, so the newcomers must be appended before this. If
        // 0 and 2 are known and 1 arrives, FProcessors holds 0, 2, 1 and the merged index is 0, 2,
        // 1: positions, not processor numbers.
        std::merge(FByNumber.begin(), FByNumber.end(), added.begin(), added.end(), merged.begin(),
                   [&](size_t a, size_t b) { return FProcessors[a].Cpu < FProcessors[b].Cpu; });
        FByNumber.swap(merged);
    }
    FFirst = false;
    // Keeping the latest time stops a clock that steps back from counting an interval twice: after
    // 100, 80 and 110 the last step adds 10, not 30.
    FLastNow = std::max(FLastNow, now);
}

// ---------------------------------------------------------------------------
// The live source

PerformanceDataSource::PerformanceDataSource(StatText statText, Clock clock, long ticksPerSecond)
    : FStatText(std::move(statText)), FClock(std::move(clock)), FCounters(ticksPerSecond)
{
}

bool PerformanceDataSource::OpenKey(const std::string& path, REGSAM) { return path.empty(); }

LONG PerformanceDataSource::QueryValue(const std::string& path, const std::string& valueName, DWORD* type,
                                       BYTE* data, DWORD* cbData)
{
    if (!path.empty() || valueName != "238")
        return ERROR_FILE_NOT_FOUND;
    const SYSTEMTIME now = FClock();
    FILETIME fileTime{};
    // The time is checked before the counters are touched, so a failure here leaves them as they
    // were.
    if (!SystemTimeToFileTime(&now, &fileTime))
        return ERROR_INVALID_PARAMETER;
    std::vector<ProcStatCpu> cpus = ParseProcStat(FStatText());
    // Without this check, a reading with no processor lines would make Update mark every known
    // processor offline.
    if (std::none_of(cpus.begin(), cpus.end(), [](const ProcStatCpu& c) { return c.Cpu >= 0; }))
        return ERROR_READ_FAULT;
    FCounters.Update(cpus, FileTimeToCount(fileTime));
    std::vector<BYTE> block = BuildProcessorDataBlock(FCounters.Processors(), now);

    if (type)
        *type = REG_BINARY;
    const auto size = static_cast<DWORD>(block.size());
    // The counters have already advanced here, and a processor may appear before the caller comes
    // back with a buffer, so the size given can be too small by then. The call then answers
    // ERROR_MORE_DATA with the new size.
    if (!data) {
        *cbData = size;
        return ERROR_SUCCESS;
    }
    if (*cbData < size) {
        *cbData = size;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, block.data(), block.size());
    *cbData = size;
    return ERROR_SUCCESS;
}
