#include "platform/windows/WinBackend.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/vcl/Display.h"
#include "platform/vcl/ScreenFit.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinTurnTimer.h"
#include "platform/windows/WinWindow.h"

namespace {

// Every position and size the backend hands the toolkit is in framebuffer
// pixels: screen pixels divided by the scale of the primary screen (each
// window divides its own by its monitor's). No scale goes beyond the one at
// which the main window fits the primary monitor's work area.
class WinBackend final : public TDisplay, private WinEventSink {
public:
    explicit WinBackend(int densityScale) : m_DensityScale(densityScale), m_Scale(densityScale) {}
    ~WinBackend() override { StopSound(); }

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override
    {
        return std::make_unique<WinWindow>(params, static_cast<WinEventSink&>(*this), m_Scale, m_MaxScale);
    }

    bool WaitEvent(TNativeEvent& event, std::int64_t deadlineMs) override
    {
        for (;;) {
            if (TakePending(event))
                return true;
            MSG msg;
            if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    event = TNativeEvent{};
                    event.Type = TNativeEvent::Kind::Quit;
                    return true;
                }
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
                continue;
            }
            DWORD timeout = INFINITE;
            if (deadlineMs >= 0) {
                const std::int64_t now = NowMs();
                if (now >= deadlineMs)
                    return false;
                timeout = static_cast<DWORD>(std::min<std::int64_t>(deadlineMs - now, 0x7FFFFFFF));
            }
            // Asleep until a message comes or the deadline: no polling.
            ::MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }

    void PostQuit() override { ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0); }

    // A log-off is the Windows counterpart of a lost display: what the close
    // writes is written from memory as the session ends, once.
    void SetDisplayLost(std::function<void()> save) override { m_SessionSave = std::move(save); }

    std::int64_t NowMs() override { return static_cast<std::int64_t>(::GetTickCount64()); }

    TSize ScreenSize() override
    {
        return {::GetSystemMetrics(SM_CXSCREEN) / m_Scale, ::GetSystemMetrics(SM_CYSCREEN) / m_Scale};
    }

    TRect WorkArea() override
    {
        const RECT area = PrimaryWorkArea();
        return BlocksInside({area.left, area.top, area.right, area.bottom}, m_Scale);
    }

    void FitMainWindow(TSize size) override
    {
        const RECT area = PrimaryWorkArea();
        m_MaxScale = FittingScale(kMaxDisplayScale, size, {area.right - area.left, area.bottom - area.top});
        m_Scale = std::min(m_DensityScale, m_MaxScale);
    }

    TPoint CursorPos() override
    {
        POINT pt{0, 0};
        ::GetCursorPos(&pt);
        return {UnscaleCoordinate(pt.x, m_Scale), UnscaleCoordinate(pt.y, m_Scale)};
    }

    void PlayWave(const std::uint8_t* data, std::size_t size) override
    {
        // The system reads the image while it plays: the copy lives until the
        // next sound or the stop, which end that playing first.
        StopSound();
        m_Sound.assign(data, data + size);
        // An empty wave plays nothing, so the call then amounts to a stop.
        if (!m_Sound.empty())
            ::sndPlaySoundA(reinterpret_cast<LPCSTR>(m_Sound.data()), SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
    }

    void StopSound() override
    {
        ::sndPlaySoundA(nullptr, 0);
        m_Sound.clear();
    }

    void SetLoopTurn(std::function<std::int64_t()> turn) override { m_LoopTurn = std::move(turn); }

    bool ShowNativeMessageBox(TNativeWindow* owner, const std::string& text, const std::string& caption,
                              const std::function<std::int64_t()>& turn) override
    {
        auto* window = dynamic_cast<WinWindow*>(owner);
        // A count and not a flag: the turn runs inside the box and may raise a second one, whose
        // end must not release the input held for the first.
        ++m_BoxDepth;
        RunSystemMessageBox(window ? window->Hwnd() : nullptr, text, caption, turn);
        --m_BoxDepth;
        return true;
    }

private:
    void Push(const TNativeEvent& event) override { Queue(event); }
    bool InputHeld() const override { return m_BoxDepth > 0; }
    void MoveLoop(bool running) override
    {
        m_MovingWindows += running ? 1 : -1;
        if (m_MovingWindows > 0 && !m_MoveTimers && m_LoopTurn)
            m_MoveTimers = std::make_unique<WinTurnTimer>(m_LoopTurn);
        else if (m_MovingWindows <= 0)
            m_MoveTimers.reset();
    }

    void SessionEnds() override
    {
        // Every top-level window hears of it: the save runs for the first.
        if (std::function<void()> save = std::exchange(m_SessionSave, nullptr)) {
            try {
                save();
            } catch (...) {
            }
        }
    }

    int m_DensityScale = 1;
    int m_Scale = 1;
    int m_MaxScale = kMaxDisplayScale;
    int m_BoxDepth = 0;
    std::function<std::int64_t()> m_LoopTurn;
    // While the system moves a window, its loop runs our timers and painting.
    int m_MovingWindows = 0;
    std::unique_ptr<WinTurnTimer> m_MoveTimers;
    std::vector<std::uint8_t> m_Sound;
    std::function<void()> m_SessionSave;
};

} // namespace

std::unique_ptr<TBackend> CreateWinBackend(std::string& error)
{
    if (!::GetDesktopWindow() || ::GetSystemMetrics(SM_CXSCREEN) <= 0) {
        error = "no desktop to show windows on";
        return nullptr;
    }
    return std::make_unique<WinBackend>(DisplayScaleForDpi(SystemDpi()));
}

std::unique_ptr<TBackend> CreateDisplayBackend(std::string& error) { return CreateWinBackend(error); }

// Windows has one desktop, which no variable names.
std::string DisplayAskedFor() { return {}; }
