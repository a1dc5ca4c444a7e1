/*
 * Turns the numbers of a window message into the fields of a TNativeEvent and joins input that
 * arrives in parts. The two Translate functions keep no state and return false for a message that
 * is not theirs, so a caller can try one after the other. Utf16Decoder and WheelAccumulator carry
 * a remainder from call to call, so one instance must see one stream of input, in order.
 */
#include "platform/windows/WinInput.h"

#include <algorithm>

namespace WinInput {

namespace {
constexpr int kWheelNotch = 120;
constexpr char32_t kReplacement = 0xFFFD;
} // namespace

TShiftState ShiftOfKeys(bool shift, bool ctrl, bool alt)
{
    return (shift ? ssShift : 0) | (ctrl ? ssCtrl : 0) | (alt ? ssAlt : 0);
}

bool TranslateMouse(unsigned message, std::uint64_t wParam, std::int64_t lParam, int scale, bool alt,
                    TNativeEvent& event)
{
    using K = TNativeEvent::Kind;
    event.Clicks = 1;
    switch (message) {
    case kMouseMove: event.Type = K::MouseMove; break;
    case kLButtonDown: case kRButtonDown: case kMButtonDown: event.Type = K::MouseDown; break;
    case kLButtonDblClk: case kRButtonDblClk: case kMButtonDblClk:
        event.Type = K::MouseDown;
        event.Clicks = 2;
        break;
    case kLButtonUp: case kRButtonUp: case kMButtonUp: event.Type = K::MouseUp; break;
    default: return false;
    }
    switch (message) {
    case kRButtonDown: case kRButtonUp: case kRButtonDblClk: event.Button = TMouseButton::mbRight; break;
    case kMButtonDown: case kMButtonUp: case kMButtonDblClk: event.Button = TMouseButton::mbMiddle; break;
    // Moves land here too: their mbLeft does not mean that a button is down, the held ones are in
    // Shift.
    default: event.Button = TMouseButton::mbLeft; break;
    }
    // Signed, because a captured pointer can be left of or above the client area: a low word of
    // 0xFFFB is -5.
    event.X = UnscaleCoordinate(LowWordSigned(lParam), scale);
    event.Y = UnscaleCoordinate(HighWordSigned(lParam), scale);
    const auto flags = static_cast<unsigned>(wParam);
    TShiftState s = ShiftOfKeys(flags & kMkShift, flags & kMkControl, alt);
    // A move carries the buttons held; a press or release, as SDL's do, only
    // the modifiers.
    if (event.Type == K::MouseMove) {
        if (flags & kMkLButton) s |= ssLeft;
        if (flags & kMkRButton) s |= ssRight;
        if (flags & kMkMButton) s |= ssMiddle;
    }
    event.Shift = s;
    return true;
}

bool TranslateKey(unsigned message, std::uint64_t wParam, std::int64_t lParam, TShiftState shift,
                  TNativeEvent& event)
{
    using K = TNativeEvent::Kind;
    if (message == kKeyDown || message == kSysKeyDown)
        event.Type = K::KeyDown;
    else if (message == kKeyUp || message == kSysKeyUp)
        event.Type = K::KeyUp;
    else
        return false;
    event.Key = static_cast<std::uint16_t>(wParam & 0xFFFF);
    // Bit 30: the key was down before this message.
    event.Repeat = event.Type == K::KeyDown && ((lParam >> 30) & 1) != 0;
    event.Shift = shift;
    return true;
}

int Utf16Decoder::Feed(std::uint16_t unit, char32_t out[2])
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    int n = 0;
    if (m_High) {
        const std::uint16_t first = m_High;
        m_High = 0;
        if (low) {
            // Each half gives ten bits: 0xD83D and 0xDE00 leave 0x3D and 0x200, which make 0xF600,
            // and adding 0x10000 gives U+1F600.
            out[0] = 0x10000 + ((static_cast<char32_t>(first - 0xD800) << 10) | static_cast<char32_t>(unit - 0xDC00));
            return 1;
        }
        out[n++] = kReplacement;
    }
    if (high)
        m_High = unit;
    else
        out[n++] = low ? kReplacement : char32_t{unit};
    return n;
}

int WheelAccumulator::Feed(int delta)
{
    // Three deltas of 50 return 0, 0 and 1 and leave 30. Division truncates toward zero, so -150
    // gives -1 and leaves -30.
    m_Rest += delta;
    const int notches = m_Rest / kWheelNotch;
    m_Rest -= notches * kWheelNotch;
    return notches;
}

} // namespace WinInput
