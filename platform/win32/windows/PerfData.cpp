// HKEY_PERFORMANCE_DATA on Windows: the system's block, or the Processor object
// built from the processors' times where the system's block has none.
#include "platform/win32/PerfData.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/SysInfo.h"
#include "platform/win32/windows/SystemBridge.h"

// Supplies registry performance data, asking the system first and mending its answer to the query
// for "238". The source gets three callables: one reads a value through the bridge, one gives each
// processor's times, one gives the UTC clock. A query runs from QueryValue to the reader; when the
// read fails or the block lacks the Processor object, BuildFromTimes makes a block from the times
// and the clock instead. FLacksProcessor and FCounters carry over between queries, so one source
// object has to serve successive readings.
std::unique_ptr<RegistrySource> MakePerformanceDataSource()
{
    auto read = [](const std::string& valueName, DWORD& type, std::vector<BYTE>& block) {
        std::uint32_t kind = 0;
        const LONG result = Bridge::ReadRegistryValue(Bridge::RegistryRoot::PerformanceData, u"",
                                                      Utf8ToUtf16(valueName), kind, block);
        type = kind;
        return result;
    };
    auto times = [] {
        std::vector<SystemPerformanceDataSource::ProcessorTime> out;
        for (const Bridge::ProcessorTimes& t : Bridge::GetProcessorTimes())
            out.push_back({t.Idle, t.Kernel, t.User});
        return out;
    };
    auto clock = [] {
        SYSTEMTIME now{};
        GetSystemTime(&now);
        return now;
    };
    return std::make_unique<SystemPerformanceDataSource>(read, times, clock);
}

// ---------------------------------------------------------------------------
// The mend of the system's data

SystemPerformanceDataSource::SystemPerformanceDataSource(Read read, Times times, Clock clock)
    : FRead(std::move(read)), FTimes(std::move(times)), FClock(std::move(clock))
{
}

// The source is a single key with the empty path; QueryValue turns down other paths in the same
// way.
bool SystemPerformanceDataSource::OpenKey(const std::string& path, REGSAM) { return path.empty(); }

LONG SystemPerformanceDataSource::QueryValue(const std::string& path, const std::string& valueName, DWORD* type,
                                             BYTE* data, DWORD* cbData)
{
    if (!path.empty())
        return ERROR_FILE_NOT_FOUND;
    DWORD kind = REG_BINARY;
    std::vector<BYTE> block;
    LONG result = ERROR_SUCCESS;
    if (valueName == "238" && FLacksProcessor) {
        result = BuildFromTimes(block);
    } else {
        result = FRead(valueName, kind, block);
        // A failed read falls back to the times as well, but leaves FLacksProcessor false, so the
        // next query tries the system again.
        if (valueName == "238" && (result != ERROR_SUCCESS ||
                                   !HasPerformanceObject(block.data(), block.size(), PROCESSOR_OBJECT_TITLE_INDEX))) {
            // A system whose data came without the object will not grow one:
            // it is not asked again (Wine's answer takes some 30 ms).
            FLacksProcessor = result == ERROR_SUCCESS;
            // The read may have put another type here, such as REG_NONE after a failure.
            kind = REG_BINARY;
            result = BuildFromTimes(block);
        }
    }
    if (result != ERROR_SUCCESS)
        return result;
    return DeliverRegistryValue(block, kind, type, data, cbData);
}

LONG SystemPerformanceDataSource::BuildFromTimes(std::vector<BYTE>& block)
{
    // One clock reading serves both the counters and the block, so the two agree on the time.
    const SYSTEMTIME now = FClock();
    FILETIME fileTime{};
    if (!SystemTimeToFileTime(&now, &fileTime))
        return ERROR_INVALID_PARAMETER;
    const std::vector<ProcessorTime> times = FTimes();
    if (times.empty())
        return ERROR_READ_FAULT;
    std::vector<ProcStatCpu> reading(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        reading[i].Cpu = static_cast<int>(i);
        reading[i].Fields[ProcStatCpu::User] = times[i].User;
        // Windows counts idle time within kernel time, so it is taken out: kernel 900 and idle 700
        // give 200. Idle above kernel gives 0.
        reading[i].Fields[ProcStatCpu::System] = times[i].Kernel > times[i].Idle ? times[i].Kernel - times[i].Idle : 0;
        reading[i].Fields[ProcStatCpu::Idle] = times[i].Idle;
    }
    FCounters.Update(reading, FileTimeToCount(fileTime));
    block = BuildProcessorDataBlock(FCounters.Processors(), now);
    return ERROR_SUCCESS;
}
