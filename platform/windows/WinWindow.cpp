/*
 * Runs one top-level Win32 window: its messages become events for the sink, and frames go to its
 * client area. Procedure finds the object through GWLP_USERDATA and passes the message to Handle,
 * which divides coordinates by m_Scale and emits the event. Present remembers the frame and draws
 * the changed rectangles; WM_PAINT later draws from the same pixels through Blit. Callers speak in
 * framebuffer pixels, and m_Scale is applied at this border, so a change of scale has to renew
 * both the window's size and the enlarged pixels.
 */
#include "platform/windows/WinWindow.h"

#include <algorithm>
#include <stdexcept>

#include "platform/vcl/FirstFrame.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillmereWindow";
#ifndef WM_DPICHANGED
// The system's headers define this message only when they target a Windows version that has it.
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

void RegisterWindowClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // The system counts double clicks by its own rule and time.
    wc.style = CS_DBLCLKS;
    // Each window takes its own procedure once it is made (WinWindow::Procedure).
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    // No background brush and no class cursor: the frame covers the client
    // area, and WM_SETCURSOR sets the form's cursor.
    if (!::RegisterClassExW(&wc))
        throw std::runtime_error("Cannot register the window class");
    // Set after success only: a failed registration throws, and the next window tries again.
    registered = true;
}

// Screen rectangle of the window whose client area is `client`.
RECT OuterRect(const TRect& client, DWORD style, DWORD exStyle)
{
    // Goes in as the client area and comes back grown by the frame and caption of these styles;
    // FALSE stands for no menu bar.
    RECT rc{client.Left, client.Top, client.Right, client.Bottom};
    ::AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    return rc;
}

// One rectangle of rows of 32-bit pixels (0x00RRGGBB, which is a BI_RGB DIB's
// blue, green, red, unused) onto the device. The DIB handed over is exactly
// the rectangle's rows, so its top-down and bottom-up readings agree.
void ShowRows(HDC dc, const std::uint32_t* pixels, int stride, const TRect& r)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // A full row is the width, so r.Left serves as the source x; the negative height puts the top
    // row first. For r = {10, 20, 30, 25} and a stride of 640, the height is -5 and the pointer
    // skips 20 * 640 = 12800 pixels.
    bi.bmiHeader.biWidth = stride;
    bi.bmiHeader.biHeight = -r.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, r.Left, r.Top, static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.Left, 0, 0,
                        static_cast<UINT>(r.Height()), pixels + static_cast<std::ptrdiff_t>(r.Top) * stride, &bi,
                        DIB_RGB_COLORS);
}

} // namespace

WinWindow::WinWindow(const TWindowParams& p, WinEventSink& sink, int scale, int maxScale)
    : m_Sink(sink), m_Scale(scale), m_MaxScale(maxScale)
{
    RegisterWindowClass();
    auto* owner = dynamic_cast<WinWindow*>(p.Owner);
    m_NoActivate = p.Popup && p.Borderless;
    m_Style = WS_POPUP | WS_CLIPCHILDREN;
    if (!p.Borderless)
        m_Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // A popup is an owned tool window: above its owner, off the task bar.
    // A menu or a tooltip takes no activation from its owner.
    if (p.Popup)
        m_ExStyle |= WS_EX_TOOLWINDOW;
    else
        m_ExStyle |= WS_EX_APPWINDOW;
    if (m_NoActivate)
        m_ExStyle |= WS_EX_NOACTIVATE;
    // A popup takes over the topmost state its owner has at this moment, read from the live
    // window.
    if (p.StayOnTop || (p.Popup && owner && (::GetWindowLongW(owner->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST)))
        m_ExStyle |= WS_EX_TOPMOST;
    m_Placed = p.Bounds;
    const RECT outer = OuterRect(ScaleRect(p.Bounds, m_Scale), m_Style, m_ExStyle);
    // The class still has DefWindowProcW here, so messages sent during creation do not reach this
    // half-built object. The pointer is stored before the procedure is replaced, so Procedure
    // finds it from its first message on.
    m_Hwnd = ::CreateWindowExW(m_ExStyle, kClassName, WideText(p.Title).c_str(), m_Style, outer.left, outer.top,
                               std::max<LONG>(1, outer.right - outer.left), std::max<LONG>(1, outer.bottom - outer.top),
                               owner ? owner->Hwnd() : nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!m_Hwnd)
        throw std::runtime_error("Cannot create a window (error " + std::to_string(::GetLastError()) + ")");
    ::SetWindowLongPtrW(m_Hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(m_Hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WinWindow::Procedure));
    m_Cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // The window's own monitor decides its scale.
    const int own = std::min(DisplayScaleForDpi(WindowDpi(m_Hwnd)), m_MaxScale);
    // The monitor is known only once the window exists. Bounds 400 wide made at scale 1 become 800
    // screen pixels if the monitor's scale is 2, unless m_MaxScale holds it at 1.
    if (own != m_Scale) {
        m_Scale = own;
        SetBounds(m_Placed);
    }
}

WinWindow::~WinWindow()
{
    // The sink counts the windows being moved; one that goes in mid-move must take itself off, or
    // the count would stay up. Clearing the pointer next keeps the messages of DestroyWindow away
    // from the dying object.
    if (m_Moving)
        m_Sink.MoveLoop(false);
    ::SetWindowLongPtrW(m_Hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_Hwnd);
    if (m_Icon)
        ::DestroyIcon(m_Icon);
}

LRESULT CALLBACK WinWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<WinWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return window->Handle(message, wParam, lParam);
}

