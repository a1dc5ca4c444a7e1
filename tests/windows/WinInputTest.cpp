// The Windows backend's translation of window messages into events, and its
// scale rule for dense screens.
#include <gtest/gtest.h>

#include <vector>

#include "platform/windows/WinInput.h"

using namespace WinInput;
using K = TNativeEvent::Kind;

namespace {

std::int64_t Pack(int x, int y)
{
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                                     static_cast<std::uint16_t>(x));
}

std::vector<char32_t> Decode(const std::vector<std::uint16_t>& units)
{
    Utf16Decoder decoder;
    std::vector<char32_t> out;
    for (std::uint16_t u : units) {
        char32_t cps[2];
        const int n = decoder.Feed(u, cps);
        out.insert(out.end(), cps, cps + n);
    }
    return out;
}

} // namespace

TEST(WinInput, CharactersComeWholeFromTheirUtf16Units)
{
    struct Case {
        std::vector<std::uint16_t> units;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {{0x0041}, {U'A'}},
        {{0x00E9}, {U'\u00E9'}},                 // é: one unit
        {{0x20AC}, {U'\u20AC'}},                 // the euro sign, 0x80 in Windows-1252
        {{0x000D, 0x0008, 0x001B}, {13, 8, 27}}, // Enter, Backspace, Escape as typed
        {{0xD83D, 0xDE00}, {U'\U0001F600'}},     // a surrogate pair: one code point
        {{0xD800, 0xDC00}, {U'\U00010000'}},     // the first and the last beyond the plane
        {{0xDBFF, 0xDFFF}, {U'\U0010FFFF'}},
        {{0xD83D, 0x0041}, {0xFFFD, U'A'}},      // a high half without partner keeps the next unit
        {{0xD83D, 0xD83D, 0xDE00}, {0xFFFD, U'\U0001F600'}},
        {{0xDE00, 0x0042}, {0xFFFD, U'B'}},      // a lone low half
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.units), c.expected) << "first unit " << std::hex << c.units[0];
}

TEST(WinInput, MouseMessagesBecomeEventsInFramebufferPixels)
{
    struct Case {
        unsigned message;
        std::uint64_t flags;
        int x, y, scale;
        bool alt;
        K type;
        TMouseButton button;
        int clicks, ex, ey;
        TShiftState shift;
    };
    const Case cases[] = {
        {kLButtonDown, kMkLButton, 10, 20, 1, false, K::MouseDown, TMouseButton::mbLeft, 1, 10, 20, 0},
        {kLButtonDblClk, kMkLButton, 10, 20, 1, false, K::MouseDown, TMouseButton::mbLeft, 2, 10, 20, 0},
        {kLButtonUp, 0, 10, 20, 1, false, K::MouseUp, TMouseButton::mbLeft, 1, 10, 20, 0},
        {kRButtonDown, kMkRButton | kMkShift, 5, 6, 1, false, K::MouseDown, TMouseButton::mbRight, 1, 5, 6, ssShift},
        {kRButtonDblClk, kMkRButton, 5, 6, 1, false, K::MouseDown, TMouseButton::mbRight, 2, 5, 6, 0},
        {kMButtonUp, kMkControl, 5, 6, 1, true, K::MouseUp, TMouseButton::mbMiddle, 1, 5, 6, ssCtrl | ssAlt},
        // A move carries the buttons held.
        {kMouseMove, kMkLButton | kMkMButton, 7, 8, 1, false, K::MouseMove, TMouseButton::mbLeft, 1, 7, 8,
         ssLeft | ssMiddle},
        // A captured mouse left of and above the window: signed coordinates.
        {kMouseMove, kMkRButton, -3, -40, 1, false, K::MouseMove, TMouseButton::mbLeft, 1, -3, -40, ssRight},
        // On a dense screen, whole blocks; outside the window, rounded down.
        {kLButtonDown, 0, 201, 99, 2, false, K::MouseDown, TMouseButton::mbLeft, 1, 100, 49, 0},
        {kMouseMove, 0, -1, -5, 2, false, K::MouseMove, TMouseButton::mbLeft, 1, -1, -3, 0},
        {kLButtonUp, 0, 5, 8, 3, false, K::MouseUp, TMouseButton::mbLeft, 1, 1, 2, 0},
    };
    for (const Case& c : cases) {
        TNativeEvent e;
        ASSERT_TRUE(TranslateMouse(c.message, c.flags, Pack(c.x, c.y), c.scale, c.alt, e)) << c.message;
        EXPECT_EQ(e.Type, c.type) << c.message;
        EXPECT_EQ(e.Button, c.button) << c.message;
        EXPECT_EQ(e.Clicks, c.clicks) << c.message;
        EXPECT_EQ(e.X, c.ex) << c.message << " at " << c.x;
        EXPECT_EQ(e.Y, c.ey) << c.message << " at " << c.y;
        EXPECT_EQ(e.Shift, c.shift) << c.message;
    }
    TNativeEvent e;
    EXPECT_FALSE(TranslateMouse(kKeyDown, 0, 0, 1, false, e));
    EXPECT_FALSE(TranslateMouse(kMouseWheel, 0, 0, 1, false, e)); // screen coordinates: the window's own
}

