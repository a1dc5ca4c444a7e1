// Measures every processor's busy percentage over one interval through the CPU
// usage sampler, as the CPU usage page would show it.
//   cpu_measure [seconds [start]]
// Without start the interval begins at once. With start (Unix time in seconds,
// fractions allowed) the interval runs from start + seconds to start + 2 seconds,
// which is the second interval of `mpstat <seconds> 2` launched at start: that
// keeps both programs' own start-up out of both figures.
// Prints one line per processor: its /proc/stat number and the percentage.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/PerfData.h"
#include "sysinfo/CpuUsage_U.h"

int main(int argc, char** argv)
{
    using Clock = std::chrono::system_clock;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    try {
        CpuUsageUnitStart();
        // The live source lists processors in order of their number.
        std::vector<int> numbers;
        for (const ProcStatCpu& cpu : ParseProcStat(ReadProcStat()))
            if (cpu.Cpu >= 0)
                numbers.push_back(cpu.Cpu);
        std::sort(numbers.begin(), numbers.end());

        Clock::time_point begin = Clock::now();
        if (argc > 2) {
            const auto start = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::atof(argv[2])));
            begin = Clock::time_point(start) + interval;
            std::this_thread::sleep_until(begin);
        }
        const int count = CountProcessors();
        std::this_thread::sleep_until(begin + interval);
        SampleCpuData();
        for (int i = 0; i < count; ++i) {
            const int number = i < static_cast<int>(numbers.size()) ? numbers[static_cast<size_t>(i)] : -1;
            std::printf("%d %.2f\n", number, ProcessorUsage(i) * 100);
        }
        CpuUsageUnitStop();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
