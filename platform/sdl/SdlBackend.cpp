#include "platform/sdl/SdlBackend.h"

#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/sdl/DisplayScale.h"
#include "platform/sdl/SessionEnd.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WaylandSeat.h"
#include "platform/sdl/X11Support.h"
#include "platform/vcl/ClickSequence.h"
#include "platform/vcl/Display.h"
#include "platform/vcl/ScreenFit.h"

namespace {

// The display the backend opened, for the line that says it was lost.
std::string& OpenedDisplay()
{
    static std::string name;
    return name;
}

void EndOnLostX11() { EndOnDisplayLost(OpenedDisplay().c_str()); }

TShiftState MouseShift()
{
    Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    TShiftState s = ShiftOfModifiers(static_cast<Uint16>(SDL_GetModState()));
    if (b & SDL_BUTTON_LMASK) s |= ssLeft;
    if (b & SDL_BUTTON_RMASK) s |= ssRight;
    if (b & SDL_BUTTON_MMASK) s |= ssMiddle;
    return s;
}

// Every position and size the backend hands the toolkit is in framebuffer
// pixels: screen pixels divided by the display scale, from the primary
// monitor's top-left corner (see SdlWindow.h). The monitor and its work area
// are read as the backend starts.
class SdlBackend : public TDisplay {
public:
    SdlBackend(int densityScale, const TRect& monitor, const TRect& workArea)
        : m_DensityScale(densityScale), m_Monitor(monitor), m_WorkArea(workArea)
    {
        m_Grid.Scale = densityScale;
        m_Grid.Origin = {monitor.Left, monitor.Top};
    }
    ~SdlBackend() override
    {
        SetDisplayLostSave({});
        OnConnectionLost(nullptr);
        StopForwardingHangup();
        m_Audio.Close();
        m_Cursors.reset();
        SDL_Quit();
    }

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& p) override
    {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (p.Borderless) flags |= SDL_WINDOW_BORDERLESS;
        if (p.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        if (p.Popup) flags |= SDL_WINDOW_SKIP_TASKBAR;
        // A borderless popup is a menu or a tooltip: SDL makes it an
        // override-redirect window, which the window manager neither decorates
        // nor moves, mapped above every managed window, so above its owner.
        if (p.Popup && p.Borderless) flags |= SDL_WINDOW_POPUP_MENU;
        const TRect screen = m_Grid.ToScreen(p.Bounds);
        SDL_Window* w = SDL_CreateWindow(p.Title.c_str(), screen.Left, screen.Top,
                                         std::max(m_Grid.Scale, screen.Width()), std::max(m_Grid.Scale, screen.Height()),
                                         flags);
        if (!w)
            throw std::runtime_error(std::string("Cannot create a window: ") + SDL_GetError());
        if (p.Borderless)
            SetNoDecorations(w);
        auto window = std::make_unique<SdlWindow>(w, *m_Cursors, m_Grid);
        window->PopupCapture = p.Popup && p.Borderless;
        if (auto* owner = dynamic_cast<SdlWindow*>(p.Owner)) {
            window->OwnerId = SDL_GetWindowID(owner->Sdl());
            SetTransientFor(w, owner->Sdl());
        }
        Uint32 id = SDL_GetWindowID(w);
        m_Windows[id] = window.get();
        SdlWindow* raw = window.get();
        window->OnGone = [this, id, raw] {
            m_Windows.erase(id);
            if (m_Move.Window == raw)
                m_Move.Window = nullptr;
        };
        window->OnFollowPointer = [this, raw] { StartFollowing(raw); };
        return window;
    }

    bool WaitEvent(TNativeEvent& event, std::int64_t deadlineMs) override
    {
        for (;;) {
            if (TakePending(event))
                return true;
            // The wait also ends when the audio device is due to close.
            m_Audio.CloseWhenDone(NowMs());
            std::int64_t until = deadlineMs;
            if (std::int64_t audio = m_Audio.DoneDueMs(); audio >= 0 && (until < 0 || audio < until))
                until = audio;
            // Events already queued come without a pump. Otherwise the sleep is
            // on the X connection itself, and only what wakes it is pumped: a
            // wait that runs out makes no call to the server. For a while after
            // a key, SDL's own wait runs instead: an input method answers over
            // its own connection, and its text must not wait for the next X event.
            SDL_Event e;
            int got = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            if (!got) {
                const int wait =
                    until < 0 ? -1 : static_cast<int>(std::clamp<std::int64_t>(until - NowMs(), 0, 1 << 30));
                SDL_Window* any =
                    m_Windows.empty() || NowMs() < m_TypingUntilMs
                        ? nullptr
                        : static_cast<SdlWindow*>(m_Windows.begin()->second)->Sdl();
                const int woke = wait == 0 ? 1 : WaitForDisplay(any, wait);
                if (woke < 0) {
                    got = wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait);
                } else if (woke > 0) {
                    got = SDL_PollEvent(&e);
                    if (!got && wait != 0)
                        continue;  // nothing for us in what came: wait again
                }
            }
            if (!got) {
                if (until == deadlineMs)
                    return false;
                continue;
            }
            if (e.type == SDL_KEYDOWN || e.type == SDL_TEXTEDITING || e.type == SDL_TEXTINPUT)
                m_TypingUntilMs = NowMs() + kTypingMs;
            if (!Follow(e))
                Translate(e);
        }
    }

