#pragma once
// Text encodings and case, in one place: UTF-8, the program's text;
// Windows-1252, the code page of the 1990 program's characters; and the one
// case fold. Nothing here depends on the C locale, and every function takes
// any bytes, embedded NULs included.
#include <cstddef>
#include <string>
#include <string_view>

// --- UTF-8 -----------------------------------------------------------------------

// Appends one Unicode code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes the sequence at text[i] into codePoint and moves i past it. A byte
// that does not start a well-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, a sequence cut off
// by the end or by another byte) moves i by one and gives false, with the
// byte's Windows-1252 character in codePoint, as a text of that code page
// would show it. i must be below text.size().
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& codePoint);

// The number of bytes DecodeUtf8 steps over at text[i].
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// --- UTF-16, the text of the system's wide calls on Windows ----------------------

// The UTF-16 text of a UTF-8 text; a byte that DecodeUtf8 does not take becomes
// its Windows-1252 character, as it does wherever the program shows text.
std::u16string Utf8ToUtf16(std::string_view text);
// The UTF-8 text of UTF-16 words; a surrogate that is not half of a pair becomes
// U+FFFD. NULs are kept.
std::string Utf16ToUtf8(std::u16string_view text);

// --- Windows-1252 ------------------------------------------------------------------

// The code point of a Windows-1252 character code; the five undefined codes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control character of the same
// number, as the code page's best fit does.
char32_t AnsiToUnicode(unsigned char code);
// The UTF-8 text of one Windows-1252 character code.
std::string AnsiCharToUtf8(unsigned char code);
// The Windows-1252 code of a Unicode code point; 63 ('?') when it has none.
unsigned char UnicodeToAnsi(char32_t codePoint);

// --- Case --------------------------------------------------------------------------

// The lower-case letter of a capital of Windows-1252's Latin-1 half: A to Z and
// U+00C0 to U+00DE but the multiplication sign. Any other code point is itself.
char32_t FoldCase(char32_t codePoint);
// Whether two texts are equal with ASCII letters compared without regard to
// case, byte by byte; the rules of names in profiles, resources and components.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The text with its ASCII capitals lowered (or its small letters raised).
std::string LowerCaseAscii(std::string text);
std::string UpperCaseAscii(std::string text);
