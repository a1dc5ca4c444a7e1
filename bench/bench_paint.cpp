// Painting the about window: one full-window paint, one page step with the
// pixels it presents, a CPU page tick, and one fall step of the game with the
// pixels it presents beside a full repaint of the game window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "app/AboutUnit.h"
#include "platform/vcl/HeadlessBackend.h"
#include "sysinfo/CpuUsage_U.h"
#include "tetris/Tetris1.h"

namespace {

struct Session {
    Session()
    {
        auto b = std::make_unique<THeadlessBackend>();
        backend = b.get();
        CpuUsageUnitStart();
        app = std::make_unique<TApplication>(std::move(b));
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

// One tick of the CPU page while it is shown: sample, lines, memo repaint.
void CpuPageTick(benchmark::State& state)
{
    Session s;
    AboutWindow->Notebook1->SetPageIndex(2);
    AboutWindow->PaintPending();
    for (auto _ : state) {
        AboutWindow->Timer2Timer(AboutWindow);
        AboutWindow->PaintPending();
    }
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

BENCHMARK_MAIN();
