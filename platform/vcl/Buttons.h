#pragma once
// Speed buttons: flat-fronted push buttons with a picture or a caption that
// take no focus. The look is the Windows 95 push button: a raised edge, sunken
// while pressed, its face shifted one pixel down and right.
#include "platform/vcl/Controls.h"

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    const char* ClassName() const override { return "TSpeedButton"; }

    // The picture holds NumGlyphs images side by side: normal, then disabled.
    // The colour of its lower-left pixel is transparent.
    const TBitmap& Glyph() const { return m_Glyph; }
    void SetGlyph(const TBitmap& glyph);
    int NumGlyphs() const { return m_NumGlyphs; }
    void SetNumGlyphs(int n);

    // True while the mouse holds the button down over it.
    bool Pressed() const { return m_Down && m_Inside; }
    // Clicks the button as the mouse would: runs OnClick.
    void Click() override { TGraphicControl::Click(); }

    void Paint(TCanvas& canvas) override;
    bool DialogChar(char32_t ch) override;
    bool ClicksOnRelease() const override { return true; }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void PaintGlyph(TCanvas& canvas, int offset);
    void PaintCaption(TCanvas& canvas, int offset);

    TBitmap m_Glyph;
    int m_NumGlyphs = 1;
    bool m_Down = false;   // the left button went down on the control and is held
    bool m_Inside = false; // the pointer is over the control while held
};
