/*
 * Sizes and paints labels, memos and list boxes, and registers them for form descriptions. A label
 * measures the same text it paints. A memo keeps its wrapped rows in m_Shown, together with the
 * layout key and the generation of the lines they were made for: LinesChanged compares new rows
 * with them to repaint as little as it can, and LayOut renews them at paint time when key or
 * generation no longer match. A list box paints from m_TopIndex and brings that and its selection
 * back into range when the items change.
 */
#include "platform/vcl/StdCtrls.h"

#include <algorithm>

#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Look.h"
#include "platform/vcl/TextLayout.h"

// --- TLabel ------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetParentColor(true);
    m_Width = 65;
    m_Height = 17;
}

void TLabel::SetAutoSize(bool v)
{
    // Switching it on fits the label at once; switching it off leaves the last size.
    m_AutoSize = v;
    AdjustSize();
}

void TLabel::AdjustSize()
{
    if (!m_AutoSize)
        return;
    TCanvas measure;
    measure.Font = Font();
    std::string text = m_ShowAccelChar ? TextLayout::StripAccel(Caption()) : Caption();
    // With word wrap the width is given and only the height follows: three lines of height 13 make
    // 39.
    if (m_WordWrap) {
        auto lines = TextLayout::Wrap(measure, text, Width());
        SetBounds(Left(), Top(), Width(), static_cast<int>(lines.size()) * measure.Metrics().Height);
    } else {
        TSize size = measure.TextExtent(text);
        // An empty caption still takes the height of one line.
        if (text.empty())
            size.cy = measure.Metrics().Height;
        // An aligned label keeps the size its alignment gives it.
        if (Align() == TAlign::alTop || Align() == TAlign::alBottom || Align() == TAlign::alClient)
            size.cx = Width();
        // alClient is in both tests, so such a label keeps its width and its height.
        if (Align() == TAlign::alLeft || Align() == TAlign::alRight || Align() == TAlign::alClient)
            size.cy = Height();
        SetBounds(Left(), Top(), size.cx, size.cy);
    }
}

void TLabel::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    if (!m_Transparent) {
        canvas.Brush.Color = Color();
        canvas.FillRect(r);
    }
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font = Font();
    std::string text = m_ShowAccelChar ? TextLayout::StripAccel(Caption()) : Caption();
    // Has to come after the font is assigned, which would overwrite the grey.
    if (!Enabled())
        canvas.Font.SetColor(clGrayText);
    TextLayout::DrawBlock(canvas, r, text, m_Alignment, m_Layout == TTextLayout::tlCenter ? TextLayout::VCenter
                                                          : m_Layout == TTextLayout::tlBottom ? TextLayout::VBottom
                                                                                               : TextLayout::VTop,
                          m_WordWrap);
}

// --- TMemo -------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clWindow);
    m_Width = 185;
    m_Height = 89;
    m_Lines.OnChange = [this] { LinesChanged(); };
    m_Lines.SetWritableEndLine(true);
}

TMemo::TTextGeometry TMemo::Geometry(TCanvas& canvas) const
{
    const TRect r = ClientRect();
    const int margin = m_BorderStyle == TBorderStyle::bsSingle ? 3 : 1;
    const int inset = margin > 1 ? 2 : 0;
    // A client area of 100 by 50 at the origin with a single border gives text from 3 to 97 across
    // and 2 to 48 down. The line height is at least 1, so rows always move down.
    return {{r.Left + margin, r.Top + inset, r.Right - margin, r.Bottom - inset}, std::max(1, canvas.Metrics().Height)};
}

