#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// Xlib's macro would clash with our event kinds.
constexpr unsigned long kXNone = None;
#undef None
#undef Expose

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

// --- Keys ----------------------------------------------------------------------

// SDL key to Windows virtual-key code; 0 for keys the program has no use for.
std::uint16_t VirtualKey(const SDL_Keysym& k)
{
    SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z)
        return static_cast<std::uint16_t>('A' + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9)
        return static_cast<std::uint16_t>('0' + (c - SDLK_0));
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return static_cast<std::uint16_t>(0x70 + (c - SDLK_F1));
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9)
        return static_cast<std::uint16_t>(0x61 + (c - SDLK_KP_1));
    switch (c) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 0x60;
    default: return 0;
    }
}

TShiftState ShiftOf(Uint16 mod)
{
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    if (mod & KMOD_ALT) s |= ssAlt;
    return s;
}

TShiftState MouseShift()
{
    Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    TShiftState s = ShiftOf(static_cast<Uint16>(SDL_GetModState()));
    if (b & SDL_BUTTON_LMASK) s |= ssLeft;
    if (b & SDL_BUTTON_RMASK) s |= ssRight;
    if (b & SDL_BUTTON_MMASK) s |= ssMiddle;
    return s;
}

// Decodes UTF-8 into code points; broken bytes are skipped.
std::vector<char32_t> CodePoints(const char* s)
{
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        char32_t cp;
        int n;
        if (*p < 0x80) { cp = *p; n = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; n = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; n = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; n = 3; }
        else { ++p; continue; }
        ++p;
        bool ok = true;
        for (int i = 0; i < n; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (ok)
            out.push_back(cp);
    }
    return out;
}

// --- Windows -------------------------------------------------------------------

// Asks the window manager for no decorations (Motif hints: flags 2, decorations 0),
// before the window is mapped.
void SetNoDecorations(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    long value[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(value), 5);
    XFlush(display);
}

class SdlWindow;
// The popup that holds the pointer grab, if one does.
SdlWindow* g_PointerGrab = nullptr;

