// Painting the about window: one full-window paint beside a copy of its frame,
// one page step with the pixels it presents, one CPU page tick with its
// repaint on fifteen processors whose figures change on every tick, beside the
// tick's own sampling and formatting, and one fall step of the game with the
// pixels it presents beside a full repaint of the game window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "app/AboutUnit.h"
#include "bench/RatioReporter.h"
#include "bench/SamplerTicks.h"
#include "bench/SyntheticStat.h"
#include "platform/vcl/Application.h"
#include "platform/headless/HeadlessApplication.h"
#include "sysinfo/CpuUsage_U.h"
#include "tetris/Tetris1.h"

namespace {

constexpr int kProcessors = 15;

struct Session {
    Session()
    {
        auto b = std::make_unique<THeadlessBackend>();
        backend = b.get();
        CpuUsageUnitStart();
        app = std::make_unique<THeadlessApplication>(std::move(b));
        app->CreateForm(AboutWindow);
        AboutWindow->Show();
        app->ProcessMessages();
    }
    ~Session()
    {
        app.reset();
        AboutWindow = nullptr;
        CpuUsageUnitStop();
    }
    THeadlessBackend* backend;
    std::unique_ptr<TApplication> app;
};

// The floor of a full-window paint: copying every pixel of the frame once.
void FrameMemcpy(benchmark::State& state)
{
    Session s;
    const TPixelBuffer& frame = AboutWindow->Frame();
    std::vector<std::uint32_t> copy(frame.Pixels().size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.Pixels().data(), copy.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(copy.size());
}
BENCHMARK(FrameMemcpy)->Unit(benchmark::kMicrosecond);

// Every control of the welcome page painted into the whole frame, and presented.
void FullWindowPaint(benchmark::State& state)
{
    Session s;
    for (auto _ : state) {
        AboutWindow->InvalidateRect(AboutWindow->ClientRect());
        AboutWindow->PaintPending();
    }
}
BENCHMARK(FullWindowPaint)->Unit(benchmark::kMicrosecond);

void PageStep(benchmark::State& state)
{
    Session s;
    long long pixels = 0;
    long long steps = 0;
    for (auto _ : state) {
        long long before = AboutWindow->PresentedPixels();
        AboutWindow->ChangeNotebookPageClick(AboutWindow->ImgUp);
        AboutWindow->PaintPending();
        pixels += AboutWindow->PresentedPixels() - before;
        ++steps;
    }
    state.counters["pixels_per_step"] = static_cast<double>(pixels) / static_cast<double>(steps);
    state.counters["window_pixels"] = 430.0 * 568.0;
}
BENCHMARK(PageStep)->Unit(benchmark::kMicrosecond);

// The sampling and formatting of one tick alone, as Timer2Timer does them.
void CpuTickSampling(benchmark::State& state)
{
    SyntheticStat stat(kProcessors);
    auto live = stat.Install();
    TimeSamplerTicks(state);
    SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live));
}
BENCHMARK(CpuTickSampling)->Unit(benchmark::kMicrosecond);

// One tick of the CPU page while it is shown: sample, lines, the repaint of the
// rows that changed and their present. Every tick changes every figure.
void CpuPageTick(benchmark::State& state)
{
    SyntheticStat stat(kProcessors);
    auto live = stat.Install();
    {
        Session s;
        AboutWindow->Notebook1->SetPageIndex(PageCpuUsage);
        AboutWindow->PaintPending();
        auto* window = static_cast<THeadlessWindow*>(AboutWindow->NativeWindow());
        long long pixels = 0, rows = 0;
        for (auto _ : state) {
            const long long before = window->PresentedPixels;
            AboutWindow->Timer2Timer(AboutWindow);
            AboutWindow->PaintPending();
            pixels += window->PresentedPixels - before;
            rows += static_cast<long long>(window->LastPresented.size());
        }
        const double ticks = static_cast<double>(state.iterations());
        state.counters["processors"] = CountProcessors();
        state.counters["presented_pixels_per_tick"] = static_cast<double>(pixels) / ticks;
        state.counters["rects_per_tick"] = static_cast<double>(rows) / ticks;
    }
    SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live));
}
BENCHMARK(CpuPageTick)->Unit(benchmark::kMicrosecond);

// One tick of the game on its page: a bar falls a row in open space, the
// changed cells and the preview are drawn and presented. Beside it, in the
// same run, the platform's full repaint of the game window (the floor a tick
// would cost without the shadow grid); the counters give both and their ratio.
void TetrisFallStep(benchmark::State& state)
{
    // The grids live as long as the program: each run starts with an empty glass.
    std::memset(Glass, 0, sizeof Glass);
    Session s;
    AboutWindow->Notebook1->SetPageIndex(PageTetris);
    AboutWindow->PaintPending();
    TTetrisWindow* game = TetrisWindow;
    game->FNextKind = 5;
    game->FFalling = false;
    game->GameTick();
    AboutWindow->PaintPending();
    long long pixels = 0;
    long long steps = 0;
    for (auto _ : state) {
        if (game->FFigureRow >= 20) {
            state.PauseTiming();
            game->EraseFigure();
            game->FFigureRow = 0;
            game->PlaceFigure(pmFall);
            AboutWindow->PaintPending();
            state.ResumeTiming();
        }
        const long long before = AboutWindow->PresentedPixels();
        game->Timer1Timer(game->Timer1);
        AboutWindow->PaintPending();
        pixels += AboutWindow->PresentedPixels() - before;
        ++steps;
    }
    // The full repaint, timed by hand over as many rounds.
    const long long before = AboutWindow->PresentedPixels();
    const auto t0 = std::chrono::steady_clock::now();
    const int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        game->Invalidate();
        AboutWindow->PaintPending();
    }
    const double fullUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / rounds;
    const double fullPixels = static_cast<double>(AboutWindow->PresentedPixels() - before) / rounds;
    const double stepPixels = static_cast<double>(pixels) / static_cast<double>(steps);
    state.counters["pixels_per_step"] = stepPixels;
    state.counters["full_repaint_pixels"] = fullPixels;
    state.counters["pixel_ratio"] = stepPixels / fullPixels;
    state.counters["full_repaint_us"] = fullUs;
}
BENCHMARK(TetrisFallStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatio::Main(argc, argv,
                            {{"FullWindowPaint", "FrameMemcpy", 3, "full-window paint against a copy of the frame"},
                             {"CpuPageTick", "", 100, "one CPU tick with its repaint, 15 processors"},
                             {"CpuPageTick", "CpuTickSampling", 0, "CPU tick with repaint against its sampling alone"}});
}
