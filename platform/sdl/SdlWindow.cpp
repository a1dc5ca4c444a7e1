#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/DisplayScale.h"
#include "platform/sdl/X11Support.h"
#include "platform/vcl/FirstFrame.h"
#include "platform/vcl/Graphics.h"

namespace {
SdlWindow* g_PointerGrab = nullptr;
} // namespace

SdlCursors::~SdlCursors()
{
    for (auto& [cursor, c] : m_Cursors)
        if (c)
            SDL_FreeCursor(c);
}

SDL_Cursor* SdlCursors::Get(TCursor cursor)
{
    SDL_Cursor*& c = m_Cursors[cursor];
    if (!c) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        if (cursor == TCursor::crHandPoint) id = SDL_SYSTEM_CURSOR_HAND;
        else if (cursor == TCursor::crIBeam) id = SDL_SYSTEM_CURSOR_IBEAM;
        else if (cursor == TCursor::crSizeAll) id = SDL_SYSTEM_CURSOR_SIZEALL;
        c = SDL_CreateSystemCursor(id);
    }
    return c;
}

SdlWindow* SdlWindow::PointerGrab() { return g_PointerGrab; }

SdlWindow::~SdlWindow()
{
    if (m_PointerGrabbed)
        GrabPointer(false);
    ReturnFocusToOwner();
    if (OnGone)
        OnGone();
    SDL_DestroyWindow(m_Window);
}

void SdlWindow::SetBounds(const TRect& r)
{
    m_Placed = r;
    const TRect screen = m_Grid.ToScreen(r);
    // On a scaled screen a window the window manager placed between two
    // framebuffer pixels stays where it is unless the toolkit asks for
    // another place.
    int x, y, w, h;
    SDL_GetWindowPosition(m_Window, &x, &y);
    if (m_Scale == 1 || m_Grid.ToToolkitX(x) != r.Left || m_Grid.ToToolkitY(y) != r.Top)
        SDL_SetWindowPosition(m_Window, screen.Left, screen.Top);
    SDL_GetWindowSize(m_Window, &w, &h);
    if (w != screen.Width() || h != screen.Height())
        SDL_SetWindowSize(m_Window, screen.Width(), screen.Height());
}

TRect SdlWindow::Bounds() const
{
    int x, y, w, h;
    SDL_GetWindowPosition(m_Window, &x, &y);
    SDL_GetWindowSize(m_Window, &w, &h);
    return TRect::FromBounds(m_Grid.ToToolkitX(x), m_Grid.ToToolkitY(y), w / m_Scale, h / m_Scale);
}

void SdlWindow::Show()
{
    // The window manager reads a box's hints when the window maps, and forgets
    // its state when it is withdrawn: they are set before each map.
    if (m_ModalBox && !m_Visible)
        SetModalDialog(m_Window, SDL_GetWindowFromID(OwnerId));
    SDL_ShowWindow(m_Window);
    // A window moved while hidden is mapped where it was created; place it
    // again now that it is shown.
    if (!m_Placed.IsEmpty()) {
        const TRect screen = m_Grid.ToScreen(m_Placed);
        SDL_SetWindowPosition(m_Window, screen.Left, screen.Top);
    }
    // A box asks for the focus: its keys are the only way out of it.
    if (m_ModalBox && !m_Visible)
        SDL_RaiseWindow(m_Window);
    m_Visible = true;
}

void SdlWindow::Hide()
{
    ReturnFocusToOwner();
    SDL_HideWindow(m_Window);
    m_Visible = false;
}

void SdlWindow::SetModalOwner(TNativeWindow* owner)
{
    auto* window = dynamic_cast<SdlWindow*>(owner);
    OwnerId = window ? SDL_GetWindowID(window->Sdl()) : 0;
    m_ModalBox = true;
}

// Without a window manager SDL gives every window it shows the keyboard
// focus, a popup too, and nothing gives it back when the window goes: the
// owner of a popup or of a box takes it.
void SdlWindow::ReturnFocusToOwner()
{
    if (!PopupCapture && !m_ModalBox)
        return;
    if (SDL_Window* owner = SDL_GetWindowFromID(OwnerId); owner && SDL_GetKeyboardFocus() == m_Window)
        SDL_SetWindowInputFocus(owner);
}

void SdlWindow::SetIcon(const TBitmap& icon, const std::vector<bool>& opaque)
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