// For start-up measurement: with QUILLMERE_FIRST_FRAME set in the environment,
// the first frame presented in a shown window prints the wall clock
// ("first frame <ns since the epoch>") and asks the program to quit.
void ReportFirstFrame()
{
    static bool reported = false;
    if (reported || !std::getenv("QUILLMERE_FIRST_FRAME"))
        return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

class SdlWindow : public TNativeWindow {
public:
    explicit SdlWindow(SDL_Window* w) : m_Window(w) {}
    ~SdlWindow() override
    {
        if (m_PointerGrabbed)
            GrabPointer(false);
        if (OnGone)
            OnGone();
        SDL_DestroyWindow(m_Window);
    }
    std::function<void()> OnGone;
    // A popup's capture is a pointer grab of its own (see GrabPointer).
    bool PopupCapture = false;
    Uint32 OwnerId = 0;

    SDL_Window* Sdl() const { return m_Window; }

    void SetBounds(const TRect& r) override
    {
        m_Placed = r;
        SDL_SetWindowPosition(m_Window, r.Left, r.Top);
        int w, h;
        SDL_GetWindowSize(m_Window, &w, &h);
        if (w != r.Width() || h != r.Height())
            SDL_SetWindowSize(m_Window, r.Width(), r.Height());
    }
    TRect Bounds() const override
    {
        int x, y, w, h;
        SDL_GetWindowPosition(m_Window, &x, &y);
        SDL_GetWindowSize(m_Window, &w, &h);
        return TRect::FromBounds(x, y, w, h);
    }
    void Show() override
    {
        SDL_ShowWindow(m_Window);
        // A window moved while hidden is mapped where it was created; place it
        // again now that it is shown.
        if (!m_Placed.IsEmpty())
            SDL_SetWindowPosition(m_Window, m_Placed.Left, m_Placed.Top);
        m_Visible = true;
    }
    void Hide() override
    {
        // Without a window manager SDL gives every window it shows the
        // keyboard focus, a popup too; the owner takes it back.
        if (SDL_Window* owner = PopupCapture ? SDL_GetWindowFromID(OwnerId) : nullptr;
            owner && SDL_GetKeyboardFocus() == m_Window)
            SDL_SetWindowInputFocus(owner);
        SDL_HideWindow(m_Window);
        m_Visible = false;
    }
    bool Visible() const override { return m_Visible; }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_Window, title.c_str()); }

    void SetIcon(const TBitmap& icon, const std::vector<bool>& opaque) override
    {
        if (icon.Empty())
            return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return;
        for (int y = 0; y < icon.Height(); ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < icon.Width(); ++x) {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(icon.Width()) + static_cast<size_t>(x);
                bool on = i >= opaque.size() || opaque[i];
                row[x] = (on ? 0xFF000000u : 0u) | (icon.Pixels().Pixel(x, y) & 0xFFFFFFu);
            }
        }
        SDL_SetWindowIcon(m_Window, s);
        SDL_FreeSurface(s);
    }

    void Present(const TPixelBuffer& frame, const std::vector<TRect>& rects) override
    {
        SDL_Surface* surface = SDL_GetWindowSurface(m_Window);
        if (!surface)
            return;
        std::vector<SDL_Rect> update;
        const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface->format->format == SDL_PIXELFORMAT_ARGB8888;
        SDL_LockSurface(surface);
        for (const TRect& r0 : rects) {
            TRect r = r0.Intersect({0, 0, std::min(frame.Width(), surface->w), std::min(frame.Height(), surface->h)});
            if (r.IsEmpty())
                continue;
            auto* dst = static_cast<Uint8*>(surface->pixels) + r.Top * surface->pitch;
            if (direct && r.Width() == frame.Width() && surface->pitch == frame.Width() * 4) {
                // Whole rows lie end to end in both: one copy.
                std::memcpy(dst, frame.Row(r.Top), static_cast<size_t>(surface->pitch) * static_cast<size_t>(r.Height()));
            } else if (direct) {
                for (int y = r.Top; y < r.Bottom; ++y, dst += surface->pitch)
                    std::memcpy(reinterpret_cast<Uint32*>(dst) + r.Left, frame.Row(y) + r.Left,
                                static_cast<size_t>(r.Width()) * 4);
            } else {
                SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, frame.Row(r.Top) + r.Left,
                                  frame.Width() * 4, surface->format->format,
                                  dst + r.Left * surface->format->BytesPerPixel, surface->pitch);
            }
            update.push_back({r.Left, r.Top, r.Width(), r.Height()});
        }
        SDL_UnlockSurface(surface);
        if (!update.empty()) {
            SDL_UpdateWindowSurfaceRects(m_Window, update.data(), static_cast<int>(update.size()));
            if (m_Visible)
                ReportFirstFrame();
        }
    }

    void SetCursor(TCursor cursor) override
    {
        static std::map<TCursor, SDL_Cursor*> cursors;
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        if (cursor == TCursor::crHandPoint) id = SDL_SYSTEM_CURSOR_HAND;
        else if (cursor == TCursor::crIBeam) id = SDL_SYSTEM_CURSOR_IBEAM;
        else if (cursor == TCursor::crSizeAll) id = SDL_SYSTEM_CURSOR_SIZEALL;
        SDL_Cursor*& c = cursors[cursor];
        if (!c)
            c = SDL_CreateSystemCursor(id);
        if (c)
            SDL_SetCursor(c);
    }

    void SetCapture(bool on) override
    {
        if (PopupCapture && GrabPointer(on))
            return;
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }

    void BeginSystemMove() override
    {
        SDL_CaptureMouse(SDL_FALSE);
        if (AskWindowManagerToMove())
            return;
        FollowPointer();
    }

    void Raise() override { SDL_RaiseWindow(m_Window); }

    // SDL drops the grab when the pointer enters one of its windows; the
    // window event that follows gives the popup the pointer again.
    void Regrab()
    {
        if (m_PointerGrabbed) {
            m_PointerGrabbed = false;
            GrabPointer(true);
        }
    }

    // A pointer event the grab brought from outside our windows (SDL passes
    // it on as a system event): a press, release or move of the popup, placed
    // in its coordinates. False for any other event.
    bool GrabbedEvent(const SDL_SysWMmsg& msg, TNativeEvent& ev) const
    {
        if (msg.subsystem != SDL_SYSWM_X11)
            return false;
        const XEvent& x = msg.msg.x11.event;
        if (x.type != ButtonPress && x.type != ButtonRelease && x.type != MotionNotify)
            return false;
        if (x.xany.window != DefaultRootWindow(x.xany.display))
            return false;
        int left = 0, top = 0;
        SDL_GetWindowPosition(m_Window, &left, &top);
        ev.Window = const_cast<SdlWindow*>(this);
        if (x.type == MotionNotify) {
            ev.Type = TNativeEvent::Kind::MouseMove;
            ev.X = x.xmotion.x_root - left;
            ev.Y = x.xmotion.y_root - top;
            return true;
        }
        // Buttons 4 to 7 are the wheel's notches.
        if (x.xbutton.button < Button1 || x.xbutton.button > Button3)
            return false;
        ev.Type = x.type == ButtonPress ? TNativeEvent::Kind::MouseDown : TNativeEvent::Kind::MouseUp;
        ev.Button = x.xbutton.button == Button1 ? TMouseButton::mbLeft
                    : x.xbutton.button == Button3 ? TMouseButton::mbRight
                                                  : TMouseButton::mbMiddle;
        ev.X = x.xbutton.x_root - left;
        ev.Y = x.xbutton.y_root - top;
        return true;
    }

