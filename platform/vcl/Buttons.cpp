#include "platform/vcl/Buttons.h"

#include <algorithm>

#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Look.h"
#include "platform/vcl/TextLayout.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner)
{
    m_Width = 25;
    m_Height = 25;
}

void TSpeedButton::SetGlyph(const TBitmap& glyph)
{
    m_Glyph = glyph;
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int n)
{
    n = std::clamp(n, 1, 4);
    if (n == m_NumGlyphs)
        return;
    m_NumGlyphs = n;
    Invalidate();
}

// --- Painting --------------------------------------------------------------------

void TSpeedButton::Paint(TCanvas& canvas)
{
    const bool pressed = Pressed();
    Look::PushButton(canvas, ClientRect(), pressed ? Look::TButtonState::Down : Look::TButtonState::Up);
    const int offset = pressed ? 1 : 0;
    if (!m_Glyph.Empty())
        PaintGlyph(canvas, offset);
    if (!Caption().empty())
        PaintCaption(canvas, offset);
}

void TSpeedButton::PaintGlyph(TCanvas& canvas, int offset)
{
    const int w = m_Glyph.Width() / m_NumGlyphs;
    const int h = m_Glyph.Height();
    if (w <= 0)
        return;
    // The disabled image is the second one when the picture has it.
    const int index = (!Enabled() && m_NumGlyphs >= 2) ? 1 : 0;
    TBitmap image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Pixels().SetPixel(x, y, m_Glyph.Pixels().Pixel(index * w + x, y));
    const std::uint32_t transparent = m_Glyph.Pixels().Pixel(0, h - 1);
    const int x = (Width() - w + 1) / 2 + offset;
    const int y = (Height() - h + 1) / 2 + offset;
    canvas.DrawTransparent(x, y, image, transparent);
}

void TSpeedButton::PaintCaption(TCanvas& canvas, int offset)
{
    canvas.Font = Font();
    canvas.Brush.Style = TBrushStyle::Clear;
    const std::string shown = TextLayout::StripAccel(Caption());
    const TSize size = canvas.TextExtent(shown);
    const int x = (Width() - size.cx + 1) / 2 + offset;
    const int y = (Height() - size.cy + 1) / 2 + offset;
    const TFontMetrics metrics = canvas.Metrics();
    std::string before, letter;
    const bool accel = TextLayout::FindAccel(Caption(), before, letter);
    auto text = [&](int tx, int ty, TColor color) {
        canvas.Font.SetColor(color);
        canvas.TextOut(tx, ty, shown);
        if (accel) {
            const int ux = tx + canvas.TextWidth(before);
            canvas.Brush.Style = TBrushStyle::Solid;
            canvas.Brush.Color = color;
            canvas.FillRect({ux, ty + metrics.Ascent + 1, ux + canvas.TextWidth(letter), ty + metrics.Ascent + 2});
            canvas.Brush.Style = TBrushStyle::Clear;
        }
    };
    if (Enabled()) {
        text(x, y, Font().Color());
    } else {
        // Disabled text is engraved: a highlight one pixel down and right, the shadow above it.
        text(x + 1, y + 1, clBtnHighlight);
        text(x, y, clBtnShadow);
    }
}

// --- Input ---------------------------------------------------------------------

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        m_Down = true;
        m_Inside = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    if (m_Down) {
        const bool inside = ClientRect().Contains(x, y);
        if (inside != m_Inside) {
            m_Inside = inside;
            Invalidate();
        }
    }
    TGraphicControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // As the class library's speed button: the release is reported, the button
    // comes up, and then it clicks when the release was on it; the second
    // press of a double click clicks too, so two quick presses act twice.
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !m_Down)
        return;
    const bool click = ClientRect().Contains(x, y);
    m_Down = false;
    m_Inside = false;
    Invalidate();
    if (click && Enabled())
        Click();
}

bool TSpeedButton::DialogChar(char32_t ch)
{
    // As the class library's: the button must be enabled and shown, its
    // parent showing (a docked window on a hidden page takes no accelerators).
    if (!TextLayout::IsAccel(ch, Caption()) || !Enabled() || !Showing())
        return false;
    Click();
    return true;
}

// --- Form descriptions -------------------------------------------------------------

void RegisterButtonsClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormClass<TSpeedButton>(
        "TSpeedButton", "TControl",
        {
            {"Glyph", [](Ctx& ctx, TSpeedButton& x, const Prop& p) { x.SetGlyph(PictureValue(ctx, p)); }},
            {"NumGlyphs", IntProperty(&TSpeedButton::SetNumGlyphs)},
        });
}
