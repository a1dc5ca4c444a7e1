// HKEY_PERFORMANCE_DATA on Windows: the system's block, or the Processor object
// built from the processors' times where the system's block has none.
#include "platform/win32/PerfData.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/SysInfo.h"
#include "platform/win32/windows/SystemBridge.h"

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