void SdlWindow::Present(const TPixelBuffer& frame, const std::vector<TRect>& rects)
{
    SDL_Surface* surface = SDL_GetWindowSurface(m_Window);
    if (!surface)
        return;
    std::vector<SDL_Rect> update;
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    const int s = m_Scale;
    const TRect shown{0, 0, std::min(frame.Width(), surface->w / s), std::min(frame.Height(), surface->h / s)};
    SDL_LockSurface(surface);
    for (const TRect& r0 : rects) {
        TRect r = r0.Intersect(shown);
        if (r.IsEmpty())
            continue;
        const TRect screen = ScaleRect(r, s);
        update.push_back({screen.Left, screen.Top, screen.Width(), screen.Height()});
        if (s > 1) {
            // Each pixel a block of s x s: into the surface when it holds our
            // pixel format, else through a buffer that is then converted.
            if (direct) {
                BlockScale(frame.Row(0), frame.Width(), static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4,
                           r, s);
            } else {
                m_Blocks.resize(static_cast<size_t>(screen.Width()) * static_cast<size_t>(screen.Height()));
                BlockScale(frame.Row(r.Top) + r.Left, frame.Width(), m_Blocks.data(), screen.Width(),
                           r.Offset(-r.Left, -r.Top), s);
                SDL_ConvertPixels(screen.Width(), screen.Height(), SDL_PIXELFORMAT_RGB888, m_Blocks.data(),
                                  screen.Width() * 4, surface->format->format,
                                  static_cast<Uint8*>(surface->pixels) + screen.Top * surface->pitch +
                                      screen.Left * surface->format->BytesPerPixel,
                                  surface->pitch);
            }
            continue;
        }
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
    }
    SDL_UnlockSurface(surface);
    if (!update.empty()) {
        SDL_UpdateWindowSurfaceRects(m_Window, update.data(), static_cast<int>(update.size()));
        if (m_Visible && ReportFirstFrame()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
}

void SdlWindow::SetCursor(TCursor cursor)
{
    if (SDL_Cursor* c = m_Cursors.Get(cursor))
        SDL_SetCursor(c);
}

void SdlWindow::SetCapture(bool on)
{
    if (PopupCapture && GrabPointer(on))
        return;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::BeginSystemMove()
{
    SDL_CaptureMouse(SDL_FALSE);
    // A drag already released (its motion and release still queued) is ours
    // to finish: a window manager asked now would wait for a release that has gone.
    int x = 0, y = 0;
    if (QueryPointer(m_Window, x, y) && AskWindowManagerToMove(m_Window, m_PressX, m_PressY))
        return;
    if (OnFollowPointer)
        OnFollowPointer();
}

void SdlWindow::NoteButton(const SDL_SysWMmsg& message)
{
    int button = 0, x = 0, y = 0;
    bool pressed = false;
    if (X11ButtonEvent(message, m_Window, button, pressed, x, y))
        m_ButtonPoint = ButtonPoint{button, pressed, {x, y}};
}

std::optional<TPoint> SdlWindow::TakeButtonPoint(int button, bool pressed)
{
    std::optional<ButtonPoint> noted;
    noted.swap(m_ButtonPoint);
    if (noted && noted->Button == button && noted->Pressed == pressed)
        return noted->At;
    return std::nullopt;
}

void SdlWindow::Regrab()
{
    if (m_PointerGrabbed) {
        m_PointerGrabbed = false;
        GrabPointer(true);
    }
}

bool SdlWindow::GrabbedEvent(const SDL_SysWMmsg& message, TNativeEvent& ev)
{
    if (!RootPointerEvent(message, ev))
        return false;
    int left = 0, top = 0;
    SDL_GetWindowPosition(m_Window, &left, &top);
    ev.Window = this;
    ev.X = UnscaleCoordinate(ev.X - left, m_Scale);
    ev.Y = UnscaleCoordinate(ev.Y - top, m_Scale);
    return true;
}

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
bool SdlWindow::GrabPointer(bool on)
{
    if (on == m_PointerGrabbed)
        return on;
    if (on) {
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        m_PointerGrabbed = GrabRootPointer(m_Window);
    } else {
        UngrabPointer(m_Window);
        m_PointerGrabbed = false;
    }
    if (m_PointerGrabbed)
        g_PointerGrab = this;
    else if (g_PointerGrab == this)
        g_PointerGrab = nullptr;
    if (!m_PointerGrabbed)
        SDL_ResetHint(SDL_HINT_MOUSE_AUTO_CAPTURE);
    return m_PointerGrabbed || !on;
}
