// Presenting one full frame of the about window's size through the SDL
// backend, at the display scale the X resources give (run under Xvfb by
// bench/present.sh at 96 and at 192 dpi), beside the floor: a bare SDL window
// of the same screen size copying a picture of that size into its surface and
// updating it; and the copy alone, into ordinary memory.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl/DisplayScale.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/X11Support.h"

namespace {

constexpr int kWidth = 430;
constexpr int kHeight = 568;

std::unique_ptr<TBackend> g_Backend;
int g_Scale = 1;

// Lets the server map the window and SDL read what it says of it.
void Settle(TBackend& backend)
{
    TNativeEvent event;
    const std::int64_t until = backend.NowMs() + 300;
    while (backend.WaitEvent(event, until)) {
    }
}

// The backend's present of the whole frame: the copy into the window surface
// (each pixel a block of scale x scale) and the surface's update on the server.
void PresentFullFrame(benchmark::State& state)
{
    TWindowParams params;
    params.Title = "present";
    params.Bounds = TRect::FromBounds(0, 0, kWidth, kHeight);
    auto window = g_Backend->CreateNativeWindow(params);
    window->Show();
    Settle(*g_Backend);
    TPixelBuffer frame(kWidth, kHeight, 0xC7C3CB);
    const std::vector<TRect> whole{TRect::FromBounds(0, 0, kWidth, kHeight)};
    std::uint32_t colour = 0;
    for (auto _ : state) {
        // A new picture each time, so each present carries new pixels.
        frame.Fill(TRect::FromBounds(0, 0, kWidth, 1), colour++);
        window->Present(frame, whole);
    }
    state.SetLabel("scale " + std::to_string(g_Scale));
    state.counters["screen_pixels"] = static_cast<double>(kWidth * g_Scale) * (kHeight * g_Scale);
}
BENCHMARK(PresentFullFrame)->Unit(benchmark::kMicrosecond);

// The floor: a bare SDL window of the same screen size showing new pixels the
// plainest way, a picture already at screen size copied into its surface row by
// row, then the same update.
void BareSurfaceUpdate(benchmark::State& state)
{
    const int w = kWidth * g_Scale, h = kHeight * g_Scale;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Settle(*g_Backend);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<std::uint32_t> picture(static_cast<size_t>(w) * static_cast<size_t>(h), 0xC7C3CB);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        std::fill_n(picture.data(), w, colour++);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                        picture.data() + static_cast<size_t>(y) * static_cast<size_t>(w), static_cast<size_t>(w) * 4);
        SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    state.SetLabel("scale " + std::to_string(g_Scale));
}
BENCHMARK(BareSurfaceUpdate)->Unit(benchmark::kMicrosecond);

// The copy alone: the same blocks written into ordinary memory.
void BlockCopyToMemory(benchmark::State& state)
{
    TPixelBuffer frame(kWidth, kHeight, 0xC7C3CB);
    std::vector<std::uint32_t> screen(static_cast<size_t>(kWidth * g_Scale) * static_cast<size_t>(kHeight * g_Scale));
    const TRect whole = TRect::FromBounds(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        // As the present copies: whole rows at scale 1, blocks above it.
        if (g_Scale == 1) {
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(screen.data() + static_cast<size_t>(y) * kWidth, frame.Row(y), kWidth * 4);
        } else {
            BlockScale(frame.Row(0), kWidth, screen.data(), kWidth * g_Scale, whole, g_Scale);
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("scale " + std::to_string(g_Scale));
}
BENCHMARK(BlockCopyToMemory)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> Times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string error;
    g_Backend = CreateSdlBackend(error);
    if (!g_Backend) {
        std::fprintf(stderr, "bench_present: %s\n", error.c_str());
        return 1;
    }
    g_Scale = DisplayScaleForDpi(XftDpiFromResources(DisplayResources()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Times["PresentFullFrame"];
    const double floor = reporter.Times["BareSurfaceUpdate"];
    const double copy = reporter.Times["BlockCopyToMemory"];
    if (ours > 0 && floor > 0)
        std::printf("timed: one full %dx%d frame presented at scale %d (%dx%d screen pixels): %.1f us; "
                    "bare SDL copy and update of the same screen size: %.1f us; ratio %.2f; "
                    "the block copy alone into memory: %.1f us\n",
                    kWidth, kHeight, g_Scale, kWidth * g_Scale, kHeight * g_Scale, ours, floor, ours / floor, copy);
    g_Backend.reset();
    benchmark::Shutdown();
    return 0;
}
