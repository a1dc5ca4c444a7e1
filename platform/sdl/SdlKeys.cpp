/*
 * Turns SDL key codes, modifier bits and typed text into virtual keys, shift flags and characters.
 * A key event goes through TranslateKey, which adds a character only for control codes. Printable
 * text comes as a separate SDL event, which the backend checks with ModifiersType and splits with
 * TypedCharacters, so an ordinary letter is not typed twice.
 */
#include "platform/sdl/SdlKeys.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/User.h"

namespace {

// Returns 0 for a key outside the table; the backend then drops the key event.
std::uint16_t VirtualKey(SDL_Keycode c)
{
    if (c >= SDLK_a && c <= SDLK_z)
        return static_cast<std::uint16_t>('A' + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9)
        return static_cast<std::uint16_t>('0' + (c - SDLK_0));
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return static_cast<std::uint16_t>(VK_F1 + (c - SDLK_F1));
    // SDL orders the keypad digits 1 to 9 and then 0, so SDLK_KP_0 needs its own case below.
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9)
        return static_cast<std::uint16_t>(VK_NUMPAD1 + (c - SDLK_KP_1));
    switch (c) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    default: return 0;
    }
}

} // namespace

TShiftState ShiftOfModifiers(std::uint16_t mod)
{
    TShiftState s = 0;
    // Each mask covers the left and the right key, so either one sets the flag.
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    if (mod & KMOD_ALT) s |= ssAlt;
    return s;
}

TKeyTranslation TranslateKey(SDL_Keycode c, std::uint16_t modifiers)
{
    TKeyTranslation t;
    t.VirtualKey = VirtualKey(c);
    t.Shift = ShiftOfModifiers(modifiers);
    if (t.VirtualKey == 0)
        return t;
    // The keys that type a control character on Windows; Ctrl with a letter
    // types its control code (Ctrl+A is 1), but not with AltGr (Ctrl+Alt).
    if (c == SDLK_RETURN || c == SDLK_KP_ENTER)
        t.Char = 13;
    else if (c == SDLK_BACKSPACE)
        t.Char = 8;
    else if (c == SDLK_ESCAPE)
        t.Char = 27;
    else if (c == SDLK_TAB)
        t.Char = 9;
    else if ((t.Shift & ssCtrl) && !(t.Shift & ssAlt) && c >= SDLK_a && c <= SDLK_z)
        t.Char = static_cast<char32_t>(1 + (c - SDLK_a));
    return t;
}

std::vector<char32_t> TypedCharacters(std::string_view s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        // The loop has no step of its own: DecodeUtf8 must move i forward even when it returns
        // false and nothing is added.
        if (DecodeUtf8(s, i, cp))
            out.push_back(cp);
    }
    return out;
}

bool ModifiersType(std::uint16_t modifiers)
{
    // Only left Alt without Ctrl blocks text. Right Alt is not tested, so characters typed with
    // AltGr pass.
    return !(modifiers & KMOD_LALT) || (modifiers & KMOD_CTRL);
}
