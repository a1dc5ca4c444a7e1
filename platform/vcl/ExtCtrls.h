#pragma once
// Panels, pictures, timers and notebooks. The timer has a file of its own
// beside the loop that runs it; units that use one find it here, as in the
// class library.
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timer.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A filled rectangle with optional bevels and a centred caption; holds controls.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    const char* ClassName() const override { return "TPanel"; }

    TBevelCut BevelOuter() const { return m_BevelOuter; }
    void SetBevelOuter(TBevelCut b) { m_BevelOuter = b; Invalidate(); }
    TBevelCut BevelInner() const { return m_BevelInner; }
    void SetBevelInner(TBevelCut b) { m_BevelInner = b; Invalidate(); }
    int BevelWidth() const { return m_BevelWidth; }
    void SetBevelWidth(int w) { m_BevelWidth = w; Invalidate(); }
    TAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TAlignment a) { m_Alignment = a; Invalidate(); }

    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }

private:
    TBevelCut m_BevelOuter = TBevelCut::bvRaised;
    TBevelCut m_BevelInner = TBevelCut::bvNone;
    int m_BevelWidth = 1;
    TAlignment m_Alignment = TAlignment::taCenter;
};

// A picture. Its canvas (the bitmap's) is created on first use at the
// control's size when the control holds no picture yet.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    const char* ClassName() const override { return "TImage"; }

    TBitmap& Picture() { return m_Picture; }
    const TBitmap& Picture() const { return m_Picture; }
    // A copy of the picture, never a shared reference.
    void AssignPicture(const TBitmap& picture);
    TCanvas& Canvas();

    bool Stretch() const { return m_Stretch; }
    void SetStretch(bool v) { m_Stretch = v; Invalidate(); }
    bool Center() const { return m_Center; }
    void SetCenter(bool v) { m_Center = v; Invalidate(); }
    // The picture's bottom-left pixel colour is left out when drawing.
    bool Transparent() const { return m_Transparent; }
    void SetTransparent(bool v) { m_Transparent = v; Invalidate(); }
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool v);

    void Paint(TCanvas& canvas) override;
    bool Opaque() const override;

private:
    TBitmap m_Picture;
    bool m_Stretch = false;
    bool m_Center = false;
    bool m_Transparent = false;
    bool m_AutoSize = false;
};

// One page of a notebook.
class TPage : public TCustomControl {
public:
    explicit TPage(TComponent* owner);
    const char* ClassName() const override { return "TPage"; }
    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }
};

// Pages stacked on top of each other, one shown at a time.
class TNotebook : public TCustomControl {
public:
    explicit TNotebook(TComponent* owner);
    const char* ClassName() const override { return "TNotebook"; }

    int PageCount() const;
    TPage* Page(int index) const;
    int PageIndex() const { return m_PageIndex; }
    // An index outside the pages, or the page already shown, changes nothing;
    // another page is shown and OnPageChanged follows, with the notebook as sender.
    void SetPageIndex(int index);
    // Shows the page without raising OnPageChanged (used while loading).
    void ShowPageQuietly(int index);
    std::string ActivePage() const;

    TNotifyEvent OnPageChanged;
    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }

private:
    int m_PageIndex = -1;
};