TEST(WinInput, KeysKeepTheirVirtualKeyCodes)
{
    struct Case {
        unsigned message;
        std::uint64_t vk;
        std::int64_t lParam;
        K type;
        bool repeat;
    };
    const Case cases[] = {
        {kKeyDown, 0x20, 0x00390001, K::KeyDown, false},       // space
        {kKeyDown, 0x25, 0x404B0001, K::KeyDown, true},        // left, auto-repeated
        {kKeyUp, 0x41, static_cast<std::int64_t>(0xC01E0001), K::KeyUp, false}, // 'A' released
        {kSysKeyDown, 0x73, 0x203E0001, K::KeyDown, false},    // Alt+F4
        {kSysKeyUp, 0x12, static_cast<std::int64_t>(0xC0380001), K::KeyUp, false},
    };
    for (const Case& c : cases) {
        TNativeEvent e;
        ASSERT_TRUE(TranslateKey(c.message, c.vk, c.lParam, ssAlt, e));
        EXPECT_EQ(e.Type, c.type) << c.vk;
        EXPECT_EQ(e.Key, c.vk);
        EXPECT_EQ(e.Repeat, c.repeat) << c.vk;
        EXPECT_EQ(e.Shift, ssAlt);
    }
    TNativeEvent e;
    EXPECT_FALSE(TranslateKey(kChar, 'a', 0, 0, e));
    EXPECT_FALSE(TranslateKey(kLButtonDown, 0, 0, 0, e));
    EXPECT_EQ(ShiftOfKeys(true, true, false), ssShift | ssCtrl);
}

TEST(WinInput, WheelDeltasLeaveInWholeNotches)
{
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.Feed(120), 1);
    EXPECT_EQ(wheel.Feed(-240), -2);
    // A precise wheel's parts add up; a turn back cancels what waits.
    EXPECT_EQ(wheel.Feed(40), 0);
    EXPECT_EQ(wheel.Feed(40), 0);
    EXPECT_EQ(wheel.Feed(40), 1);
    EXPECT_EQ(wheel.Feed(60), 0);
    EXPECT_EQ(wheel.Feed(-60), 0);
    EXPECT_EQ(wheel.Feed(-120), -1);
}

TEST(WinInput, TheScaleIsTheDpiOverNinetySixRoundedDown)
{
    struct Case {
        unsigned dpi;
        int scale;
    };
    const Case cases[] = {{0, 1}, {72, 1}, {96, 1}, {120, 1}, {144, 1}, {191, 1}, {192, 2},
                          {240, 2}, {288, 3}, {384, 4}, {768, 8}, {2000, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(DisplayScaleForDpi(c.dpi), c.scale) << c.dpi;
}
