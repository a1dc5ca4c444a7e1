#pragma once
// A Google Benchmark main that prints, after the usual table, the ratio of one
// benchmark's time to another's measured in the same run, and checks figures
// against their goals: "what: A / B = x (goal at most g: met)".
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

// Keeps the real time per iteration, in microseconds, of every benchmark: the
// median of its repetitions when it has several.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations <= 0)
                continue;
            const double us = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Medians[run.run_name.str()] = us;
            else if (run.run_type == Run::RT_Iteration)
                Times[run.run_name.str()] = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        if (auto m = Medians.find(name); m != Medians.end())
            return m->second;
        auto t = Times.find(name);
        return t == Times.end() ? -1 : t->second;
    }

private:
    std::map<std::string, double> Times;
    std::map<std::string, double> Medians;
};

// Runs the benchmarks, by default five times each in random interleaving, so
// that the two sides of a ratio see the same load, and reports medians; flags
// given on the command line come after the defaults and win.
inline int Main(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    std::vector<char*> args{argv[0]};
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    argc = count;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const Ratio& r : ratios) {
        const double n = reporter.Time(r.Numerator);
        const double d = r.Denominator.empty() ? 1 : reporter.Time(r.Denominator);
        if (n <= 0 || d <= 0)
            continue;
        const bool isRatio = !r.Denominator.empty();
        const double value = n / d;
        std::printf("%s: %s%s%s = %.3g%s", r.What, r.Numerator.c_str(), isRatio ? " / " : "",
                    r.Denominator.c_str(), value, isRatio ? "x" : " us");
        if (r.Goal > 0)
            std::printf(" (goal at most %g%s: %s)", r.Goal, isRatio ? "x" : " us", value <= r.Goal ? "met" : "NOT met");
        std::printf("\n");
    }
    return 0;
}

} // namespace BenchRatio
