#pragma once
// The CPU page's tick without its repaint, as Timer2Timer does it: SampleCpuData,
// then the line of every processor, timed over the benchmark's iterations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sysinfo/CpuUsage_U.h"

inline void TimeSamplerTicks(benchmark::State& state)
{
    CpuUsageUnitStart();
    const int n = CountProcessors();
    std::vector<std::string> lines(static_cast<size_t>(n) + 1);
    for (auto _ : state) {
        SampleCpuData();
        for (int k = 1; k <= n; ++k)
            lines[static_cast<size_t>(k)] = CpuUsageLine(k, ProcessorUsage(k - 1) * 100);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["processors"] = n;
    CpuUsageUnitStop();
}
