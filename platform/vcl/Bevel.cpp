#include "platform/vcl/Bevel.h"

#include "platform/vcl/FormRegistry.h"

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    m_Width = 50;
    m_Height = 50;
}

void TBevel::SetShape(TBevelShape shape)
{
    if (shape == m_Shape)
        return;
    m_Shape = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style)
{
    if (style == m_Style)
        return;
    m_Style = style;
    Invalidate();
}

void RegisterBevelClasses()
{
    RegisterFormEnum<TBevelShape>({{"bsBox", TBevelShape::bsBox}, {"bsFrame", TBevelShape::bsFrame},
                                   {"bsTopLine", TBevelShape::bsTopLine}, {"bsBottomLine", TBevelShape::bsBottomLine},
                                   {"bsLeftLine", TBevelShape::bsLeftLine}, {"bsRightLine", TBevelShape::bsRightLine},
                                   {"bsSpacer", TBevelShape::bsSpacer}});
    RegisterFormEnum<TBevelStyle>({{"bsLowered", TBevelStyle::bsLowered}, {"bsRaised", TBevelStyle::bsRaised}});
    RegisterFormClass<TBevel>(
        "TBevel", "TControl",
        {
            {"Shape", EnumProperty(&TBevel::SetShape)},
            {"Style", EnumProperty(&TBevel::SetStyle)},
        });
}

namespace {

// The two strokes of a box with corners (l, t) and (r, b), both inside it:
// first colour from the bottom-left corner up and along the top, second from
// the top-right corner down and back along the bottom, each leaving out its
// end point, so the bottom-left corner keeps the first colour.
void BevelRect(TCanvas& canvas, int l, int t, int r, int b, TColor first, TColor second)
{
    canvas.Pen.Color = first;
    canvas.MoveTo(l, b);
    canvas.LineTo(l, t);
    canvas.LineTo(r, t);
    canvas.Pen.Color = second;
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
}

void BevelLine(TCanvas& canvas, TColor color, int x1, int y1, int x2, int y2)
{
    canvas.Pen.Color = color;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

} // namespace

void TBevel::Paint(TCanvas& canvas)
{
    TColor c1 = clBtnShadow, c2 = clBtnHighlight;
    if (m_Style == TBevelStyle::bsRaised)
        std::swap(c1, c2);
    canvas.Pen.Width = 1;
    const int w = Width(), h = Height();
    switch (m_Shape) {
    case TBevelShape::bsBox:
        BevelRect(canvas, 0, 0, w - 1, h - 1, c1, c2);
        break;
    case TBevelShape::bsFrame:
        // Two boxes one pixel apart, in opposite colours: an etched groove.
        BevelRect(canvas, 1, 1, w - 1, h - 1, c2, c2);
        BevelRect(canvas, 0, 0, w - 2, h - 2, c1, c1);
        break;
    case TBevelShape::bsTopLine:
        BevelLine(canvas, c1, 0, 0, w, 0);
        BevelLine(canvas, c2, 0, 1, w, 1);
        break;
    case TBevelShape::bsBottomLine:
        BevelLine(canvas, c1, 0, h - 2, w, h - 2);
        BevelLine(canvas, c2, 0, h - 1, w, h - 1);
        break;
    case TBevelShape::bsLeftLine:
        BevelLine(canvas, c1, 0, 0, 0, h);
        BevelLine(canvas, c2, 1, 0, 1, h);
        break;
    case TBevelShape::bsRightLine:
        BevelLine(canvas, c1, w - 2, 0, w - 2, h);
        BevelLine(canvas, c2, w - 1, 0, w - 1, h);
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}