// Works out the new rows, marks for repainting only where they differ from the ones last laid out,
// then keeps them for the next paint.
void TMemo::LinesChanged()
{
    TCanvas measure;
    measure.Font = Font();
    const std::vector<std::string>& source = m_Lines.Lines();
    std::vector<std::string> lines;
    bool asIs = false;
    // While m_ShownAsIs holds, row i is line i. An added or removed line changes the count and
    // takes the full wrap below.
    if (m_ShownValid && m_ShownAsIs && m_ShownKey == CurrentKey() && m_Shown.size() == source.size()) {
        // Every line showed as it is, one row each: only the lines that changed
        // need measuring, as long as each of them still shows as it is.
        lines = m_Shown;
        asIs = true;
        for (size_t i = 0; i < source.size() && asIs; ++i)
            if (source[i] != m_Shown[i]) {
                // The first changed line that needs wrapping ends the loop; the rows patched so
                // far are then thrown away and all lines are wrapped again.
                asIs = ShowsAsIs(measure, source[i]);
                lines[i] = source[i];
            }
    }
    if (!asIs)
        lines = DisplayLines(measure, asIs);
    // Another row count or layout key can move any row, so the comparison by index would mean
    // nothing.
    if (!m_ShownValid || !(m_ShownKey == CurrentKey()) || lines.size() != m_Shown.size()) {
        Invalidate();
    } else {
        const TTextGeometry g = Geometry(measure);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int y = g.Text.Top + static_cast<int>(i) * g.LineHeight;
            // Rows from here on start below the text area and are not drawn, so their changes need
            // no repaint.
            if (y >= g.Text.Bottom)
                break;
            if (lines[i] == m_Shown[i])
                continue;
            TRect row{g.Text.Left, y, g.Text.Right, y + g.LineHeight};
            // A centred or right-justified row shifts as a whole when its width changes, so there
            // the full row stays marked.
            if (m_Alignment == TAlignment::taLeftJustify) {
                // Left-justified text moves only after the first character that
                // changed: from there to the end of the longer of the two. Pens
                // advance glyph by glyph, so the prefix measures the same in
                // both; the margin holds glyphs that reach past their advance.
                const std::string& was = m_Shown[i];
                const std::string& now = lines[i];
                size_t same = 0;
                while (same < was.size() && same < now.size() && was[same] == now[same])
                    ++same;
                // "é" (C3 A9) and "è" (C3 A8) share their first byte: same is 1, now[1] is a
                // continuation byte, and the count goes back to 0. At the end of now the index
                // reads the terminating null, which stops the loop.
                while (same > 0 && (static_cast<unsigned char>(now[same]) & 0xC0) == 0x80)
                    --same;  // back to the start of a character
                const int margin = g.LineHeight;
                const int from = g.Text.Left + measure.TextWidth(now.substr(0, same)) - margin;
                // With the text starting at 3, a line height of 16, a common prefix of 40 pixels
                // and widths of 90 and 70, the part from 27 to 109 is marked.
                const int to = g.Text.Left + std::max(measure.TextWidth(was), measure.TextWidth(now)) + margin;
                row.Left = std::max(row.Left, from);
                row.Right = std::min(row.Right, to);
            }
            InvalidatePart(row.Intersect(g.Text));
        }
    }
    // Replaced only after the comparison, which needs the old rows.
    m_Shown = std::move(lines);
    m_ShownAsIs = asIs;
    m_ShownValid = true;
    m_ShownKey = CurrentKey();
    // With key and generation recorded, LayOut finds the rows current at the next paint and does
    // not wrap them again.
    m_ShownGeneration = m_Lines.Generation();
}

// Measures with the font already set in canvas, so the memo's font must be assigned before the
// call. It marks nothing for repainting.
void TMemo::LayOut(TCanvas& canvas)
{
    const TLayoutKey key = CurrentKey();
    if (m_ShownValid && m_ShownKey == key && m_ShownGeneration == m_Lines.Generation())
        return;
    m_Shown = DisplayLines(canvas, m_ShownAsIs);
    m_ShownValid = true;
    m_ShownKey = key;
    m_ShownGeneration = m_Lines.Generation();
}

bool TMemo::ShowsAsIs(TCanvas& canvas, const std::string& line) const
{
    // A line of one paragraph that fits is shown as it is, as wrapping would show it.
    const int margin = m_BorderStyle == TBorderStyle::bsSingle ? 3 : 1;
    // Without word wrap every line passes unmeasured. Otherwise, at a client width of 185 with a
    // single border, a line may be up to 179 pixels wide.
    return !m_WordWrap || line.empty() ||
           (line.find_first_of("\r\n") == std::string::npos && canvas.TextWidth(line) <= ClientWidth() - 2 * margin);
}