    void PostQuit() override
    {
        SDL_Event e;
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    }

    void SetDisplayLost(std::function<void()> save) override { SetDisplayLostSave(std::move(save)); }

    std::int64_t NowMs() override { return static_cast<std::int64_t>(SDL_GetTicks64()); }

    TSize ScreenSize() override { return {m_Monitor.Width() / m_Grid.Scale, m_Monitor.Height() / m_Grid.Scale}; }

    TRect WorkArea() override { return BlocksInside(m_WorkArea.Offset(-m_Monitor.Left, -m_Monitor.Top), m_Grid.Scale); }

    void FitMainWindow(TSize size) override
    {
        // Windows keep the scale they were made with: only before the first.
        if (m_Windows.empty())
            m_Grid.Scale = FittingScale(m_DensityScale, size, {m_WorkArea.Width(), m_WorkArea.Height()});
    }

    TPoint CursorPos() override
    {
        int x, y;
        SDL_GetGlobalMouseState(&x, &y);
        return {m_Grid.ToToolkitX(x), m_Grid.ToToolkitY(y)};
    }

    void PlayWave(const std::uint8_t* data, std::size_t size) override { m_Audio.Play(data, size); }
    void StopSound() override { m_Audio.Stop(); }

private:
    // --- The system move without a window manager -------------------------------
    // The window follows the pointer as its motion events come, inside the
    // ordinary wait, so timers and painting go on during the drag. The mouse
    // events of the drag are the move's own: none reaches the program.

    struct PointerMove {
        SdlWindow* Window = nullptr;
        int StartX = 0, StartY = 0;   // pointer on the screen at the start
        int WindowX = 0, WindowY = 0; // window position at the start
    };

    // The move starts from the press: motion queued behind it (or the whole
    // drag, release included, when the events came in one batch) moves the
    // window as it is taken, each event placing it by the pointer's way from
    // there, so none is lost or counted twice.
    void StartFollowing(SdlWindow* window)
    {
        m_Move.Window = window;
        m_Move.StartX = window->PressX();
        m_Move.StartY = window->PressY();
        SDL_GetWindowPosition(window->Sdl(), &m_Move.WindowX, &m_Move.WindowY);
        // The capture keeps the motion coming once the pointer leaves the window.
        SDL_CaptureMouse(SDL_TRUE);
    }

    // Takes the events of a drag in progress; false for every other event.
    bool Follow(const SDL_Event& e)
    {
        if (!m_Move.Window)
            return false;
        if (e.type != SDL_MOUSEMOTION && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP)
            return false;
        // The pointer as the server sees it now: motion events carry window
        // coordinates, and the window moves under them.
        int x = 0, y = 0;
        const bool down = QueryPointer(m_Move.Window->Sdl(), x, y);
        SDL_SetWindowPosition(m_Move.Window->Sdl(), m_Move.WindowX + x - m_Move.StartX,
                              m_Move.WindowY + y - m_Move.StartY);
        // SDL reports no move that it made itself: tell the form where it is,
        // so that screen positions of its controls (a popup menu's place) stay true.
        SDL_Event moved{};
        moved.type = SDL_WINDOWEVENT;
        moved.window.event = SDL_WINDOWEVENT_MOVED;
        moved.window.windowID = SDL_GetWindowID(m_Move.Window->Sdl());
        SDL_GetWindowPosition(m_Move.Window->Sdl(), &moved.window.data1, &moved.window.data2);
        SDL_PushEvent(&moved);
        // The release ends the move; a button found up ends it too, unless
        // its release is still queued: that one is the move's as well.
        const bool released =
            (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) || (!down && !ReleaseQueued());
        if (released) {
            m_Move.Window = nullptr;
            SDL_CaptureMouse(SDL_FALSE);
        }
        return true;
    }

