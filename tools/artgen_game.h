// The game window's artwork: the pictures of its speed buttons and its icon.
#pragma once

#include "tools/artgen_image.h"

namespace artgen {

// Olive, the transparent colour of every speed-button picture (taken from its
// lower-left pixel by the button).
inline constexpr Rgb kGlyphBackground = kOlive;

enum class ArrowDirection { Left, Right, Down };
// 32 x 16, VGA colours: a red arrow, and beside it its grey outline for the
// disabled button.
Image DrawArrowGlyph(ArrowDirection direction);
// 36 x 18: two green arrows chasing each other round a circle, and beside them
// their grey outline.
Image DrawRotateGlyph();
// 32 x 32, VGA colours on kIconTransparent: a glass with falling blocks.
Image DrawGameWindowIcon();

} // namespace artgen
