#pragma once
// The one interface between the class library and a display. The SDL and
// Win32 backends drive a real screen; the headless backend drives tests with
// a manual clock, scripted input and in-memory windows. What the displays
// share is TDisplay's (Display.h); who answers modal loops where no one sits
// at the screen is the application's policy (ModalPolicy.h), not a display's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/PixelBuffer.h"
#include "platform/vcl/Types.h"

enum class TCursor { crDefault, crArrow, crHandPoint, crIBeam, crSizeAll };

// Modifier and button state, as the class library's shift state.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                             ssDouble = 64;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TBitmap;
class TNativeWindow;

// One input or window event. Coordinates are the window's client coordinates.
struct TNativeEvent {
    // Moved: the window manager or the system move placed the window at X, Y.
    enum class Kind { None, MouseDown, MouseUp, MouseMove, MouseWheel, KeyDown, KeyUp, Char, Close, Expose, Moved, Quit };
    Kind Type = Kind::None;
    TNativeWindow* Window = nullptr;
    int X = 0, Y = 0;
    TMouseButton Button = TMouseButton::mbLeft;
    int Clicks = 1;        // 2 for the second press of a double click (TClickSequence)
    int WheelDelta = 0;    // positive away from the user, in notches
    std::uint16_t Key = 0; // Windows virtual-key code for KeyDown/KeyUp
    bool Repeat = false;   // auto-repeated key-down
    char32_t CodePoint = 0; // typed character for Char (Unicode)
    TShiftState Shift = 0;
};

struct TWindowParams {
    std::string Title;
    TRect Bounds;               // screen coordinates of the client area
    bool Borderless = true;
    bool StayOnTop = false;
    bool Popup = false;         // a menu, tooltip or message box: no task bar entry
    TNativeWindow* Owner = nullptr; // the window a popup belongs to: shown above it
};

// A top-level window of the display.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;
    virtual void SetBounds(const TRect& screenRect) = 0;
    virtual TRect Bounds() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // A 32 x 32 picture with the pixels that are see-through.
    virtual void SetIcon(const TBitmap& icon, const std::vector<bool>& opaque) = 0;
    // Shows these rectangles of the window's framebuffer (client coordinates).
    virtual void Present(const TPixelBuffer& frame, const std::vector<TRect>& rects) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    // Mouse capture: all mouse events go to this window until released.
    virtual void SetCapture(bool on) = 0;
    // The system move loop: the window follows the pointer until the button is up.
    virtual void BeginSystemMove() = 0;
    virtual void Raise() = 0;
    // Makes the window a modal box of `owner` (none: of the whole program),
    // before it shows: it stays above its owner, however the owner is raised
    // or activated, and takes the keyboard focus when it shows.
    virtual void SetModalOwner(TNativeWindow* owner) = 0;
};

class TBackend {
public:
    virtual ~TBackend() = default;
    virtual std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) = 0;
    // Waits for the next event until the deadline (milliseconds of Now(); -1 waits
    // without limit). False when the deadline passed first.
    virtual bool WaitEvent(TNativeEvent& event, std::int64_t deadlineMs) = 0;
    // Wakes a WaitEvent, from the same thread (a quit request).
    virtual void PostQuit() = 0;
    virtual std::int64_t NowMs() = 0;
    // The primary monitor's size; toolkit pixel (0, 0) is its top-left corner.
    virtual TSize ScreenSize() = 0;
    // The part of that monitor windows may take (without the panels and task
    // bars), in the same coordinates.
    virtual TRect WorkArea()
    {
        const TSize screen = ScreenSize();
        return {0, 0, screen.cx, screen.cy};
    }
    // The main window's size, told before its creation handler asks for the
    // screen's: a backend that shows a dense screen in blocks takes the
    // largest scale, up to the density's, at which the window fits the work
    // area (FittingScale).
    virtual void FitMainWindow(TSize size) { (void)size; }
    virtual TPoint CursorPos() = 0;
    // Plays a WAVE image from memory at once, stopping the sound playing; silence
    // when there is no audio device.
    virtual void PlayWave(const std::uint8_t* data, std::size_t size) = 0;
    virtual void StopSound() = 0;
    // One turn of the application's loop without input: fires the due timers,
    // paints, and returns the next deadline (milliseconds of NowMs(); -1:
    // none). The application hands it over when it starts and takes it back
    // (an empty function) when it ends; a display whose system runs modal
    // loops of its own, such as a window's move loop, calls it from them.
    virtual void SetLoopTurn(std::function<std::int64_t()> turn) { (void)turn; }
    // What the program writes when its display goes away under it (the
    // server ends, a logout) in place of its close: the backend calls it once,
    // where it notices the loss, then ends the process. It may make no call
    // to the display. The application hands it over (an empty function: none).
    virtual void SetDisplayLost(std::function<void()> save) { (void)save; }
    // The system's own information box, owned by `owner` (none: of the whole
    // program), where the display has one: shows it and returns once it is
    // closed, true. While it shows, `turn` is called when the deadline it last
    // returned (milliseconds of NowMs(); -1: none) is due, so timers and
    // painting go on; input for the other windows is dropped. False, at once,
    // when the backend has no such box and the class library draws its own.
    virtual bool ShowNativeMessageBox(TNativeWindow* owner, const std::string& text, const std::string& caption,
                                      const std::function<std::int64_t()>& turn)
    {
        (void)owner;
        (void)text;
        (void)caption;
        (void)turn;
        return false;
    }
};

// The display of the platform the program is built for, defined by the
// backend library it links (SDL on Linux, the Win32 backend on Windows);
// null with a one-line reason when there is none.
std::unique_ptr<TBackend> CreateDisplayBackend(std::string& error);
// The display that the program asks for, as the environment names it
// (":5 (DISPLAY)", "wayland-0 (WAYLAND_DISPLAY)"); empty where none is named.
std::string DisplayAskedFor();