private:
    // SDL captures the mouse for the window with the keyboard focus, which an
    // override-redirect popup does not get from the window manager, and SDL
    // drops any pointer grab whenever the pointer enters one of its windows,
    // the grab window included. The popup grabs the pointer on the root window
    // instead, with owner events: over our own windows the events go to those
    // windows as usual; anywhere else they come on the root window, which SDL
    // knows nothing of and hands on only as system events (see GrabbedEvent),
    // so a press outside the application reaches the menu and no other
    // program. SDL's capture while a button is held would take the grab over
    // and drop it at the release, so it is off while the grab lasts. False
    // when the display is not X11 or the grab failed: SDL's capture then stands in.
    bool GrabPointer(bool on)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11)
            return false;
        Display* display = info.info.x11.display;
        if (on == m_PointerGrabbed)
            return on;
        if (on) {
            SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
            XSync(display, False);
            const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
            m_PointerGrabbed = XGrabPointer(display, DefaultRootWindow(display), True, mask, GrabModeAsync,
                                            GrabModeAsync, kXNone, kXNone, CurrentTime) == GrabSuccess;
        } else {
            XUngrabPointer(display, CurrentTime);
            m_PointerGrabbed = false;
        }
        if (m_PointerGrabbed)
            g_PointerGrab = this;
        else if (g_PointerGrab == this)
            g_PointerGrab = nullptr;
        SDL_EventState(SDL_SYSWMEVENT, g_PointerGrab ? SDL_ENABLE : SDL_DISABLE);
        if (!m_PointerGrabbed)
            SDL_ResetHint(SDL_HINT_MOUSE_AUTO_CAPTURE);
        XFlush(display);
        return m_PointerGrabbed || !on;
    }

    // EWMH interactive move: a _NET_WM_MOVERESIZE message to the root window,
    // after every grab is released. False when the window manager lacks it.
    bool AskWindowManagerToMove()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11)
            return false;
        Display* display = info.info.x11.display;
        ::Window window = info.info.x11.window;
        ::Window root = DefaultRootWindow(display);
        Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
        Atom moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", True);
        if (supported == kXNone || moveResize == kXNone)
            return false;
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                               &data) == Success && data) {
            auto* atoms = reinterpret_cast<Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                found = found || atoms[i] == moveResize;
            XFree(data);
        }
        if (!found)
            return false;
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        XUngrabPointer(display, CurrentTime);
        // The window manager takes the pointer now and the real release goes
        // to it; without a release of its own SDL would keep the button down
        // and drop the next press.
        XEvent up;
        std::memset(&up, 0, sizeof up);
        up.xbutton.type = ButtonRelease;
        up.xbutton.display = display;
        up.xbutton.window = window;
        up.xbutton.root = root;
        up.xbutton.time = CurrentTime;
        up.xbutton.button = Button1;
        up.xbutton.state = Button1Mask;
        up.xbutton.same_screen = True;
        up.xbutton.x_root = x;
        up.xbutton.y_root = y;
        {
            int wx = 0, wy = 0;
            SDL_GetWindowPosition(m_Window, &wx, &wy);
            up.xbutton.x = x - wx;
            up.xbutton.y = y - wy;
        }
        XSendEvent(display, window, False, ButtonReleaseMask, &up);
        XEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = moveResize;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = x;
        ev.xclient.data.l[1] = y;
        ev.xclient.data.l[2] = 8; // move
        ev.xclient.data.l[3] = 1; // left button
        ev.xclient.data.l[4] = 1; // a normal application
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        XFlush(display);
        return true;
    }

    // Without a window manager that moves windows, the window follows the
    // pointer until the left button is up.
    void FollowPointer()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11)
            return;
        Display* display = info.info.x11.display;
        ::Window root = DefaultRootWindow(display);
        // The pointer as the server sees it now: SDL's own record lags while
        // no events are read.
        auto query = [&](int& x, int& y, unsigned& mask) {
            ::Window r, child;
            int wx, wy;
            return XQueryPointer(display, root, &r, &child, &x, &y, &wx, &wy, &mask) != 0;
        };
        int startX, startY, winX, winY;
        unsigned mask;
        if (!query(startX, startY, mask))
            return;
        SDL_GetWindowPosition(m_Window, &winX, &winY);
        for (;;) {
            int x, y;
            if (!query(x, y, mask) || !(mask & Button1Mask))
                break;
            SDL_SetWindowPosition(m_Window, winX + x - startX, winY + y - startY);
            SDL_Delay(10);
        }
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEBUTTONUP);
    }

    SDL_Window* m_Window;
    bool m_PointerGrabbed = false;
    bool m_Visible = false;
    TRect m_Placed;
};

