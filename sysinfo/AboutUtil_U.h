#pragma once
// Helpers of the about window's system pages.
#include <string>

// Fits S to Width characters: cut when longer, else Fill repeated once per
// missing character before S (or after it when AtEnd).
std::string PadText(const std::string& S, const std::string& Fill, int Width, bool AtEnd);