    static bool ReleaseQueued()
    {
        SDL_Event queued[16];
        const int n = SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP);
        for (int i = 0; i < n; ++i)
            if (queued[i].button.button == SDL_BUTTON_LEFT)
                return true;
        return false;
    }

    // --- Translation of SDL's events ----------------------------------------------

    int Unscale(int screen) const { return UnscaleCoordinate(screen, m_Grid.Scale); }

    TNativeWindow* WindowOf(Uint32 id)
    {
        auto it = m_Windows.find(id);
        return it == m_Windows.end() ? nullptr : it->second;
    }

    // A button event's point in the window's screen pixels. SDL gives a
    // button the place of the last motion it saw, which is stale when the
    // window moved under a still pointer (a window manager's move ends where
    // the next press begins): the X event's own point, met just before as a
    // system event, is taken instead where there is one.
    TPoint ButtonPoint(const SDL_MouseButtonEvent& b)
    {
        auto* window = static_cast<SdlWindow*>(WindowOf(b.windowID));
        if (window)
            if (auto at = window->TakeButtonPoint(b.button, b.state == SDL_PRESSED))
                return *at;
        return {b.x, b.y};
    }

    void Translate(const SDL_Event& e)
    {
        using K = TNativeEvent::Kind;
        TNativeEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            // SDL's Wayland driver reports a lost compositor as a quit.
            if (!m_Windows.empty() && WaylandConnectionLost(static_cast<SdlWindow*>(m_Windows.begin()->second)->Sdl()))
                EndOnDisplayLost(OpenedDisplay().c_str());
            ev.Type = K::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (SdlWindow* grab = SdlWindow::PointerGrab())
                grab->Regrab();
            ev.Window = WindowOf(e.window.windowID);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                ev.Type = K::Close;
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ev.Type = K::Expose;
            else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                ev.Type = K::Moved;
                ev.X = m_Grid.ToToolkitX(e.window.data1);
                ev.Y = m_Grid.ToToolkitY(e.window.data2);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const TPoint at = ButtonPoint(e.button);
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            ev.Type = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            ev.Window = WindowOf(e.button.windowID);
            ev.X = Unscale(at.X);
            ev.Y = Unscale(at.Y);
            ev.Button = e.button.button == SDL_BUTTON_RIGHT    ? TMouseButton::mbRight
                        : e.button.button == SDL_BUTTON_MIDDLE ? TMouseButton::mbMiddle
                                                               : TMouseButton::mbLeft;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
                e.button.button != SDL_BUTTON_MIDDLE)
                ev.Type = K::None;
            // Our own count, by the Windows rule, not SDL's, which goes on
            // counting past two.
            if (ev.Type == K::MouseDown)
                ev.Clicks = m_Clicks.Press(ev.Window, ev.Button, ev.X, ev.Y, e.button.timestamp);
            if (ev.Type == K::MouseDown && ev.Button == TMouseButton::mbLeft && ev.Window) {
                int left = 0, top = 0;
                SDL_GetWindowPosition(static_cast<SdlWindow*>(ev.Window)->Sdl(), &left, &top);
                static_cast<SdlWindow*>(ev.Window)->Pressed(left + at.X, top + at.Y);
            }
            ev.Shift = ShiftOfModifiers(static_cast<Uint16>(SDL_GetModState()));
            break;
        }
        case SDL_MOUSEMOTION:
            ev.Type = K::MouseMove;
            ev.Window = WindowOf(e.motion.windowID);
            ev.X = Unscale(e.motion.x);
            ev.Y = Unscale(e.motion.y);
            ev.Shift = MouseShift();
            break;
        case SDL_MOUSEWHEEL: {
            ev.Type = K::MouseWheel;
            ev.Window = WindowOf(e.wheel.windowID);
            SDL_GetMouseState(&ev.X, &ev.Y);
            ev.X = Unscale(ev.X);
            ev.Y = Unscale(ev.Y);
            ev.WheelDelta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const TKeyTranslation key = TranslateKey(e.key.keysym.sym, e.key.keysym.mod);
            if (key.VirtualKey == 0)
                return;
            ev.Type = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            ev.Window = WindowOf(e.key.windowID);
            ev.Key = key.VirtualKey;
            ev.Repeat = e.key.repeat != 0;
            ev.Shift = key.Shift;
            Queue(ev);
            if (ev.Type == K::KeyDown && key.Char) {
                ev.Type = K::Char;
                ev.CodePoint = key.Char;
                Queue(ev);
            }
            return;
        }
        case SDL_SYSWMEVENT: {
            if (!e.syswm.msg)
                return;
            for (auto& [id, window] : m_Windows)
                static_cast<SdlWindow*>(window)->NoteButton(*e.syswm.msg);
            SdlWindow* grab = SdlWindow::PointerGrab();
            if (!grab || !grab->GrabbedEvent(*e.syswm.msg, ev))
                return;
            ev.Shift = MouseShift();
            break;
        }
        case SDL_TEXTINPUT:
            if (!ModifiersType(static_cast<std::uint16_t>(SDL_GetModState())))
                return;
            for (char32_t cp : TypedCharacters(e.text.text)) {
                TNativeEvent ch;
                ch.Type = K::Char;
                ch.Window = WindowOf(e.text.windowID);
                ch.CodePoint = cp;
                Queue(ch);
            }
            return;
        default:
            break;
        }
        if (ev.Type != K::None)
            Queue(ev);
    }

    int m_DensityScale = 1;
    TRect m_Monitor, m_WorkArea; // screen pixels
    ScreenGrid m_Grid;
    std::unique_ptr<SdlCursors> m_Cursors = std::make_unique<SdlCursors>();
    std::map<Uint32, TNativeWindow*> m_Windows;
    // Until then the wait pumps through SDL (see WaitEvent); a key sets it.
    static constexpr std::int64_t kTypingMs = 500;
    std::int64_t m_TypingUntilMs = 0;
    PointerMove m_Move;
    TClickSequence m_Clicks;
    TSdlAudio m_Audio;
};

} // namespace