std::vector<std::string> TMemo::DisplayLines(TCanvas& canvas) const
{
    bool asIs = true;
    return DisplayLines(canvas, asIs);
}

std::vector<std::string> TMemo::DisplayLines(TCanvas& canvas, bool& asIs) const
{
    const int margin = m_BorderStyle == TBorderStyle::bsSingle ? 3 : 1;
    int width = ClientWidth() - 2 * margin;
    std::vector<std::string> out;
    out.reserve(m_Lines.Lines().size());
    // Stays true for a memo without lines.
    asIs = true;
    for (const std::string& line : m_Lines.Lines()) {
        if (ShowsAsIs(canvas, line)) {
            out.push_back(line);
            continue;
        }
        // From here on a row's index need not be its line's index, so LinesChanged may not patch
        // single rows next time.
        asIs = false;
        auto wrapped = TextLayout::Wrap(canvas, line, width, TextLayout::BreakLongWords);
        out.insert(out.end(), wrapped.begin(), wrapped.end());
    }
    return out;
}

void TMemo::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    if (m_BorderStyle == TBorderStyle::bsSingle)
        Look::SunkenField(canvas, r);
    canvas.Font = Font();
    canvas.Brush.Style = TBrushStyle::Clear;
    // Reads the metrics of the canvas font, so it follows the assignment of Font.
    const TTextGeometry g = Geometry(canvas);
    const TRect& text = g.Text;
    // Rows far from the part being painted are left out; a row's neighbours are
    // drawn too, for glyphs that reach beyond their cell.
    const TRect clip = canvas.Clip().Offset(-canvas.Origin().X, -canvas.Origin().Y);
    LayOut(canvas);
    int y = text.Top;
    for (const std::string& line : m_Shown) {
        if (y >= text.Bottom)
            break;
        // With a line height of 16 and a clip from 100 to 120, rows starting at 69 to 135 are
        // drawn.
        if (y + 2 * g.LineHeight > clip.Top && y - g.LineHeight < clip.Bottom) {
            int x = text.Left;
            if (m_Alignment != TAlignment::taLeftJustify) {
                int w = canvas.TextWidth(line);
                // A row 79 wide in an area of 179 starts 50 pixels in when centred, 100 when
                // right-justified.
                x = m_Alignment == TAlignment::taCenter ? text.Left + (text.Width() - w) / 2 : text.Right - w;
            }
            canvas.TextRect(text, x, y, line);
        }
        y += g.LineHeight;
    }
}

// --- TListBox ----------------------------------------------------------------

TListBox::TListBox(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clWindow);
    m_Width = 121;
    m_Height = 97;
    m_Items.OnChange = [this] {
        // A selection past the new end is dropped, not moved to the last item.
        if (m_ItemIndex >= m_Items.Count())
            m_ItemIndex = -1;
        // The inner maximum keeps the top at 0 when the list has become empty.
        m_TopIndex = std::min(m_TopIndex, std::max(0, m_Items.Count() - 1));
        Invalidate();
    };
}

void TListBox::SetItemIndex(int i)
{
    // Any index outside the list means no selection, so callers need not check theirs.
    if (i < -1 || i >= m_Items.Count())
        i = -1;
    if (i == m_ItemIndex)
        return;
    m_ItemIndex = i;
    Invalidate();
}

