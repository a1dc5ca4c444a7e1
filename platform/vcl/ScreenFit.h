#pragma once
// How a window drawn at 96 dots per inch is shown on a dense or a small
// screen, the same on every display: the block scale it still fits at, and
// the mend that keeps the title bar of a window taller than the screen
// within reach.
#include "platform/vcl/Types.h"

// The largest whole scale from 1 to densityScale at which a window of
// `window` pixels, each shown as a block of scale x scale screen pixels, fits
// a work area of `workArea` screen pixels; 1 when even scale 1 does not fit.
int FittingScale(int densityScale, TSize window, TSize workArea);

// The whole blocks of `scale` screen pixels that lie inside a rectangle of
// screen pixels whose origin is the toolkit's (0, 0): its left and top
// rounded up, its right and bottom rounded down.
TRect BlocksInside(const TRect& screen, int scale);

// The window moved down to the work area's top when it starts above it: a
// window taller than the work area, centred, would otherwise have its title
// bar, the only place to drag or close it, out of reach.
TRect WithReachableTitleBar(const TRect& window, const TRect& workArea);