std::unique_ptr<TBackend> CreateSdlBackend(std::string& error)
{
    // The desktop's display: X11 where DISPLAY names one, else Wayland.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11 && *x11) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // The window surface is the X server's shared-memory image: no OpenGL
        // renderer (whose software rasteriser would start a thread per core) is
        // made just to show a framebuffer. SDL's Wayland driver has no surface
        // of its own and shows one only through a renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (wayland && *wayland) {
        error = WaylandSeatMissing();
        if (!error.empty())
            return nullptr;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    } else {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers without windows (a console's framebuffer, an
    // off-screen target); the program needs a desktop's display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        error = std::string("no X11 or Wayland display (SDL chose ") + (driver ? driver : "nothing") + ")";
        SDL_Quit();
        return nullptr;
    }
    // A hang-up takes SIGTERM's road (SDL's quit); a lost X connection (and
    // a lost Wayland one, see Translate) ends the program after what its close
    // would have written.
    ForwardHangupToTerminate();
    OpenedDisplay() = DisplayAskedFor();
    // The X events come as system events too: a button's own point is
    // taken from them (see ButtonPoint), and a popup's root grab brings its
    // pointer events only that way.
    if (std::strcmp(driver, "x11") == 0) {
        OnConnectionLost(EndOnLostX11);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    // A Wayland client can neither place its window nor keep it above others.
    if (std::strcmp(driver, "wayland") == 0)
        std::fprintf(stderr, "quillmere: on Wayland the compositor decides the window's place and stacking\n");
    // The desktop's density as X11 programs read it: the Xft.dpi resource.
    const bool x11Driver = std::strcmp(driver, "x11") == 0;
    const int scale = x11Driver ? DisplayScaleForDpi(XftDpiFromResources(DisplayResources())) : 1;
    // The primary monitor: RandR's, which SDL lists only by output (a monitor
    // made by `xrandr --setmonitor` is not among its displays), else SDL's first.
    TRect monitor = x11Driver ? PrimaryMonitorOf(DisplayMonitors()) : TRect{};
    SDL_Rect r;
    if (monitor.IsEmpty() && SDL_GetDisplayBounds(0, &r) == 0)
        monitor = TRect::FromBounds(r.x, r.y, r.w, r.h);
    // Its work area: the desktop's (_NET_WORKAREA on X11) where it covers it.
    const SDL_Point middle{(monitor.Left + monitor.Right) / 2, (monitor.Top + monitor.Bottom) / 2};
    const int display = std::max(0, SDL_GetPointDisplayIndex(&middle));
    TRect workArea = monitor;
    if (SDL_GetDisplayUsableBounds(display, &r) == 0)
        if (const TRect usable = monitor.Intersect(TRect::FromBounds(r.x, r.y, r.w, r.h)); !usable.IsEmpty())
            workArea = usable;
    return std::make_unique<SdlBackend>(scale, monitor, workArea);
}
