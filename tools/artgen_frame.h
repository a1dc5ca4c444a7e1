// The wooden picture frame around the memo of the CPU usage page, drawn as one
// picture and cut into the four strips the page places around the memo.
#pragma once

#include "tools/artgen_image.h"

namespace artgen {

struct Frame {
    Image left;   // 43 x 336, with the two left corners
    Image right;  // 20 x 336, with the two right corners
    Image top;    // 205 x 3
    Image bottom; // 205 x 8
};

Frame DrawFrame();

} // namespace artgen