// --- The backend ---------------------------------------------------------------

class SdlBackend : public TBackend {
public:
    ~SdlBackend() override
    {
        if (m_Audio)
            SDL_CloseAudioDevice(m_Audio);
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
        SDL_Window* w = SDL_CreateWindow(p.Title.c_str(), p.Bounds.Left, p.Bounds.Top, std::max(1, p.Bounds.Width()),
                                         std::max(1, p.Bounds.Height()), flags);
        if (!w)
            throw std::runtime_error(std::string("Cannot create a window: ") + SDL_GetError());
        if (p.Borderless)
            SetNoDecorations(w);
        auto window = std::make_unique<SdlWindow>(w);
        window->PopupCapture = p.Popup && p.Borderless;
        if (auto* owner = dynamic_cast<SdlWindow*>(p.Owner))
            window->OwnerId = SDL_GetWindowID(owner->Sdl());
        Uint32 id = SDL_GetWindowID(w);
        m_Windows[id] = window.get();
        window->OnGone = [this, id] { m_Windows.erase(id); };
        return window;
    }

    bool WaitEvent(TNativeEvent& event, std::int64_t deadlineMs) override
    {
        for (;;) {
            if (!m_Pending.empty()) {
                event = m_Pending.front();
                m_Pending.pop_front();
                return true;
            }
            SDL_Event e;
            int got;
            if (deadlineMs < 0) {
                got = SDL_WaitEvent(&e);
            } else {
                std::int64_t wait = deadlineMs - NowMs();
                got = wait <= 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
            }
            if (!got)
                return false;
            Translate(e);
        }
    }

    void PostQuit() override
    {
        SDL_Event e;
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    }

    std::int64_t NowMs() override { return static_cast<std::int64_t>(SDL_GetTicks64()); }

    TSize ScreenSize() override
    {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(0, &r) != 0)
            return {0, 0};
        return {r.w, r.h};
    }

    TPoint CursorPos() override
    {
        int x, y;
        SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }

    void PlayWave(const std::uint8_t* data, std::size_t size) override
    {
        if (!m_AudioTried) {
            m_AudioTried = true;
            m_AudioOk = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        }
        if (!m_AudioOk || size > 0x7FFFFFFF)
            return;
        SDL_AudioSpec spec;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length))
            return;
        if (!m_Audio || spec.freq != m_Spec.freq || spec.format != m_Spec.format || spec.channels != m_Spec.channels) {
            if (m_Audio)
                SDL_CloseAudioDevice(m_Audio);
            m_Spec = spec;
            m_Audio = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
        }
        if (m_Audio) {
            // A new sound stops the one playing.
            SDL_ClearQueuedAudio(m_Audio);
            SDL_QueueAudio(m_Audio, samples, length);
            SDL_PauseAudioDevice(m_Audio, 0);
        }
        SDL_FreeWAV(samples);
    }

    void StopSound() override
    {
        if (m_Audio)
            SDL_ClearQueuedAudio(m_Audio);
    }

    bool Interactive() const override { return true; }

