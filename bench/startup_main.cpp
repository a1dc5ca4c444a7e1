// The program's start as main runs it, timed to the first frame presented:
// prints the milliseconds since the time given as the first argument
// (CLOCK_REALTIME nanoseconds taken just before the process was started).
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "app/AboutUnit.h"
#include "platform/sdl/SdlBackend.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

// Wall-clock nanoseconds since the Unix epoch, set once in main before the application exists.
long long StartNs = 0;

// The subtraction is done in whole nanoseconds and only the difference becomes a double:
// present-day epoch counts lie beyond 2^53, where a double no longer holds each integer. A
// difference of 12,340,000 ns gives 12.34.
double SinceStartMs()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec * 1000000000LL + t.tv_nsec - StartNs) / 1e6;
}

// Passes everything to the real window and stops the program at its first frame.
class FirstFrameWindow : public TNativeWindow {
public:
    explicit FirstFrameWindow(std::unique_ptr<TNativeWindow> w) : m_W(std::move(w)) {}
    void SetBounds(const TRect& r) override { m_W->SetBounds(r); }
    TRect Bounds() const override { return m_W->Bounds(); }
    void Show() override { m_W->Show(); }
    void Hide() override { m_W->Hide(); }
    bool Visible() const override { return m_W->Visible(); }
    void SetTitle(const std::string& t) override { m_W->SetTitle(t); }
    void SetIcon(const TBitmap& i, const std::vector<bool>& m) override { m_W->SetIcon(i, m); }
    void Present(const TPixelBuffer& f, const std::vector<TRect>& r) override
    {
        m_W->Present(f, r);
        // The frame has already been handed to the real window, so the figure includes that
        // present. A present made while the window is hidden doesn't count, and m_Done keeps later
        // presents from printing a second figure.
        if (m_W->Visible() && !m_Done) {
            m_Done = true;
            std::printf("%.2f\n", SinceStartMs());
            Application->Terminate();
        }
    }
    void SetCursor(TCursor c) override { m_W->SetCursor(c); }
    void SetCapture(bool on) override { m_W->SetCapture(on); }
    void BeginSystemMove() override { m_W->BeginSystemMove(); }
    void Raise() override { m_W->Raise(); }

private:
    std::unique_ptr<TNativeWindow> m_W;
    bool m_Done = false;
};

// Gets the timing hook into the application: each window created through it comes back wrapped in
// a FirstFrameWindow, while all other calls go straight to the backend it owns.
class FirstFrameBackend : public TBackend {
public:
    explicit FirstFrameBackend(std::unique_ptr<TBackend> b) : m_B(std::move(b)) {}
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& p) override
    {
        return std::make_unique<FirstFrameWindow>(m_B->CreateNativeWindow(p));
    }
    bool WaitEvent(TNativeEvent& e, std::int64_t d) override { return m_B->WaitEvent(e, d); }
    void PostQuit() override { m_B->PostQuit(); }
    std::int64_t NowMs() override { return m_B->NowMs(); }
    TSize ScreenSize() override { return m_B->ScreenSize(); }
    TPoint CursorPos() override { return m_B->CursorPos(); }
    void PlayWave(const std::uint8_t* d, std::size_t s) override { m_B->PlayWave(d, s); }
    void StopSound() override { m_B->StopSound(); }
    bool Interactive() const override { return m_B->Interactive(); }

private:
    std::unique_ptr<TBackend> m_B;
};

} // namespace

int main(int argc, char** argv)
{
    // Without an argument the start is 0, and the figure printed is then the milliseconds since
    // the epoch.
    StartNs = argc > 1 ? std::atoll(argv[1]) : 0;
    CpuUsageUnitStart();
    std::string error;
    auto sdl = CreateSdlBackend(error);
    if (!sdl)
        return 1;
    {
        // The application takes over the wrapped backend. The inner block destroys it before the
        // global window pointer is cleared and the CPU usage unit is stopped.
        TApplication application(std::make_unique<FirstFrameBackend>(std::move(sdl)));
        application.CreateForm(AboutWindow);
        application.Run();
    }
    AboutWindow = nullptr;
    CpuUsageUnitStop();
    return 0;
}
