// The cost of one tick of the CPU usage page on this machine's processors: one
// sample through the live /proc/stat source and every memo line, and its parts;
// the same tick on 256 and 1024 synthetic processors, to show that it grows
// linearly, and the first sample of 1024.
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/SamplerTicks.h"
#include "bench/SyntheticStat.h"
#include "platform/win32/PerfData.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

// SampleCpuData, then the line of every processor, as Timer2Timer does them.
void BM_Tick(benchmark::State& state)
{
    TimeSamplerTicks(state);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The tick on Arg processors whose figures change every tick (statistics made
// beforehand, so the kernel's reading of /proc/stat is not in it).
void BM_SamplerTick(benchmark::State& state)
{
    SyntheticStat stat(static_cast<int>(state.range(0)));
    auto live = stat.Install();
    TimeSamplerTicks(state);
    SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live));
}
BENCHMARK(BM_SamplerTick)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The unit's start and first sample on Arg processors: the buffer grows from
// its first size to what the statistics need.
void BM_FirstSample(benchmark::State& state)
{
    SyntheticStat stat(static_cast<int>(state.range(0)), 2);
    auto live = stat.Install();
    for (auto _ : state) {
        CpuUsageUnitStart();
        benchmark::DoNotOptimize(CountProcessors());
        CpuUsageUnitStop();
    }
    SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live));
}
BENCHMARK(BM_FirstSample)->Arg(1024)->Unit(benchmark::kMicrosecond);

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

int main(int argc, char** argv)
{
    return BenchRatio::Main(argc, argv,
                            {{"BM_SamplerTick/1024", "BM_SamplerTick/256", 4.5, "sampler tick, 1024 against 256 processors"},
                             {"BM_SamplerTick/1024", "", 400, "sampler tick on 1024 processors"},
                             {"BM_FirstSample/1024", "", 0, "start and first sample on 1024 processors"}});
}
