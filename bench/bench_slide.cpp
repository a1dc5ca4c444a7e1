// The slide puzzle: one tile move through the about window's input, with its
// repaint and present, beside a full repaint of the window in the same run;
// the pixels each presents.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/AboutUnit.h"
#include "platform/vcl/Application.h"
#include "platform/headless/HeadlessApplication.h"
#include "settings/Ini_U.h"
#include "slide/Slide1.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

struct Session {
    Session()
    {
        // The settings file of the board build goes to the temporary folder.
        SetSettingsExecutablePath("/tmp/quillmere-bench-slide");
        auto b = std::make_unique<THeadlessBackend>();
        backend = b.get();
        CpuUsageUnitStart();
        app = std::make_unique<THeadlessApplication>(std::move(b));
        app->CreateForm(AboutWindow);
        AboutWindow->Show();
        AboutWindow->Notebook1->SetPageIndex(PageSlide);
        app->ProcessMessages();
        backend->Advance(500); // the first board
        app->ProcessMessages();
        SlideWindow->MakeArray(3);
        // A 3 x 3 board that never wins (tiles 1 and 2 trade places) with tile 8
        // on the vacant home: tile 8 slides left and right for ever.
        auto tile = [](int k) { return static_cast<TControl*>(SlideWindow->FindComponent("Btn" + std::to_string(k))); };
        for (int k = 1; k <= 8; ++k) {
            int home = k == 1 ? 1 : k == 2 ? 0 : k == 8 ? 8 : k - 1;
            tile(k)->SetBounds((home % 3) * 80, (home / 3) * 80, 80, 80);
        }
        app->ProcessMessages();
        moving = tile(8);
    }
    ~Session()
    {
        app.reset();
        AboutWindow = nullptr;
        CpuUsageUnitStop();
        SetSettingsExecutablePath("");
    }
    void Press(TControl* c)
    {
        TRect r = c->RectInForm();
        TNativeEvent e;
        e.Window = AboutWindow->NativeWindow();
        e.X = r.Left + r.Width() / 2;
        e.Y = r.Top + r.Height() / 2;
        e.Type = TNativeEvent::Kind::MouseDown;
        backend->Push(e);
        e.Type = TNativeEvent::Kind::MouseUp;
        backend->Push(e);
        app->ProcessMessages();
    }
    THeadlessBackend* backend;
    std::unique_ptr<TApplication> app;
    TControl* moving = nullptr;
};

void TileMove(benchmark::State& state)
{
    Session s;
    long long pixels = 0, moves = 0;
    double moveMicros = 0;
    for (auto _ : state) {
        const int before = s.moving->Left();
        long long presented = AboutWindow->PresentedPixels();
        Clock::time_point t0 = Clock::now();
        s.Press(s.moving);
        moveMicros += MicrosSince(t0);
        pixels += AboutWindow->PresentedPixels() - presented;
        if (s.moving->Left() == before)
            state.SkipWithError("the tile did not move");
        ++moves;
        if (s.backend->PlayedSounds.size() > 4096)
            s.backend->PlayedSounds.clear();
    }
    // The peer: the whole window painted and presented.
    const int fullPaints = 200;
    Clock::time_point t0 = Clock::now();
    long long fullPixels = AboutWindow->PresentedPixels();
    for (int i = 0; i < fullPaints; ++i) {
        AboutWindow->InvalidateRect(AboutWindow->ClientRect());
        AboutWindow->PaintPending();
    }
    const double fullMicros = MicrosSince(t0) / fullPaints;
    fullPixels = (AboutWindow->PresentedPixels() - fullPixels) / fullPaints;
    const double perMove = moveMicros / static_cast<double>(moves);
    state.counters["move_us"] = perMove;
    state.counters["full_paint_us"] = fullMicros;
    state.counters["move_per_full_paint"] = perMove / fullMicros;
    state.counters["pixels_per_move"] = static_cast<double>(pixels) / static_cast<double>(moves);
    state.counters["full_paint_pixels"] = static_cast<double>(fullPixels);
    state.SetLabel("timed: a press and release on a tile beside the gap, the move, counter, click request, "
                   "repaint and present; peer: a full window repaint and present");
}
BENCHMARK(TileMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
