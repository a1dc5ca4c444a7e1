#pragma once
// A top-level window of the Win32 backend: a WS_POPUP window without
// decorations (a menu's or a tooltip's: an owned tool window that takes no
// activation), whose client area shows the form's framebuffer.
//
// On a dense screen every framebuffer pixel is a block of Scale x Scale
// screen pixels; bounds and event coordinates are in framebuffer pixels, as
// the toolkit sees them.
#include <cstdint>
#include <vector>

#include "platform/vcl/Backend.h"
#include "platform/vcl/Display.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinSystem.h"

// Where a window's events go: the backend's queue.
class WinEventSink {
public:
    virtual ~WinEventSink() = default;
    virtual void Push(const TNativeEvent& event) = 0;
    // While the system's message box shows, input of the other windows is dropped.
    virtual bool InputHeld() const = 0;
    // The system's move loop for a window begins or ends (WM_ENTERSIZEMOVE,
    // WM_EXITSIZEMOVE): our timers go on meanwhile.
    virtual void MoveLoop(bool running) = 0;
    // The session ends (WM_ENDSESSION, a log-off or shutdown): the system may
    // end the process once the message is answered, without a close.
    virtual void SessionEnds() = 0;
};

class WinWindow final : public TNativeWindow {
public:
    // `scale` until the window's monitor gives its own, which goes no higher than maxScale.
    WinWindow(const TWindowParams& params, WinEventSink& sink, int scale, int maxScale);
    ~WinWindow() override;
    WinWindow(const WinWindow&) = delete;
    WinWindow& operator=(const WinWindow&) = delete;

    HWND Hwnd() const { return m_Hwnd; }
    int Scale() const { return m_Scale; }

    void SetBounds(const TRect& r) override;
    TRect Bounds() const override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return m_Visible; }
    void SetTitle(const std::string& title) override;
    void SetIcon(const TBitmap& icon, const std::vector<bool>& opaque) override;
    void Present(const TPixelBuffer& frame, const std::vector<TRect>& rects) override;
    void SetCursor(TCursor cursor) override;
    void SetCapture(bool on) override;
    void BeginSystemMove() override;
    void Raise() override;
    void SetModalOwner(TNativeWindow* owner) override;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Emit(TNativeEvent event);
    void EmitInput(TNativeEvent event);
    void Paint();
    // Shows the framebuffer rectangle r (clipped to what is held) on dc.
    void Blit(HDC dc, const TRect& r);
    TShiftState KeyShift() const;

    WinEventSink& m_Sink;
    HWND m_Hwnd = nullptr;
    DWORD m_Style = 0, m_ExStyle = 0;
    int m_Scale = 1;
    int m_MaxScale = 1;
    bool m_NoActivate = false;
    bool m_Visible = false;
    bool m_Moving = false; // inside the system's move loop
    TRect m_Placed;
    // The frame last presented: WM_PAINT is answered from it (scale 1), or
    // from its blocks (a dense screen).
    const TPixelBuffer* m_Frame = nullptr;
    TBlockFrame m_Blocks;
    HCURSOR m_Cursor = nullptr;
    HICON m_Icon = nullptr;
    WinInput::Utf16Decoder m_Chars;
    WinInput::WheelAccumulator m_Wheel;
};
