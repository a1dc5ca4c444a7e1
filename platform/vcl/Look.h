#pragma once
// The 1990 look: the bevels, sunken fields and button edges of the controls,
// drawn in one place so that every control is lit the same way. Light falls
// from the top left: a raised edge has the highlight on its top and left and
// the shadow on its bottom and right, a lowered one the other way round.
//
// Each function leaves the canvas's pen and brush as it found them.
#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

class TCanvas;

namespace Look {

enum class TRelief { Lowered, Raised };
enum class TButtonState { Up, Down };
enum class TSide { Top, Bottom, Left, Right };
enum class TArrow { Up, Down };

// A one-pixel frame just inside r: topLeft on the top row and the left
// column, then bottomRight on the bottom row and the right column, which
// take the two corners where the colours meet. Nothing for an empty r.
void Bevel(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight);

// A panel's bevel: width one-pixel frames, each inside the one before.
// Returns r less the bevel, however small that leaves it.
TRect Edge(TCanvas& canvas, const TRect& r, TRelief relief, int width);

// The sunken field of a memo or a list box, two pixels deep: shadow and
// highlight outside, black and button face inside. Returns the field within.
TRect SunkenField(TCanvas& canvas, const TRect& r);

// A Windows 95 push button (the speed button), its face filled. Up, it is
// raised: the dark line outside and the shadow inside on the bottom and
// right. Down, it is sunken: the shadow outside and the dark line inside on
// the top and left.
void PushButton(TCanvas& canvas, const TRect& r, TButtonState state);

// A square of a scroll bar (an arrow button or the thumb): a black frame
// around a button face with white on the top and left and a two-pixel shadow
// on the bottom and right; down, only a one-pixel shadow on the top and left.
void ScrollButton(TCanvas& canvas, const TRect& r, TButtonState state);
// The same with its arrow, a solid triangle 7 pixels wide and 4 high in the
// middle of the face, moved a pixel down and right while the button is down;
// grey when the bar is disabled.
void ScrollArrowButton(TCanvas& canvas, const TRect& r, TArrow arrow, TButtonState state, bool enabled);

// The shapes of a bevel control, stroked with a one-pixel pen as GDI strokes
// them. The box: the first colour from the bottom-left corner up and along
// the top, the second from the top-right corner down and back along the
// bottom, so the bottom-left corner keeps the first colour.
void BevelBox(TCanvas& canvas, const TRect& r, TRelief relief);
// An etched groove: two boxes one pixel apart, in opposite colours.
void BevelGroove(TCanvas& canvas, const TRect& r, TRelief relief);
// An etched line two pixels wide along one side of r.
void BevelLine(TCanvas& canvas, const TRect& r, TSide side, TRelief relief);

} // namespace Look
