#pragma once
// Labels, memos and list boxes.
#include "platform/vcl/Controls.h"

enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TBorderStyle { bsNone, bsSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A text on its parent. AutoSize fits the bounds to the caption; a label that
// is not transparent fills its bounds with its colour first.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    const char* ClassName() const override { return "TLabel"; }

    TAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TAlignment a) { m_Alignment = a; Invalidate(); }
    TTextLayout Layout() const { return m_Layout; }
    void SetLayout(TTextLayout l) { m_Layout = l; Invalidate(); }
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return m_WordWrap; }
    void SetWordWrap(bool v) { m_WordWrap = v; AdjustSize(); Invalidate(); }
    bool Transparent() const { return m_Transparent; }
    void SetTransparent(bool v) { m_Transparent = v; Invalidate(); }
    // "&&" shows one ampersand; a single "&" underlines the next letter.
    bool ShowAccelChar() const { return m_ShowAccelChar; }
    void SetShowAccelChar(bool v) { m_ShowAccelChar = v; AdjustSize(); Invalidate(); }

    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return !m_Transparent; }
    // Fits the size to the caption when AutoSize is on.
    void AdjustSize();

protected:
    void TextChanged() override { AdjustSize(); }
    void FontChanged() override { AdjustSize(); Invalidate(); }

private:
    TAlignment m_Alignment = TAlignment::taLeftJustify;
    TTextLayout m_Layout = TTextLayout::tlTop;
    bool m_AutoSize = true;
    bool m_WordWrap = false;
    bool m_Transparent = false;
    bool m_ShowAccelChar = true;
};

// Lines of text, shown read-only, wrapped at the width when WordWrap is on.
class TMemo : public TCustomControl {
public:
    explicit TMemo(TComponent* owner);
    const char* ClassName() const override { return "TMemo"; }

    TStrings& Lines() { return m_Lines; }
    const TStrings& Lines() const { return m_Lines; }
    TBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(TBorderStyle b) { m_BorderStyle = b; Invalidate(); }
    bool WordWrap() const { return m_WordWrap; }
    void SetWordWrap(bool v) { m_WordWrap = v; Invalidate(); }
    bool ReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool v) { m_ReadOnly = v; }
    TScrollStyle ScrollBars() const { return m_ScrollBars; }
    void SetScrollBars(TScrollStyle s) { m_ScrollBars = s; Invalidate(); }
    TAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TAlignment a) { m_Alignment = a; Invalidate(); }

    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }
    // The lines as displayed, after wrapping at the client width.
    std::vector<std::string> DisplayLines(TCanvas& canvas) const;

private:
    // Where the lines go: the text rectangle and the height of a row.
    struct TTextGeometry {
        TRect Text;
        int LineHeight = 1;
    };
    TTextGeometry Geometry(TCanvas& canvas) const;
    // Marks only the rows whose displayed text changed since it was last laid
    // out; the whole memo when the number of rows changed.
    void LinesChanged();
    // Lays the lines out into m_Shown unless it already holds them as they are
    // now, in the current font, width and wrapping.
    void LayOut(TCanvas& canvas);
    // True when the line shows unwrapped, on one row of its own.
    bool ShowsAsIs(TCanvas& canvas, const std::string& line) const;
    // DisplayLines, telling whether every line showed as it is.
    std::vector<std::string> DisplayLines(TCanvas& canvas, bool& asIs) const;

    // What places the rows: m_Shown was laid out with these.
    struct TLayoutKey {
        int Width = 0;
        TFont Font;
        bool WordWrap = false;
        TBorderStyle BorderStyle = TBorderStyle::bsNone;
        friend bool operator==(const TLayoutKey&, const TLayoutKey&) = default;
    };
    TLayoutKey CurrentKey() const { return {ClientWidth(), Font(), m_WordWrap, m_BorderStyle}; }

    TStrings m_Lines;
    std::vector<std::string> m_Shown;  // the displayed lines as last laid out
    bool m_ShownValid = false;
    bool m_ShownAsIs = false;  // each line of m_Shown is the line of m_Lines at its index
    TLayoutKey m_ShownKey;
    unsigned long long m_ShownGeneration = 0;  // of the lines m_Shown holds
    TBorderStyle m_BorderStyle = TBorderStyle::bsSingle;
    bool m_WordWrap = true;
    bool m_ReadOnly = false;
    TScrollStyle m_ScrollBars = TScrollStyle::ssNone;
    TAlignment m_Alignment = TAlignment::taLeftJustify;
};

// One item per row of ItemHeight pixels.
class TListBox : public TCustomControl {
public:
    explicit TListBox(TComponent* owner);
    const char* ClassName() const override { return "TListBox"; }

    TStrings& Items() { return m_Items; }
    const TStrings& Items() const { return m_Items; }
    int ItemHeight() const { return m_ItemHeight; }
    void SetItemHeight(int h) { m_ItemHeight = h > 0 ? h : 1; Invalidate(); }
    TBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(TBorderStyle b) { m_BorderStyle = b; Invalidate(); }
    int ItemIndex() const { return m_ItemIndex; }
    void SetItemIndex(int i);
    int TopIndex() const { return m_TopIndex; }

    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool MouseWheel(int delta, int x, int y) override;

private:
    TStrings m_Items;
    int m_ItemHeight = 13;
    TBorderStyle m_BorderStyle = TBorderStyle::bsSingle;
    int m_ItemIndex = -1;
    int m_TopIndex = 0;
};
