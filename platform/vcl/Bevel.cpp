/*
 * Draws a bevel's edges through the Look helpers and registers the class and its enum names for
 * form descriptions. A setter stores a new shape or style and invalidates the control; Paint later
 * reads both fields to pick the drawing call. The registered properties go through the same
 * setters, so a value from a form description takes the same path as a call in code.
 */
#include "platform/vcl/Bevel.h"

#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Look.h"

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    // Size until something sets another; the fields are written directly, so no setter runs during
    // construction.
    m_Width = 50;
    m_Height = 50;
}

void TBevel::SetShape(TBevelShape shape)
{
    // Setting the current value again asks for no repaint.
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

void TBevel::Paint(TCanvas& canvas)
{
    const TRect r = ClientRect();
    // Every style but bsRaised draws lowered.
    const Look::TRelief relief = m_Style == TBevelStyle::bsRaised ? Look::TRelief::Raised : Look::TRelief::Lowered;
    switch (m_Shape) {
    case TBevelShape::bsBox:
        Look::BevelBox(canvas, r, relief);
        break;
    case TBevelShape::bsFrame:
        Look::BevelGroove(canvas, r, relief);
        break;
    case TBevelShape::bsTopLine:
        Look::BevelLine(canvas, r, Look::TSide::Top, relief);
        break;
    case TBevelShape::bsBottomLine:
        Look::BevelLine(canvas, r, Look::TSide::Bottom, relief);
        break;
    case TBevelShape::bsLeftLine:
        Look::BevelLine(canvas, r, Look::TSide::Left, relief);
        break;
    case TBevelShape::bsRightLine:
        Look::BevelLine(canvas, r, Look::TSide::Right, relief);
        break;
    // A spacer keeps its bounds but draws nothing.
    case TBevelShape::bsSpacer:
        break;
    }
}
