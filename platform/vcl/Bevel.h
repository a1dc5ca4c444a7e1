#pragma once
// A bevel: a lowered or raised box, frame or line drawn on its parent, with
// nothing filled inside.
#include "platform/vcl/Controls.h"

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    const char* ClassName() const override { return "TBevel"; }

    TBevelShape Shape() const { return m_Shape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return m_Style; }
    void SetStyle(TBevelStyle style);

    void Paint(TCanvas& canvas) override;

private:
    TBevelShape m_Shape = TBevelShape::bsBox;
    TBevelStyle m_Style = TBevelStyle::bsLowered;
};
