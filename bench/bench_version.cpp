// The cost of the about window's two system lists, which read their facts afresh:
// the version list reads the executable's version block from the file for every
// row, the misc system list reads the machine's facts for every line.
#include <benchmark/benchmark.h>

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Version.h"
#include "sysinfo/AboutUtil_U.h"

namespace {

// The caption and the nine rows, as FillVersionList makes them.
void BM_VersionList(benchmark::State& state)
{
    const std::string exe = ParamStr0();
    TStrings rows;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VersionCaption(exe));
        FillVersionRows(rows, exe);
    }
}
BENCHMARK(BM_VersionList)->Unit(benchmark::kMicrosecond);

// One value: the size, the read and the query.
void BM_VersionValue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VersionValue(11));
}
BENCHMARK(BM_VersionValue)->Unit(benchmark::kMicrosecond);

// The section lookup alone.
void BM_FindSection(benchmark::State& state)
{
    const std::string exe = ParamStr0();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFileSection(exe.c_str(), VERSION_SECTION_NAME));
}
BENCHMARK(BM_FindSection)->Unit(benchmark::kMicrosecond);

// The memo lines and the nine folder rows over the live sources.
void BM_SystemLists(benchmark::State& state)
{
    TStrings memo, rows;
    for (auto _ : state) {
        FillSystemLines(memo);
        FillFolderRows(rows);
    }
}
BENCHMARK(BM_SystemLists)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
