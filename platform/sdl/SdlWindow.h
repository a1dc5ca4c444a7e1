#pragma once
// A top-level window on SDL: its window surface shows the form's framebuffer.
//
// On a dense screen every framebuffer pixel is a block of Scale x Scale
// screen pixels, and toolkit pixel (0, 0) is the primary monitor's corner
// (ScreenGrid). The window's bounds and the coordinates of its events are in
// framebuffer pixels, as the toolkit sees them; only this window and the
// backend deal in screen pixels.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/sdl/DisplayScale.h"
#include "platform/vcl/Backend.h"

// The system cursors, made on first use and freed with the backend, before SDL_Quit.
class SdlCursors {
public:
    SdlCursors() = default;
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;
    ~SdlCursors();
    SDL_Cursor* Get(TCursor cursor);

private:
    std::map<TCursor, SDL_Cursor*> m_Cursors;
};

class SdlWindow : public TNativeWindow {
public:
    SdlWindow(SDL_Window* window, SdlCursors& cursors, const ScreenGrid& grid)
        : m_Window(window), m_Cursors(cursors), m_Grid(grid), m_Scale(grid.Scale)
    {
    }
    ~SdlWindow() override;

    // Called as the window goes, so the backend forgets it.
    std::function<void()> OnGone;
    // Called by a system move without a window manager that moves windows:
    // the backend then moves the window with the pointer as its events come.
    std::function<void()> OnFollowPointer;
    // A popup's capture is a pointer grab of its own (see GrabPointer).
    bool PopupCapture = false;
    // The window it belongs to (a popup's or a modal box's owner); 0 for none.
    Uint32 OwnerId = 0;

    SDL_Window* Sdl() const { return m_Window; }
    // The screen point of the last press of the left button on the window,
    // where a system move starts: by the time the press is handled the
    // pointer may have gone on, with its motion still queued.
    void Pressed(int screenX, int screenY)
    {
        m_PressX = screenX;
        m_PressY = screenY;
    }
    int PressX() const { return m_PressX; }
    int PressY() const { return m_PressY; }
    // Keeps the point of an X button event on this window (a system event
    // that SDL queues before its own button event), and hands it to the
    // button event of that button and state that follows (see SdlBackend).
    void NoteButton(const SDL_SysWMmsg& message);
    std::optional<TPoint> TakeButtonPoint(int button, bool pressed);
    // The popup that holds the pointer grab, if one does.
    static SdlWindow* PointerGrab();

    void SetBounds(const TRect& r) override;
    TRect Bounds() const override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return m_Visible; }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_Window, title.c_str()); }
    void SetIcon(const TBitmap& icon, const std::vector<bool>& opaque) override;
    void Present(const TPixelBuffer& frame, const std::vector<TRect>& rects) override;
    void SetCursor(TCursor cursor) override;
    void SetCapture(bool on) override;
    void BeginSystemMove() override;
    void Raise() override { SDL_RaiseWindow(m_Window); }
    void SetModalOwner(TNativeWindow* owner) override;

    // SDL drops the grab when the pointer enters one of its windows; the
    // window event that follows gives the popup the pointer again.
    void Regrab();
    // A pointer event the grab brought from outside our windows, placed in
    // the popup's coordinates. False for any other system message.
    bool GrabbedEvent(const SDL_SysWMmsg& message, TNativeEvent& event);

private:
    bool GrabPointer(bool on);
    void ReturnFocusToOwner();

    SDL_Window* m_Window;
    SdlCursors& m_Cursors;
    ScreenGrid m_Grid;
    int m_Scale = 1;
    std::vector<std::uint32_t> m_Blocks; // a scaled rectangle on its way to a surface of another format
    bool m_PointerGrabbed = false;
    bool m_Visible = false;
    bool m_ModalBox = false;
    TRect m_Placed;
    int m_PressX = 0, m_PressY = 0;
    struct ButtonPoint {
        int Button = 0;
        bool Pressed = false;
        TPoint At;
    };
    std::optional<ButtonPoint> m_ButtonPoint;
};
