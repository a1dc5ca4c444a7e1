#pragma once
// Text blocks as the class library lays them out: accelerator marks, word
// wrapping and alignment inside a rectangle.
#include <string>
#include <vector>

#include "platform/vcl/Alignment.h"
#include "platform/vcl/Types.h"

class TCanvas;

namespace TextLayout {

// "&&" becomes one "&"; a single "&" (which would underline the next letter) is dropped.
std::string StripAccel(const std::string& text);
// The caption's accelerator: the text shown before it and the letter that a
// single '&' marks. False when the caption has none.
bool FindAccel(const std::string& caption, std::string& before, std::string& letter);
// True when typed (a code point) is the caption's accelerator letter, whatever its case.
bool IsAccel(char32_t typed, const std::string& caption);

enum WrapMode { BreakAtSpaces, BreakLongWords };
// Splits text into lines no wider than width, breaking at spaces (and inside a
// word that is wider than the line, when asked). Line breaks in the text end lines.
std::vector<std::string> Wrap(TCanvas& canvas, const std::string& text, int width, WrapMode mode = BreakAtSpaces);

enum VAlign { VTop, VCenter, VBottom };
// Draws text in r with the canvas's font and brush.
void DrawBlock(TCanvas& canvas, const TRect& r, const std::string& text, TAlignment align, VAlign valign,
               bool wordWrap);

} // namespace TextLayout
