#pragma once
// SDL keys as the Windows keyboard reports them: the virtual-key code of a key
// and the control character a key-down types. Pure functions of their
// arguments; they call nothing in SDL.
#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/Backend.h"

struct TKeyTranslation {
    std::uint16_t VirtualKey = 0; // 0: a key the program has no use for
    char32_t Char = 0;            // control character typed by a key-down; 0 for none
    TShiftState Shift = 0;
};

// Printable characters are not part of a key's translation: they come as
// text input (see TypedCharacters), already shaped by the keyboard layout.
TKeyTranslation TranslateKey(SDL_Keycode key, std::uint16_t modifiers);

// Shift, Ctrl and Alt of SDL's modifier bits.
TShiftState ShiftOfModifiers(std::uint16_t modifiers);

// The characters of one text-input event (UTF-8); malformed bytes type nothing.
std::vector<char32_t> TypedCharacters(std::string_view utf8);

// Whether text that comes while these modifiers are held is typing. The left
// Alt with a key is a dialog character (an accelerator), which the platform
// reports apart from typed characters; AltGr (right Alt, or Ctrl with Alt)
// types the characters of its layout.
bool ModifiersType(std::uint16_t modifiers);
