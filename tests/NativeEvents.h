#pragma once
// The one way tests build native events: each builder sets what its kind of
// event carries and leaves the rest at the defaults. The window is set by the
// fixture that sends it (or by At).
#include <cstdint>

#include "platform/vcl/Backend.h"

namespace NativeEvents {

inline TNativeEvent Mouse(TNativeEvent::Kind kind, int x, int y, TMouseButton button = TMouseButton::mbLeft,
                          int clicks = 1, TShiftState shift = 0)
{
    TNativeEvent e;
    e.Type = kind;
    e.X = x;
    e.Y = y;
    e.Button = button;
    e.Clicks = clicks;
    e.Shift = shift;
    return e;
}

inline TNativeEvent Wheel(int x, int y, int delta)
{
    TNativeEvent e = Mouse(TNativeEvent::Kind::MouseWheel, x, y);
    e.WheelDelta = delta;
    return e;
}

inline TNativeEvent Key(TNativeEvent::Kind kind, std::uint16_t vk, TShiftState shift = 0)
{
    TNativeEvent e;
    e.Type = kind;
    e.Key = vk;
    e.Shift = shift;
    return e;
}

inline TNativeEvent Char(char32_t codePoint)
{
    TNativeEvent e;
    e.Type = TNativeEvent::Kind::Char;
    e.CodePoint = codePoint;
    return e;
}

// The window manager or the system move placed the window at x, y.
inline TNativeEvent Moved(int x, int y)
{
    TNativeEvent e;
    e.Type = TNativeEvent::Kind::Moved;
    e.X = x;
    e.Y = y;
    return e;
}

inline TNativeEvent Quit()
{
    TNativeEvent e;
    e.Type = TNativeEvent::Kind::Quit;
    return e;
}

// The event, addressed to a window.
inline TNativeEvent At(TNativeWindow* window, TNativeEvent e)
{
    e.Window = window;
    return e;
}

} // namespace NativeEvents
