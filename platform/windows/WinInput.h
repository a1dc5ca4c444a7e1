#pragma once
// The translation of the system's window messages into the class library's
// events, in framebuffer pixels (platform/vcl/Display.h scales). Plain
// numbers in, events out:
// nothing here includes the system's headers, so the tests check the tables
// directly.
#include <cstdint>

#include "platform/vcl/Backend.h"
#include "platform/vcl/Display.h"

namespace WinInput {

// The messages translated here, with the system's numbers.
enum Message : unsigned {
    kMouseMove = 0x0200,
    kLButtonDown = 0x0201, kLButtonUp = 0x0202, kLButtonDblClk = 0x0203,
    kRButtonDown = 0x0204, kRButtonUp = 0x0205, kRButtonDblClk = 0x0206,
    kMButtonDown = 0x0207, kMButtonUp = 0x0208, kMButtonDblClk = 0x0209,
    kMouseWheel = 0x020A,
    kKeyDown = 0x0100, kKeyUp = 0x0101, kChar = 0x0102,
    kSysKeyDown = 0x0104, kSysKeyUp = 0x0105,
};

// The button and modifier flags of a mouse message's wParam (MK_*).
enum MouseFlags : unsigned { kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08,
                             kMkMButton = 0x10 };

// The signed client coordinates packed in a mouse message's lParam.
inline int LowWordSigned(std::int64_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
inline int HighWordSigned(std::int64_t lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

// A mouse button or move message as an event in framebuffer pixels; false
// for every other message. `alt` is the Alt key's state, which the message's
// flags do not carry. The second press of a double click (the system's own
// rule and time, CS_DBLCLKS) is a press with Clicks = 2.
bool TranslateMouse(unsigned message, std::uint64_t wParam, std::int64_t lParam, int scale, bool alt,
                    TNativeEvent& event);

// A key message (WM_KEYDOWN, WM_SYSKEYDOWN and their ups): the virtual-key
// code is the event's key as it is, the repeat bit of lParam says whether
// the press is auto-repeated. False for every other message.
bool TranslateKey(unsigned message, std::uint64_t wParam, std::int64_t lParam, TShiftState shift,
                  TNativeEvent& event);

TShiftState ShiftOfKeys(bool shift, bool ctrl, bool alt);

// WM_CHAR comes one UTF-16 unit at a time: a character beyond the first
// plane is a high and a low surrogate in two messages.
class Utf16Decoder {
public:
    // The code points the unit completes, into out; how many (0 while a
    // high surrogate waits for its low half, 2 when a high half without
    // partner is followed by a unit of its own). A lone half stands for U+FFFD.
    int Feed(std::uint16_t unit, char32_t out[2]);

private:
    std::uint16_t m_High = 0;
};

// WM_MOUSEWHEEL's delta is in 120ths of a notch and may come in parts (a
// precise wheel): whole notches leave, the rest waits for the next delta.
class WheelAccumulator {
public:
    int Feed(int delta);

private:
    int m_Rest = 0;
};

} // namespace WinInput
