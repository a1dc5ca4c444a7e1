// SDL keys and typed text as the program sees them: virtual-key codes and the
// characters that reach OnKeyPress.
#include <gtest/gtest.h>

#include "platform/sdl/SdlKeys.h"
#include "platform/win32/User.h"

namespace {

// Runs tables of cases through three functions that turn SDL keyboard input into what the program
// handles. A key press becomes a virtual-key code, a shift state and, for a few keys, a control
// character; printable characters don't come from the key but from SDL's text input, which is
// decoded from UTF-8 into code points. The last test settles which modifiers let that text count
// as typing. Each row carries a name that is printed when its check fails.
struct KeyCase {
    const char* Name;
    SDL_Keycode Key;
    std::uint16_t Modifiers;
    std::uint16_t VirtualKey;
    char32_t Char;
    TShiftState Shift;
};

TEST(SdlKeys, KeysTranslateToVirtualKeysAndControlCharacters)
{
    // A Char of 0 means the press itself types nothing. Ctrl with a letter gives the letter's
    // place in the alphabet, so Ctrl+C is 3 and Ctrl+Z is 26, with or without Shift; adding Alt,
    // or using a digit, gives 0. A key without a virtual code gives 0 but still reports its
    // modifiers.
    const KeyCase cases[] = {
        {"space", SDLK_SPACE, 0, VK_SPACE, 0, 0},
        {"page up", SDLK_PAGEUP, 0, VK_PRIOR, 0, 0},
        {"page down", SDLK_PAGEDOWN, 0, VK_NEXT, 0, 0},
        {"end", SDLK_END, 0, VK_END, 0, 0},
        {"home", SDLK_HOME, 0, VK_HOME, 0, 0},
        {"left", SDLK_LEFT, 0, VK_LEFT, 0, 0},
        {"up", SDLK_UP, 0, VK_UP, 0, 0},
        {"right", SDLK_RIGHT, 0, VK_RIGHT, 0, 0},
        {"down", SDLK_DOWN, 0, VK_DOWN, 0, 0},
        {"a", SDLK_a, 0, 'A', 0, 0},
        {"shift z", SDLK_z, KMOD_LSHIFT, 'Z', 0, ssShift},
        {"digit 0", SDLK_0, 0, '0', 0, 0},
        {"digit 9", SDLK_9, 0, '9', 0, 0},
        {"F1", SDLK_F1, 0, VK_F1, 0, 0},
        {"F12", SDLK_F12, 0, VK_F1 + 11, 0, 0},
        {"keypad 0", SDLK_KP_0, 0, VK_NUMPAD0, 0, 0},
        {"keypad 9", SDLK_KP_9, 0, VK_NUMPAD1 + 8, 0, 0},
        {"enter", SDLK_RETURN, 0, VK_RETURN, 13, 0},
        {"keypad enter", SDLK_KP_ENTER, 0, VK_RETURN, 13, 0},
        {"backspace", SDLK_BACKSPACE, 0, VK_BACK, 8, 0},
        {"escape", SDLK_ESCAPE, 0, VK_ESCAPE, 27, 0},
        {"tab", SDLK_TAB, 0, VK_TAB, 9, 0},
        {"ctrl a", SDLK_a, KMOD_LCTRL, 'A', 1, ssCtrl},
        {"ctrl z", SDLK_z, KMOD_RCTRL, 'Z', 26, ssCtrl},
        {"ctrl shift c", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, 'C', 3, ssCtrl | ssShift},
        {"AltGr q (ctrl alt)", SDLK_q, KMOD_LCTRL | KMOD_RALT, 'Q', 0, ssCtrl | ssAlt},
        {"ctrl 1", SDLK_1, KMOD_LCTRL, '1', 0, ssCtrl},
        {"left shift", SDLK_LSHIFT, KMOD_LSHIFT, VK_SHIFT, 0, ssShift},
        {"right ctrl", SDLK_RCTRL, KMOD_RCTRL, VK_CONTROL, 0, ssCtrl},
        {"alt", SDLK_LALT, KMOD_LALT, VK_MENU, 0, ssAlt},
        {"insert", SDLK_INSERT, 0, VK_INSERT, 0, 0},
        {"delete", SDLK_DELETE, 0, VK_DELETE, 0, 0},
        {"pause", SDLK_PAUSE, 0, VK_PAUSE, 0, 0},
        {"unused key", SDLK_F13, 0, 0, 0, 0},
        {"ctrl on an unused key", SDLK_MUTE, KMOD_LCTRL, 0, 0, ssCtrl},
    };
    for (const KeyCase& c : cases) {
        TKeyTranslation t = TranslateKey(c.Key, c.Modifiers);
        EXPECT_EQ(t.VirtualKey, c.VirtualKey) << c.Name;
        // Compared as numbers so that a failure shows a code such as 13 and not an unprintable
        // character.
        EXPECT_EQ(static_cast<unsigned>(t.Char), static_cast<unsigned>(c.Char)) << c.Name;
        EXPECT_EQ(t.Shift, c.Shift) << c.Name;
    }
}

TEST(SdlKeys, TextInputGivesItsCharacters)
{
    struct TextCase {
        const char* Name;
        std::string_view Text;
        std::vector<char32_t> Chars;
    };
    // Malformed bytes are dropped and the valid ones around them kept. Some literals are split
    // because a hex escape would swallow the following "a" as another digit, and the NUL case
    // passes its length because the text would otherwise end at the NUL.
    const TextCase cases[] = {
        {"ascii", "ab", {U'a', U'b'}},
        {"two-byte", "\xC3\xA9", {U'\u00E9'}},
        {"euro sign", "\xE2\x82\xAC", {U'\u20AC'}},
        {"four-byte", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"stray continuation byte", "\x80" "a", {U'a'}},
        {"cut-off sequence at the end", "a\xE2\x82", {U'a'}},
        {"sequence broken by ascii", "\xC3" "a", {U'a'}},
        {"embedded NUL", std::string_view("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TypedCharacters(c.Text), c.Chars) << c.Name;
}

} // namespace

TEST(SdlKeys, TextWithTheLeftAltIsAnAcceleratorNotTyping)
{
    struct ModCase {
        const char* Name;
        std::uint16_t Modifiers;
        bool Types;
    };
    // Left Alt blocks typing unless Ctrl is held with it, since that pair is how AltGr can arrive.
    const ModCase cases[] = {
        {"no modifier", 0, true},
        {"shift", KMOD_LSHIFT, true},
        {"left alt", KMOD_LALT, false},
        {"left alt and shift", KMOD_LALT | KMOD_RSHIFT, false},
        {"AltGr as right alt", KMOD_RALT, true},
        {"AltGr as ctrl and alt", KMOD_LCTRL | KMOD_LALT, true},
    };
    for (const ModCase& c : cases)
        EXPECT_EQ(ModifiersType(c.Modifiers), c.Types) << c.Name;
}