void TListBox::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    // The rows are laid out in the rectangle SunkenField returns, so they stay off the border.
    if (m_BorderStyle == TBorderStyle::bsSingle)
        r = Look::SunkenField(canvas, r);
    canvas.Font = Font();
    const int cell = canvas.Metrics().Height;
    for (int i = m_TopIndex; i < m_Items.Count(); ++i) {
        int y = r.Top + (i - m_TopIndex) * m_ItemHeight;
        if (y >= r.Bottom)
            break;
        // The last row is cut at the bottom edge when it does not fit whole.
        TRect row{r.Left, y, r.Right, std::min(r.Bottom, y + m_ItemHeight)};
        bool selected = i == m_ItemIndex;
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.Brush.Color = selected ? clHighlight : Color();
        canvas.FillRect(row);
        // Set for each row, since the row before may have left the highlight colour in the canvas
        // font.
        canvas.Font.SetColor(selected ? clHighlightText : Font().Color());
        canvas.Brush.Style = TBrushStyle::Clear;
        // A cell of 13 in an item height of 16 is drawn 1 pixel down.
        canvas.TextRect(row, row.Left + 2, y + (m_ItemHeight - cell) / 2, m_Items[i]);
    }
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        int i = m_TopIndex + y / m_ItemHeight;
        // A press below the last item clears the selection. This is done before the inherited
        // handling, which therefore runs with the new selection in place.
        SetItemIndex(i < m_Items.Count() ? i : -1);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

bool TListBox::MouseWheel(int delta, int, int)
{
    // Counts whole rows, and at least one even in a box lower than an item.
    int visible = std::max(1, ClientHeight() / m_ItemHeight);
    int maxTop = std::max(0, m_Items.Count() - visible);
    // One unit of delta moves three rows, a positive one towards the start. With 20 items and 5
    // visible the top stays within 0 to 15: from 4, a delta of 1 leads to 1, and a second one to
    // 0.
    int top = std::clamp(m_TopIndex - delta * 3, 0, maxTop);
    if (top != m_TopIndex) {
        m_TopIndex = top;
        Invalidate();
    }
    // The wheel counts as handled even at either end, where nothing moves.
    return true;
}

// --- Form descriptions -------------------------------------------------------------

void RegisterStdCtrlsClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    // These tables give the spelling of each value in a form description.
    RegisterFormEnum<TTextLayout>(
        {{"tlTop", TTextLayout::tlTop}, {"tlCenter", TTextLayout::tlCenter}, {"tlBottom", TTextLayout::tlBottom}});
    RegisterFormEnum<TBorderStyle>({{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}});
    RegisterFormEnum<TScrollStyle>({{"ssNone", TScrollStyle::ssNone}, {"ssHorizontal", TScrollStyle::ssHorizontal},
                                    {"ssVertical", TScrollStyle::ssVertical}, {"ssBoth", TScrollStyle::ssBoth}});
    // Properties are applied through the ordinary setters with their side effects: AutoSize, for
    // one, resizes the label as soon as it is read.
    RegisterFormClass<TLabel>(
        "TLabel", "TControl",
        {
            {"Alignment", EnumProperty(&TLabel::SetAlignment)},
            {"AutoSize", BoolProperty(&TLabel::SetAutoSize)},
            {"WordWrap", BoolProperty(&TLabel::SetWordWrap)},
            {"Transparent", BoolProperty(&TLabel::SetTransparent)},
            {"ShowAccelChar", BoolProperty(&TLabel::SetShowAccelChar)},
            {"Layout", EnumProperty(&TLabel::SetLayout)},
        });
    // Lines.Strings has a function of its own because its target is the list that Lines returns,
    // not a setter of the memo; the list box does the same with its items.
    RegisterFormClass<TMemo>(
        "TMemo", "TControl",
        {
            {"Lines.Strings", [](Ctx& ctx, TMemo& x, const Prop& p) { SetLines(ctx, x.Lines(), p); }},
            {"BorderStyle", EnumProperty(&TMemo::SetBorderStyle)},
            {"WordWrap", BoolProperty(&TMemo::SetWordWrap)},
            {"ReadOnly", BoolProperty(&TMemo::SetReadOnly)},
            {"Alignment", EnumProperty(&TMemo::SetAlignment)},
            {"ScrollBars", EnumProperty(&TMemo::SetScrollBars)},
        });
    RegisterFormClass<TListBox>(
        "TListBox", "TControl",
        {
            {"Items.Strings", [](Ctx& ctx, TListBox& x, const Prop& p) { SetLines(ctx, x.Items(), p); }},
            {"ItemHeight", IntProperty(&TListBox::SetItemHeight)},
            {"BorderStyle", EnumProperty(&TListBox::SetBorderStyle)},
        });
}