private:
    TNativeWindow* WindowOf(Uint32 id)
    {
        auto it = m_Windows.find(id);
        return it == m_Windows.end() ? nullptr : it->second;
    }

    void Translate(const SDL_Event& e)
    {
        using K = TNativeEvent::Kind;
        TNativeEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.Type = K::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (g_PointerGrab)
                g_PointerGrab->Regrab();
            ev.Window = WindowOf(e.window.windowID);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                ev.Type = K::Close;
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ev.Type = K::Expose;
            else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                ev.Type = K::Moved;
                ev.X = e.window.data1;
                ev.Y = e.window.data2;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            ev.Type = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            ev.Window = WindowOf(e.button.windowID);
            ev.X = e.button.x;
            ev.Y = e.button.y;
            ev.Clicks = e.button.clicks;
            ev.Button = e.button.button == SDL_BUTTON_RIGHT    ? TMouseButton::mbRight
                        : e.button.button == SDL_BUTTON_MIDDLE ? TMouseButton::mbMiddle
                                                               : TMouseButton::mbLeft;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
                e.button.button != SDL_BUTTON_MIDDLE)
                ev.Type = K::None;
            ev.Shift = ShiftOf(static_cast<Uint16>(SDL_GetModState()));
            break;
        case SDL_MOUSEMOTION:
            ev.Type = K::MouseMove;
            ev.Window = WindowOf(e.motion.windowID);
            ev.X = e.motion.x;
            ev.Y = e.motion.y;
            ev.Shift = MouseShift();
            break;
        case SDL_MOUSEWHEEL: {
            ev.Type = K::MouseWheel;
            ev.Window = WindowOf(e.wheel.windowID);
            SDL_GetMouseState(&ev.X, &ev.Y);
            ev.WheelDelta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            ev.Type = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            ev.Window = WindowOf(e.key.windowID);
            ev.Key = VirtualKey(e.key.keysym);
            ev.Repeat = e.key.repeat != 0;
            ev.Shift = ShiftOf(e.key.keysym.mod);
            if (ev.Key == 0)
                ev.Type = K::None;
            if (ev.Type == K::KeyDown) {
                m_Pending.push_back(ev);
                // Keys that type a control character, as Windows reports them.
                TNativeEvent ch = ev;
                ch.Type = K::Char;
                SDL_Keycode c = e.key.keysym.sym;
                if (c == SDLK_RETURN || c == SDLK_KP_ENTER) ch.CodePoint = 13;
                else if (c == SDLK_BACKSPACE) ch.CodePoint = 8;
                else if (c == SDLK_ESCAPE) ch.CodePoint = 27;
                else if (c == SDLK_TAB) ch.CodePoint = 9;
                else if ((ev.Shift & ssCtrl) && !(ev.Shift & ssAlt) && c >= SDLK_a && c <= SDLK_z)
                    ch.CodePoint = static_cast<char32_t>(1 + (c - SDLK_a));
                if (ch.CodePoint)
                    m_Pending.push_back(ch);
                return;
            }
            break;
        }
        case SDL_SYSWMEVENT:
            if (!g_PointerGrab || !e.syswm.msg || !g_PointerGrab->GrabbedEvent(*e.syswm.msg, ev))
                return;
            ev.Shift = MouseShift();
            break;
        case SDL_TEXTINPUT:
            for (char32_t cp : CodePoints(e.text.text)) {
                TNativeEvent ch;
                ch.Type = K::Char;
                ch.Window = WindowOf(e.text.windowID);
                ch.CodePoint = cp;
                m_Pending.push_back(ch);
            }
            return;
        default:
            break;
        }
        if (ev.Type != K::None)
            m_Pending.push_back(ev);
    }

    std::map<Uint32, TNativeWindow*> m_Windows;
    std::deque<TNativeEvent> m_Pending;
    bool m_AudioTried = false;
    bool m_AudioOk = false;
    SDL_AudioDeviceID m_Audio = 0;
    SDL_AudioSpec m_Spec{};
};

} // namespace

std::unique_ptr<TBackend> CreateSdlBackend(std::string& error)
{
    // The desktop's display: X11 where DISPLAY names one, else Wayland.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11 && *x11)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (wayland && *wayland)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    else {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window surface is the X server's shared-memory image: no OpenGL
    // renderer (whose software rasteriser would start a thread per core) is
    // made just to show a framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    return std::make_unique<SdlBackend>();
}