void WinWindow::Emit(TNativeEvent event)
{
    event.Window = this;
    m_Sink.Push(event);
}

// For mouse, keys, characters and the wheel: dropped, not delayed, while the sink holds input.
// Moved and Expose go through Emit and still arrive then.
void WinWindow::EmitInput(TNativeEvent event)
{
    if (!m_Sink.InputHeld())
        Emit(event);
}

TShiftState WinWindow::KeyShift() const
{
    // A negative value means the key is down, as of the message being handled and not of this
    // instant.
    return WinInput::ShiftOfKeys(::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0,
                                 ::GetKeyState(VK_MENU) < 0);
}

LRESULT WinWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    using K = TNativeEvent::Kind;
    TNativeEvent ev;
    // The message counts as handled even if EmitInput drops the event.
    if (WinInput::TranslateMouse(message, wParam, lParam, m_Scale, ::GetKeyState(VK_MENU) < 0, ev)) {
        EmitInput(ev);
        return 0;
    }
    if (WinInput::TranslateKey(message, wParam, lParam, KeyShift(), ev)) {
        EmitInput(ev);
        // Alt+F4 and the other system keys keep their meaning.
        return message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ? ::DefWindowProcW(m_Hwnd, message, wParam, lParam)
                                                                   : 0;
    }
    switch (message) {
    case WM_CHAR: {
        char32_t cps[2];
        // A surrogate pair yields no event for its first message and one for its second.
        const int n = m_Chars.Feed(static_cast<std::uint16_t>(wParam), cps);
        for (int i = 0; i < n; ++i) {
            TNativeEvent ch;
            ch.Type = K::Char;
            ch.CodePoint = cps[i];
            ch.Shift = KeyShift();
            EmitInput(ch);
        }
        return 0;
    }
    case WM_SYSCHAR:
        // No menu bar: an Alt+letter is not a menu's accelerator (nor a beep).
        return 0;
    case WM_MOUSEWHEEL: {
        // The high word is signed: 0xFF88 is -120, one notch toward the user.
        const int notches = m_Wheel.Feed(static_cast<std::int16_t>(HIWORD(wParam)));
        if (notches == 0)
            return 0;
        // Unlike the button messages, the wheel's carries screen coordinates, so they are turned
        // into client ones before scaling.
        POINT pt{WinInput::LowWordSigned(lParam), WinInput::HighWordSigned(lParam)};
        ::ScreenToClient(m_Hwnd, &pt);
        ev.Type = K::MouseWheel;
        ev.X = UnscaleCoordinate(pt.x, m_Scale);
        ev.Y = UnscaleCoordinate(pt.y, m_Scale);
        ev.WheelDelta = notches;
        const unsigned flags = LOWORD(wParam);
        ev.Shift = WinInput::ShiftOfKeys(flags & MK_SHIFT, flags & MK_CONTROL, ::GetKeyState(VK_MENU) < 0);
        EmitInput(ev);
        return 0;
    }
    case WM_SETCURSOR:
        // Over the caption and frame the default procedure chooses the cursor.
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(m_Cursor);
            return TRUE;
        }
        break;
    case WM_MOUSEACTIVATE:
        // The click itself is not swallowed: it still arrives as a button message.
        if (m_NoActivate)
            return MA_NOACTIVATE;
        break;
    case WM_CLOSE:
        // Closing is only reported. DefWindowProcW would destroy the window at once, while this
        // object still holds its handle.
        if (!m_Sink.InputHeld()) {
            ev.Type = K::Close;
            Emit(ev);
        }
        return 0;
    case WM_ENDSESSION:
        // A zero wParam means the session goes on after all, so nothing is saved.
        if (wParam)
            m_Sink.SessionEnds();
        return 0;
    case WM_MOVE: {
        // The client area's new place on the screen.
        ev.Type = K::Moved;
        // Left of the primary monitor the position is negative: a word of 0xFF38 is -200, which is
        // -100 at scale 2.
        ev.X = UnscaleCoordinate(WinInput::LowWordSigned(lParam), m_Scale);
        ev.Y = UnscaleCoordinate(WinInput::HighWordSigned(lParam), m_Scale);
        Emit(ev);
        return 0;
    }
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        // Passes on changes only, so a repeated enter or a stray exit cannot upset the sink's
        // count.
        if (m_Moving != (message == WM_ENTERSIZEMOVE)) {
            m_Moving = !m_Moving;
            m_Sink.MoveLoop(m_Moving);
        }
        return 0;
    case WM_DPICHANGED: {
        const int scale = std::min(DisplayScaleForDpi(HIWORD(wParam)), m_MaxScale);
        if (scale != m_Scale) {
            // Must come before SetBounds, which multiplies by it and can bring a WM_MOVE straight
            // back into Handle. The blocks were enlarged for the old scale, so they are dropped,
            // and Expose asks for the picture anew.
            m_Scale = scale;
            m_Blocks.Clear();
            SetBounds(m_Placed);
            ev.Type = K::Expose;
            Emit(ev);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero tells the system the background is done, so nothing is cleared before the frame
        // is drawn.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(m_Hwnd, message, wParam, lParam);
}

void WinWindow::Paint()
{
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as valid; without it the system would keep sending WM_PAINT.
    HDC dc = ::BeginPaint(m_Hwnd, &ps);
    Blit(dc, UnscaleRectCovering({ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom}, m_Scale));
    ::EndPaint(m_Hwnd, &ps);
}

// Takes framebuffer pixels. At scale 1 the rows come from the frame itself, above that from the
// enlarged copy in m_Blocks. Clipping to the source keeps ShowRows from reading outside it, and
// before the first Present there is no frame to show.
void WinWindow::Blit(HDC dc, const TRect& r0)
{
    if (m_Scale == 1) {
        if (!m_Frame)
            return;
        const TRect r = r0.Intersect({0, 0, m_Frame->Width(), m_Frame->Height()});
        if (!r.IsEmpty())
            ShowRows(dc, m_Frame->Row(0), m_Frame->Width(), r);
        return;
    }
    const TRect r = ScaleRect(r0, m_Scale).Intersect({0, 0, m_Blocks.Width(), m_Blocks.Height()});
    if (!r.IsEmpty())
        ShowRows(dc, m_Blocks.Pixels(), m_Blocks.Width(), r);
}

void WinWindow::Present(const TPixelBuffer& frame, const std::vector<TRect>& rects)
{
    // A pointer, not a copy: WM_PAINT reads the frame again at scale 1, so it must outlive this
    // call and stay in place.
    m_Frame = &frame;
    HDC dc = ::GetDC(m_Hwnd);
    if (!dc)
        return;
    const TRect whole{0, 0, frame.Width(), frame.Height()};
    bool shown = false;
    for (const TRect& r0 : rects) {
        const TRect r = r0.Intersect(whole);
        if (r.IsEmpty())
            continue;
        // Comes before Blit, which reads m_Blocks at this scale: at 3, the rectangle {10, 10, 20,
        // 20} is shown at {30, 30, 60, 60}.
        if (m_Scale > 1)
            m_Blocks.Take(frame, r, m_Scale);
        Blit(dc, r);
        shown = true;
    }
    ::ReleaseDC(m_Hwnd, dc);
    ::GdiFlush();
    // ReportFirstFrame is asked only once pixels have gone to a visible window; if it returns
    // true, the WM_QUIT posted here ends the message loop.
    if (shown && m_Visible && ReportFirstFrame())
        ::PostQuitMessage(0);
}

// Takes the client area in framebuffer pixels. The stacking order and activation stay as they are,
// so placing a window does not raise it.
void WinWindow::SetBounds(const TRect& r)
{
    m_Placed = r;
    const RECT outer = OuterRect(ScaleRect(r, m_Scale), m_Style, m_ExStyle);
    ::SetWindowPos(m_Hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Asks the system instead of returning m_Placed, so moves by the user count. A client area of 800
// by 600 at (200, 100) reads as 400 by 300 at (100, 50) at scale 2.
TRect WinWindow::Bounds() const
{
    RECT rc{};
    ::GetClientRect(m_Hwnd, &rc);
    POINT origin{0, 0};
    ::ClientToScreen(m_Hwnd, &origin);
    return TRect::FromBounds(UnscaleCoordinate(origin.x, m_Scale), UnscaleCoordinate(origin.y, m_Scale),
                             rc.right / m_Scale, rc.bottom / m_Scale);
}

void WinWindow::Show()
{
    ::ShowWindow(m_Hwnd, m_NoActivate ? SW_SHOWNOACTIVATE : SW_SHOW);
    // Shown without activation, the window is put on top explicitly, within the topmost group if
    // it belongs there.
    if (m_NoActivate)
        ::SetWindowPos(m_Hwnd, (m_ExStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Present tests this before it reports a first frame.
    m_Visible = true;
}

void WinWindow::Hide()
{
    ::ShowWindow(m_Hwnd, SW_HIDE);
    m_Visible = false;
}

void WinWindow::SetTitle(const std::string& title) { ::SetWindowTextW(m_Hwnd, WideText(title).c_str()); }

void WinWindow::SetIcon(const TBitmap& icon, const std::vector<bool>& opaque)
{
    if (icon.Empty())
        return;
    const int w = icon.Width(), h = icon.Height();
    // The colours with their alpha, top-down, and the mask (set bits are see-through).
    BITMAPV5HEADER bh{};
    bh.bV5Size = sizeof(bh);
    bh.bV5Width = w;
    bh.bV5Height = -h;
    bh.bV5Planes = 1;
    bh.bV5BitCount = 32;
    bh.bV5Compression = BI_BITFIELDS;
    bh.bV5RedMask = 0x00FF0000;
    bh.bV5GreenMask = 0x0000FF00;
    bh.bV5BlueMask = 0x000000FF;
    bh.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP color = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&bh), DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    // Mask rows are padded to 16-bit words: 16 pixels take 2 bytes, 20 take 4.
    const int maskStride = ((w + 15) / 16) * 2;
    std::vector<std::uint8_t> maskBits(static_cast<size_t>(maskStride) * static_cast<size_t>(h), 0);
    if (!color || !bits)
        return;
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            // Pixels beyond the end of the vector count as opaque, so an empty one makes the whole
            // icon solid.
            const bool on = i >= opaque.size() || opaque[i];
            px[i] = on ? (0xFF000000u | (icon.Pixels().Pixel(x, y) & 0xFFFFFFu)) : 0u;
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
            if (!on)
                maskBits[static_cast<size_t>(y * maskStride + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    HBITMAP mask = ::CreateBitmap(w, h, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = color;
    // The icon gets its own copies of the bitmaps, so both are deleted whether or not it was made.
    HICON made = ::CreateIconIndirect(&info);
    ::DeleteObject(color);
    if (mask)
        ::DeleteObject(mask);
    if (!made)
        return;
    ::SendMessageW(m_Hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
    ::SendMessageW(m_Hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
    // The old icon goes only after the window has been given the new one.
    if (m_Icon)
        ::DestroyIcon(m_Icon);
    m_Icon = made;
}

void WinWindow::SetCursor(TCursor cursor)
{
    LPCWSTR id = IDC_ARROW;
    if (cursor == TCursor::crHandPoint) id = IDC_HAND;
    else if (cursor == TCursor::crIBeam) id = IDC_IBEAM;
    else if (cursor == TCursor::crSizeAll) id = IDC_SIZEALL;
    // Kept for later WM_SETCURSOR messages. A system cursor is shared and must not be destroyed.
    m_Cursor = ::LoadCursorW(nullptr, id);
    // The pointer over the window takes it now, not at its next move.
    POINT pt;
    if (::GetCursorPos(&pt) && ::WindowFromPoint(pt) == m_Hwnd)
        ::SetCursor(m_Cursor);
}

void WinWindow::SetCapture(bool on)
{
    // Switching off releases the capture only if this window holds it, so another window's is left
    // alone.
    if (on)
        ::SetCapture(m_Hwnd);
    else if (::GetCapture() == m_Hwnd)
        ::ReleaseCapture();
}

// Returns when the move is over. Meanwhile the loop sends WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE to
// Handle, which tells the sink. Capture is given up first because the move loop takes the mouse
// for itself.
void WinWindow::BeginSystemMove()
{
    // The system's own move loop, as a click on a caption starts it.
    ::ReleaseCapture();
    ::SendMessageW(m_Hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void WinWindow::Raise()
{
    ::SetWindowPos(m_Hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(m_Hwnd);
}

void WinWindow::SetModalOwner(TNativeWindow* owner)
{
    // For a top-level window GWLP_HWNDPARENT sets the owner, above which it then stays; null
    // removes the owner.
    auto* window = dynamic_cast<WinWindow*>(owner);
    ::SetWindowLongPtrW(m_Hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(window ? window->Hwnd() : nullptr));
}
