#include "platform/vcl/Look.h"

#include "platform/vcl/Graphics.h"

namespace Look {

namespace {

TRect Inset(const TRect& r, int n) { return {r.Left + n, r.Top + n, r.Right - n, r.Bottom - n}; }

// The colours of a relief: the one on the top and left, the one on the bottom and right.
struct TReliefColors {
    TColor TopLeft;
    TColor BottomRight;
};

TReliefColors ReliefColors(TRelief relief)
{
    if (relief == TRelief::Raised)
        return {clBtnHighlight, clBtnShadow};
    return {clBtnShadow, clBtnHighlight};
}

// The pen as a drawing found it, put back when the drawing is done.
class TPenScope {
public:
    explicit TPenScope(TCanvas& canvas) : m_Canvas(canvas), m_Saved(canvas.Pen) { m_Canvas.Pen.Width = 1; }
    ~TPenScope() { m_Canvas.Pen = m_Saved; }
    TPenScope(const TPenScope&) = delete;
    TPenScope& operator=(const TPenScope&) = delete;

private:
    TCanvas& m_Canvas;
    TPen m_Saved;
};

// The brush likewise.
class TBrushScope {
public:
    explicit TBrushScope(TCanvas& canvas) : m_Canvas(canvas), m_Saved(canvas.Brush) {}
    ~TBrushScope() { m_Canvas.Brush = m_Saved; }
    TBrushScope(const TBrushScope&) = delete;
    TBrushScope& operator=(const TBrushScope&) = delete;

private:
    TCanvas& m_Canvas;
    TBrush m_Saved;
};

void Fill(TCanvas& canvas, const TRect& r, TColor color)
{
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = color;
    canvas.FillRect(r);
}

// A box with corners (l, t) and (r, b), both inside it, in two strokes that
// each leave out their end point: first from the bottom-left corner up and
// along the top, second from the top-right corner down and back along the
// bottom.
void StrokeBox(TCanvas& canvas, int l, int t, int r, int b, TColor first, TColor second)
{
    canvas.Pen.Color = first;
    canvas.MoveTo(l, b);
    canvas.LineTo(l, t);
    canvas.LineTo(r, t);
    canvas.Pen.Color = second;
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
}

void StrokeLine(TCanvas& canvas, TColor color, int x1, int y1, int x2, int y2)
{
    canvas.Pen.Color = color;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The filled face of a scroll bar square, inside its frame.
void ScrollFace(TCanvas& canvas, const TRect& r, TButtonState state)
{
    Fill(canvas, r, clBtnFace);
    if (state == TButtonState::Down) {
        Bevel(canvas, r, clBtnShadow, clBtnFace);
        return;
    }
    Bevel(canvas, r, clBtnHighlight, clBtnShadow);
    Bevel(canvas, Inset(r, 1), clBtnFace, clBtnShadow);
}

// A solid triangle, 7 pixels wide and 4 high, its tip on column cx.
void Triangle(TCanvas& canvas, int cx, int top, TArrow arrow, TColor color)
{
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = color;
    for (int row = 0; row < 4; ++row) {
        const int half = arrow == TArrow::Up ? row : 3 - row;
        canvas.FillRect({cx - half, top + row, cx + half + 1, top + row + 1});
    }
}

} // namespace

// --- Frames ------------------------------------------------------------------------

void Bevel(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight)
{
    if (r.IsEmpty())
        return;
    TBrushScope brush(canvas);
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = topLeft;
    canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    canvas.Brush.Color = bottomRight;
    canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
}

TRect Edge(TCanvas& canvas, const TRect& r, TRelief relief, int width)
{
    const TReliefColors c = ReliefColors(relief);
    TRect inner = r;
    for (int i = 0; i < width; ++i) {
        Bevel(canvas, inner, c.TopLeft, c.BottomRight);
        inner = Inset(inner, 1);
    }
    return inner;
}

TRect SunkenField(TCanvas& canvas, const TRect& r)
{
    Bevel(canvas, r, clBtnShadow, clBtnHighlight);
    Bevel(canvas, Inset(r, 1), clBlack, clBtnFace);
    return Inset(r, 2);
}

// --- Buttons -----------------------------------------------------------------------

void PushButton(TCanvas& canvas, const TRect& r, TButtonState state)
{
    TBrushScope brush(canvas);
    Fill(canvas, r, clBtnFace);
    if (state == TButtonState::Down) {
        Bevel(canvas, r, clBtnShadow, clBtnHighlight);
        Bevel(canvas, Inset(r, 1), clBlack, clBtnFace);
    } else {
        Bevel(canvas, r, clBtnFace, clBlack);
        Bevel(canvas, Inset(r, 1), clBtnHighlight, clBtnShadow);
    }
}

void ScrollButton(TCanvas& canvas, const TRect& r, TButtonState state)
{
    TBrushScope brush(canvas);
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = clBlack;
    canvas.FrameRect(r);
    ScrollFace(canvas, Inset(r, 1), state);
}

void ScrollArrowButton(TCanvas& canvas, const TRect& r, TArrow arrow, TButtonState state, bool enabled)
{
    TBrushScope brush(canvas);
    ScrollButton(canvas, r, state);
    // The tip stands in the middle of the face that the bevel leaves.
    const int shift = state == TButtonState::Down ? 1 : 0;
    const int cx = r.Left + (r.Width() - 1) / 2 + shift;
    const int top = r.Top + (r.Height() - 4) / 2 + shift;
    Triangle(canvas, cx, top, arrow, enabled ? clBlack : clBtnShadow);
}

// --- Bevel shapes ------------------------------------------------------------------

void BevelBox(TCanvas& canvas, const TRect& r, TRelief relief)
{
    TPenScope pen(canvas);
    const TReliefColors c = ReliefColors(relief);
    StrokeBox(canvas, r.Left, r.Top, r.Right - 1, r.Bottom - 1, c.TopLeft, c.BottomRight);
}

void BevelGroove(TCanvas& canvas, const TRect& r, TRelief relief)
{
    TPenScope pen(canvas);
    const TReliefColors c = ReliefColors(relief);
    StrokeBox(canvas, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, c.BottomRight, c.BottomRight);
    StrokeBox(canvas, r.Left, r.Top, r.Right - 2, r.Bottom - 2, c.TopLeft, c.TopLeft);
}

void BevelLine(TCanvas& canvas, const TRect& r, TSide side, TRelief relief)
{
    TPenScope pen(canvas);
    const TReliefColors c = ReliefColors(relief);
    switch (side) {
    case TSide::Top:
        StrokeLine(canvas, c.TopLeft, r.Left, r.Top, r.Right, r.Top);
        StrokeLine(canvas, c.BottomRight, r.Left, r.Top + 1, r.Right, r.Top + 1);
        break;
    case TSide::Bottom:
        StrokeLine(canvas, c.TopLeft, r.Left, r.Bottom - 2, r.Right, r.Bottom - 2);
        StrokeLine(canvas, c.BottomRight, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
        break;
    case TSide::Left:
        StrokeLine(canvas, c.TopLeft, r.Left, r.Top, r.Left, r.Bottom);
        StrokeLine(canvas, c.BottomRight, r.Left + 1, r.Top, r.Left + 1, r.Bottom);
        break;
    case TSide::Right:
        StrokeLine(canvas, c.TopLeft, r.Right - 2, r.Top, r.Right - 2, r.Bottom);
        StrokeLine(canvas, c.BottomRight, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
        break;
    }
}

} // namespace Look
