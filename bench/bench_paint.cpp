// Painting the about window: one full-window paint, and one page step with the
// pixels it presents.
#include <benchmark/benchmark.h>

#include "app/AboutUnit.h"
#include "platform/vcl/HeadlessBackend.h"
#include "sysinfo/CpuUsage_U.h"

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

} // namespace

BENCHMARK_MAIN();
