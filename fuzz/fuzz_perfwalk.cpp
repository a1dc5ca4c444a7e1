// Feeds arbitrary bytes to the walk of a performance data block as the sampler's
// buffer would hold them. The first byte picks the instance limit (the processor
// count of an earlier sample, or none). The walk must stay inside the bytes and
// either find the processor object or raise one of its two messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "sysinfo/CpuUsage_U.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int limit = data[0] == 0xFF ? -1 : data[0];
    // An exact-size copy, so any read past the end is caught.
    std::vector<BYTE> block(data + 1, data + size);
    try {
        TProcessorReading reading = ReadProcessorData(block.data(), block.size(), limit);
        if (reading.InstanceCount < 0 || (limit >= 0 && reading.Values.size() > static_cast<std::size_t>(limit)) ||
            reading.Values.size() > static_cast<std::size_t>(reading.InstanceCount))
            std::abort();
    } catch (const Exception& e) {
        const std::string m = e.Message();
        if (m != "Unable to locate the \"Processor\" performance object" &&
            m != "Unable to locate the \"% of CPU usage\" performance counter")
            std::abort();
    }
    return 0;
}
