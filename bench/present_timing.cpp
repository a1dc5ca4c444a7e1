// One full-window present through the platform's display backend (SDL on
// Linux, the Win32 backend on Windows), timed with the standard clock so that
// the same program builds for both: a window of the about window's size is
// shown and settles, then the whole frame is presented again and again, a row
// changed before each so that each present carries new pixels. Each timed step
// is the present and the turn of the event wait that follows it in the
// program's loop (it returns at once): Wine's GDI hands a window's new pixels
// to the X server only when its thread next looks for messages, while SDL
// sends them within the present. Prints the median time of one step.
// Usage: bench_present_timing [presents]   (2000 unless given)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Backend.h"

namespace {

constexpr int kWidth = 430;
constexpr int kHeight = 568;

// Takes the window's events for a while: the server maps the window and the
// backend reads what it says of it.
void Settle(TBackend& backend, int ms)
{
    TNativeEvent event;
    const std::int64_t until = backend.NowMs() + ms;
    while (backend.WaitEvent(event, until)) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int presents = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (presents < 1) {
        std::fprintf(stderr, "usage: bench_present_timing [PRESENTS]\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<TBackend> backend = CreateDisplayBackend(error);
    if (!backend) {
        std::fprintf(stderr, "bench_present_timing: %s\n", error.c_str());
        return 1;
    }
    TWindowParams params;
    params.Title = "present";
    params.Bounds = TRect::FromBounds(0, 0, kWidth, kHeight);
    auto window = backend->CreateNativeWindow(params);
    window->Show();
    TPixelBuffer frame(kWidth, kHeight, 0xC7C3CB);
    const std::vector<TRect> whole{TRect::FromBounds(0, 0, kWidth, kHeight)};
    window->Present(frame, whole);
    Settle(*backend, 500);
    std::uint32_t colour = 0;
    TNativeEvent event;
    auto presentOnce = [&] {
        frame.Fill(TRect::FromBounds(0, 0, kWidth, 1), colour++);
        window->Present(frame, whole);
        while (backend->WaitEvent(event, backend->NowMs())) {
        }
    };
    // A warm-up, outside the figures.
    for (int i = 0; i < 50; ++i)
        presentOnce();
    std::vector<double> us(static_cast<size_t>(presents));
    for (double& t : us) {
        const auto start = std::chrono::steady_clock::now();
        presentOnce();
        t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::sort(us.begin(), us.end());
    const double median = presents % 2 ? us[us.size() / 2] : (us[us.size() / 2 - 1] + us[us.size() / 2]) / 2;
    std::printf("present median %.1f us over %d full %dx%d presents (fastest %.1f us, slowest %.1f us)\n", median,
                presents, kWidth, kHeight, us.front(), us.back());
    std::fflush(stdout);
    window.reset();
    return 0;
}
