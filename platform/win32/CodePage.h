#pragma once
// Text encodings: UTF-8, the program's text, and Windows-1252, the code page
// of the 1990 program's characters.
#include <string>

// Appends one Unicode code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// The UTF-8 text of one Windows-1252 character code (undefined codes give the
// control character of the same number, as the code page's best fit does).
std::string AnsiCharToUtf8(unsigned char code);
// The Windows-1252 code of a Unicode code point; 63 ('?') when it has none.
unsigned char UnicodeToAnsi(char32_t codePoint);
