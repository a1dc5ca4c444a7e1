#pragma once
#include "platform/vcl/Colors.h"

// How the canvas fills rectangles, shapes and the cells of text; a clear
// brush leaves what is beneath.
enum class TBrushStyle { Solid, Clear };

class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};
