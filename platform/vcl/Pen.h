#pragma once
#include "platform/vcl/Colors.h"

// How the canvas strokes lines and outlines.
class TPen {
public:
    TColor Color = clBlack;
    int Width = 1;  // above 1: round ends and round joins
};
