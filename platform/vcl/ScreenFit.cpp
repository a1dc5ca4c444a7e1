/*
 * Stateless integer geometry for picking a window's block scale, converting screen rectangles to
 * blocks and lowering windows.
 */
#include "platform/vcl/ScreenFit.h"

namespace {

// Division rounding toward minus infinity, and toward plus infinity.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
// Division truncates toward zero, so with positive b only positive remainders round up: 5/4 gives
// 2, -5/4 stays -1.
int CeilDiv(int a, int b) { return a / b + (a % b != 0 && a > 0 ? 1 : 0); }

} // namespace

int FittingScale(int densityScale, TSize window, TSize workArea)
{
    int scale = densityScale;
    while (scale > 1 && (window.cx * scale > workArea.cx || window.cy * scale > workArea.cy))
        --scale;
    return scale < 1 ? 1 : scale;
}

TRect BlocksInside(const TRect& screen, int scale)
{
    // Spans under one block can invert: 1 to 2 at scale 3 gives left 1, right 0.
    return {CeilDiv(screen.Left, scale), CeilDiv(screen.Top, scale), FloorDiv(screen.Right, scale),
            FloorDiv(screen.Bottom, scale)};
}

TRect WithReachableTitleBar(const TRect& window, const TRect& workArea)
{
    if (workArea.IsEmpty() || window.Top >= workArea.Top)
        return window;
    return window.Offset(0, workArea.Top - window.Top);
}
