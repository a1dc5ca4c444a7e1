// The picture buttons of the slide puzzle's header: Start and Options, each
// raised and pressed, 80 x 30.
#pragma once

#include <string>

#include "tools/artgen_font.h"
#include "tools/artgen_image.h"

namespace artgen {

enum class SlideButton { Start, Options };

Image DrawSlideButton(const BitmapFont& font, SlideButton which, bool pressed);

} // namespace artgen
