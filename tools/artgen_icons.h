// The program icons of the welcome page and the window icon: 32 x 32 pixel art
// in the sixteen VGA colours on white.
#pragma once

#include "tools/artgen_image.h"

namespace artgen {

Image DrawWriteIcon();
Image DrawCalculatorIcon();
Image DrawNotepadIcon();
Image DrawPaintIcon();
Image DrawSystemInfoIcon();
Image DrawFileManagerIcon();
Image DrawBitSetIcon();
Image DrawSlideIcon();
Image DrawTetrisIcon();

// The window icon; its background is kIconTransparent, which is no VGA colour.
inline constexpr Rgb kIconTransparent = {1, 2, 3};
Image DrawWindowIcon();
// The same picture drawn for 16 x 16, where the menu's small icons need a
// design of their own rather than a shrunken one.
Image DrawSmallWindowIcon();

} // namespace artgen
