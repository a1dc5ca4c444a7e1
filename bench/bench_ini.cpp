// The cost of one settings read and one settings write on a 100-line settings
// file, beside the bare cost of opening, reading and closing the same file, and
// of a write while someone else keeps the folder locked.
//
//   bench_ini [benchmark flags] [folder]
//
// The file lives in a fresh folder under `folder` (default: the system's temporary
// folder), so the figures are those of that file system: a write flushes the file
// and the folder to disk. After the run the two ratios to the bare read are printed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "settings/Ini_U.h"

namespace {

std::string g_Folder;
std::string g_File;

// 100 lines: a header comment, a section of recent files, the options and the
// game window's placement at the end, where a read scans the whole file.
void MakeSettingsFile()
{
    std::string text = "; Quillmere settings\n\n[Recent]\n";
    int lines = 3;
    for (int i = 0; lines < 100 - 12; ++i, ++lines)
        text += "File" + std::to_string(i) + "=/home/user/Documents/letter-" + std::to_string(i) + ".txt\n";
    text += "\n[Options]\nSlide Size=4\nSlideSound=1\n\n[WindowPos\\TetrisWindow]\nVisible=1\nMax=0\nTop=120\n"
            "Left=340\nWidth=300\nHeight=420\n";
    std::ofstream(g_File, std::ios::binary | std::ios::trunc) << text;
}

void BM_BareOpenReadClose(benchmark::State& state)
{
    char buffer[65536];
    for (auto _ : state) {
        int fd = open(g_File.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t total = 0, n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            total += n;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

void BM_SettingsReadInteger(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsReadInteger("WindowPos\\TetrisWindow", "Height", 0));
}

void BM_SettingsWriteInteger(benchmark::State& state)
{
    int value = 0;
    for (auto _ : state)
        SettingsWriteInteger("WindowPos\\TetrisWindow", "Height", 400 + (++value & 7));
}

// A write while another descriptor keeps the folder locked: the writer waits its
// bound, then writes without the lock.
void BM_SettingsWriteIntegerUnderHeldLock(benchmark::State& state)
{
    int held = open(g_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held < 0 || flock(held, LOCK_EX) != 0) {
        state.SkipWithError("could not lock the folder");
        return;
    }
    int value = 0;
    for (auto _ : state)
        SettingsWriteInteger("WindowPos\\TetrisWindow", "Height", 400 + (++value & 7));
    close(held);
}

BENCHMARK(BM_BareOpenReadClose);
BENCHMARK(BM_SettingsReadInteger);
BENCHMARK(BM_SettingsWriteInteger);
BENCHMARK(BM_SettingsWriteIntegerUnderHeldLock)->Iterations(10)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The median of repetitions when there are any, else the one run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_Medians[name] = Seconds(run);
            else if (run.run_type == Run::RT_Iteration)
                m_Times[name] = Seconds(run);
        }
    }
    void PrintRatios()
    {
        for (const auto& [name, time] : m_Medians)
            m_Times[name] = time;
        auto bare = m_Times.find("BM_BareOpenReadClose");
        if (bare == m_Times.end() || bare->second <= 0)
            return;
        for (const char* name : {"BM_SettingsReadInteger", "BM_SettingsWriteInteger"}) {
            auto it = m_Times.find(name);
            if (it != m_Times.end())
                std::printf("%s / BM_BareOpenReadClose = %.1f (real time)\n", name, it->second / bare->second);
        }
        auto free = m_Times.find("BM_SettingsWriteInteger");
        auto held = m_Times.find("BM_SettingsWriteIntegerUnderHeldLock");
        if (free != m_Times.end() && held != m_Times.end() && free->second > 0)
            std::printf("BM_SettingsWriteIntegerUnderHeldLock / BM_SettingsWriteInteger = %.1f (real time; "
                        "the held lock's wait)\n",
                        held->second / free->second);
    }

private:
    // Benchmarks report in different units; the ratios compare seconds.
    static double Seconds(const Run& run)
    {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, double> m_Times;
    std::map<std::string, double> m_Medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path base = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    std::string pattern = (base / "bench_ini-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        return 1;
    }
    g_Folder = pattern;
    SetSettingsExecutablePath(g_Folder + "/quillmere");
    g_File = SettingsFilePath();
    MakeSettingsFile();
    std::printf("settings file: %s\n", g_File.c_str());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_Folder);
    return 0;
}
