#pragma once
// A Google Benchmark main that prints, after the usual table, the ratio of one
// benchmark's time to another's measured in the same run, and checks figures
// against their goals: "ratio A / B = x (goal at most g)".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchRatio {

struct Ratio {
    std::string Numerator;
    std::string Denominator;  // empty: the numerator's own time in microseconds
    double Goal = 0;          // at most; 0 for none
    const char* What = "";
};

// Keeps the real time per iteration, in microseconds, of every benchmark run.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                Times[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

inline int Main(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const Ratio& r : ratios) {
        auto n = reporter.Times.find(r.Numerator);
        auto d = r.Denominator.empty() ? reporter.Times.end() : reporter.Times.find(r.Denominator);
        if (n == reporter.Times.end() || (!r.Denominator.empty() && d == reporter.Times.end()))
            continue;
        const bool isRatio = !r.Denominator.empty();
        const double value = isRatio ? n->second / d->second : n->second;
        std::printf("%s: %s%s%s = %.3g%s", r.What, r.Numerator.c_str(), isRatio ? " / " : "",
                    r.Denominator.c_str(), value, isRatio ? "x" : " us");
        if (r.Goal > 0)
            std::printf(" (goal at most %g%s: %s)", r.Goal, isRatio ? "x" : " us", value <= r.Goal ? "met" : "NOT met");
        std::printf("\n");
    }
    return 0;
}

} // namespace BenchRatio
