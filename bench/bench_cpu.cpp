// The cost of one tick of the CPU usage page on this machine's processors: one
// sample through the live /proc/stat source and every memo line, and its parts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/win32/PerfData.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

// SampleCpuData, then the line of every processor, as Timer2Timer does them.
void BM_Tick(benchmark::State& state)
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
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The parts: reading /proc/stat, parsing and building the block, the walk.
void BM_ReadProcStat(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadProcStat());
}
BENCHMARK(BM_ReadProcStat)->Unit(benchmark::kMicrosecond);

void BM_ParseAndBuild(benchmark::State& state)
{
    const std::string text = ReadProcStat();
    ProcessorIdleCounters counters;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    ULONGLONG t = 0;
    for (auto _ : state) {
        counters.Update(ParseProcStat(text), t += 5000000);
        benchmark::DoNotOptimize(BuildProcessorDataBlock(counters.Processors(), now));
    }
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMicrosecond);

void BM_Walk(benchmark::State& state)
{
    ProcessorIdleCounters counters;
    counters.Update(ParseProcStat(ReadProcStat()), 0);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    const std::vector<BYTE> block = BuildProcessorDataBlock(counters.Processors(), now);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadProcessorData(block.data(), block.size(), -1));
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMicrosecond);

void BM_Lines(benchmark::State& state)
{
    double u = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CpuUsageLine(12, u));
        u = u > 100 ? 0 : u + 0.37;
    }
}
BENCHMARK(BM_Lines);

} // namespace

BENCHMARK_MAIN();
