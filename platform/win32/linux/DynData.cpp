/*
 * Answers registry reads of a single value, a CPU load percentage, from kernel tick counters.
 * QueryValue parses the text FStatText returns and compares it with the counts kept in FLast, so a
 * result covers the time since the last reading that saw ticks. The three statistics keys share
 * that baseline.
 */
#include "platform/win32/DynData.h"

#include <cstring>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsStatKey(const std::string& path)
{
    const std::string p = Lower(path);
    return p == "perfstats\\startstat" || p == "perfstats\\statdata" || p == "perfstats\\stopstat";
}

} // namespace

DynDataSource::DynDataSource() : DynDataSource(ReadProcStat) {}

DynDataSource::DynDataSource(StatText statText) : FStatText(std::move(statText)) {}

bool DynDataSource::OpenKey(const std::string& path, REGSAM)
{
    return path.empty() || Lower(path) == "perfstats" || IsStatKey(path);
}

LONG DynDataSource::QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                               DWORD* cbData)
{
    if (!IsStatKey(path) || Lower(valueName) != "kernel\\cpuusage")
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = REG_BINARY;
    // Size queries and short buffers return before any sampling, so they leave the baseline alone.
    if (!data) {
        *cbData = sizeof(DWORD);
        return ERROR_SUCCESS;
    }
    if (*cbData < sizeof(DWORD)) {
        *cbData = sizeof(DWORD);
        return ERROR_MORE_DATA;
    }

    for (const ProcStatCpu& line : ParseProcStat(FStatText())) {
        if (line.Cpu != -1)
            continue;
        // Guest time is already part of user and nice time.
        ULONGLONG busy = 0, idle = 0;
        for (int f = ProcStatCpu::User; f <= ProcStatCpu::Steal; ++f) {
            // The first reading measures from zero. A counter that went backwards adds nothing,
            // since the unsigned subtraction would wrap.
            ULONGLONG last = FHaveLast ? FLast[f] : 0;
            ULONGLONG change = line.Fields[f] > last ? line.Fields[f] - last : 0;
            (f == ProcStatCpu::Idle || f == ProcStatCpu::IoWait ? idle : busy) += change;
        }
        // Without new ticks the old percentage is returned again. Adding half the total rounds to
        // nearest: 2 busy and 1 idle give (200 + 1) / 3 = 67.
        if (busy + idle > 0) {
            FPercent = static_cast<DWORD>((busy * 100 + (busy + idle) / 2) / (busy + idle));
            std::memcpy(FLast, line.Fields, sizeof FLast);
            FHaveLast = true;
        }
        break;
    }
    std::memcpy(data, &FPercent, sizeof FPercent);
    *cbData = sizeof(DWORD);
    return ERROR_SUCCESS;
}

std::unique_ptr<RegistrySource> MakeDynDataSource() { return std::make_unique<DynDataSource>(); }
