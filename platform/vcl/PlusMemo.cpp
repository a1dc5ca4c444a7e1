/*
 * Wraps lines of text into display rows, scrolls and selects them with the mouse, and paints them
 * beside a scroll bar drawn here. Changes to text, font or width are not laid out at once:
 * EnsureLayout compares them with what was last wrapped, and the methods that need rows call it
 * first. The selection is held as positions in display rows and turned back into source offsets by
 * SelText. Mouse handling turns on m_Press, which names the part held; MouseDown sets it, the
 * timer repeats Step while it lasts, and EndPress clears it. Geometry is worked out afresh for hit
 * tests, dragging and painting alike.
 */
#include "platform/vcl/PlusMemo.h"

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Look.h"
#include "platform/vcl/TextLayout.h"
#include "platform/win32/CodePage.h"

namespace {

// Blank space between the text and the memo's edges.
constexpr int kInsetX = 2;
constexpr int kInsetY = 1;
// Arrow buttons and the thumb are squares as wide as the bar.
constexpr int kButton = TPlusMemo::ScrollBarWidth;

// Division rounding down, for a positive b: -1 by 16 gives -1 and -17 by 16 gives -2, where plain
// division would give 0 and -1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The RGB inverse of a colour, as Windows 3.x shows a held part of the track.
TColor Inverse(TColor color)
{
    // Light grey 0xC0C0C0 turns into 0x3F3F3F; the masks below drop the flipped top byte.
    const std::uint32_t rgb = ColorToPixel(color) ^ 0xFFFFFFu;
    return RGBColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>(rgb & 0xFF));
}

} // namespace

// --- Life and properties ---------------------------------------------------------

TPlusMemo::TPlusMemo(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clWindow);
    SetCursor(TCursor::crArrow);
    m_Width = 185;
    m_Height = 89;
    // Only notes the change, so many lines added in a row cost one layout, done when rows are next
    // asked for.
    m_Lines.OnChange = [this] {
        m_TextChanged = true;
        // A fall in the count is remembered until the next layout. Text cleared and refilled with
        // the same lines plus one would otherwise look like a plain append, and the view would not
        // go back to the top.
        if (m_Lines.Count() < m_SeenCount)
            m_LinesRemoved = true;
        m_SeenCount = m_Lines.Count();
        Invalidate();
    };
    m_Repeat = new TTimer(this);
    m_Repeat->SetEnabled(false);
    m_Repeat->OnTimer = [this](TComponent*) { RepeatTick(); };
}

void TPlusMemo::SetScrollBars(TScrollStyle style)
{
    if (style == m_ScrollBars)
        return;
    // No layout flag is needed: the bar changes ClientWidth, and EnsureLayout notices the new wrap
    // width by itself.
    m_ScrollBars = style;
    Invalidate();
}

bool TPlusMemo::BarShown() const
{
    // Only a vertical bar exists; ssBoth shows that one alone.
    return m_ScrollBars == TScrollStyle::ssVertical || m_ScrollBars == TScrollStyle::ssBoth;
}

int TPlusMemo::ClientWidth() const { return std::max(0, Width() - (BarShown() ? ScrollBarWidth : 0)); }

void TPlusMemo::SetClientSize(int width, int height)
{
    // Adds back what ClientWidth takes off, so the text side gets the width asked for whether or
    // not the bar shows.
    SetBounds(Left(), Top(), width + (BarShown() ? ScrollBarWidth : 0), height);
}

TRect TPlusMemo::TextArea() const { return {kInsetX, kInsetY, ClientWidth() - kInsetX, Height() - kInsetY}; }

// A memo narrower than its insets still wraps at one pixel, never at zero or less.
int TPlusMemo::WrapWidth() const { return std::max(1, TextArea().Width()); }

void RegisterPlusMemoClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormClass<TPlusMemo>(
        "TPlusMemo", "TControl",
        {
            {"Lines.Strings", [](Ctx& ctx, TPlusMemo& x, const Prop& p) { SetLines(ctx, x.Lines(), p); }},
            {"ScrollBars", EnumProperty(&TPlusMemo::SetScrollBars)},
        });
}

// --- Layout ----------------------------------------------------------------------

void TPlusMemo::WrapLine(TCanvas& measure, int source, int width) const
{
    // Paragraphs end at line breaks inside the line; each is wrapped on its
    // own so that every piece can be found again at its place in the source.
    const std::string& text = m_Lines.Lines()[static_cast<size_t>(source)];
    size_t begin = 0;
    // Runs one past the last character, so that the end of the string closes the final paragraph
    // as a line break would.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        const std::string para = text.substr(begin, i - begin);
        // Searching from the end of the last piece keeps repeated words apart: with "ab cd ab" in
        // three pieces, the last is found at 6 and not at 0.
        size_t cursor = 0;
        for (std::string& piece : TextLayout::Wrap(measure, para, width, TextLayout::BreakLongWords)) {
            // Pieces come in order; only blanks lie between them.
            size_t at = para.find(piece, cursor);
            if (at == std::string::npos)
                at = cursor;
            cursor = at + piece.size();
            // The start is counted from the source line, not the paragraph, as SelText cuts the
            // source with it. The piece is moved away last, after its size has been used.
            m_Display.push_back({source, static_cast<int>(begin + at), std::move(piece)});
        }
        // CR LF is one break; taken as two it would add an empty paragraph between the lines.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
}

void TPlusMemo::EnsureLayout() const
{
    const int width = WrapWidth();
    // A line height of 0 means nothing was laid out yet. After the first pass it is at least 1,
    // which the divisions by it elsewhere rely on.
    const bool fontChanged = m_LineHeight == 0 || !(Font() == m_WrappedFont);
    const bool widthChanged = width != m_WrappedWidth;
    if (!m_TextChanged && !fontChanged && !widthChanged)
        return;

    // The line on top as TopLine gives it now, before anything moves.
    const int shown = m_LineHeight > 0 ? std::max(0, TextArea().Height()) / m_LineHeight : 1;
    // Clamped by hand because TopLine would call back into EnsureLayout, which has not yet cleared
    // its reasons to run, and so recurse without end.
    const int oldTop = std::clamp(m_Top, 0, std::max(0, static_cast<int>(m_Display.size()) - std::max(1, shown)));
    const int topSource =
        oldTop < static_cast<int>(m_Display.size()) ? m_Display[static_cast<size_t>(oldTop)].Source : 0;

    TCanvas measure;
    measure.Font = Font();
    if (fontChanged) {
        m_WrappedFont = Font();
        m_LineHeight = std::max(1, measure.Metrics().Height);
    }
    const std::vector<std::string>& lines = m_Lines.Lines();
    // True when the lines wrapped before still stand unchanged at the head of the list. Unchanged
    // text counts too, so a mere resize keeps the reader's place.
    const bool appended = !m_TextChanged || (!m_LinesRemoved && lines.size() >= m_WrappedSource.size() &&
                                             std::equal(m_WrappedSource.begin(), m_WrappedSource.end(), lines.begin()));
    const bool rewrap = fontChanged || widthChanged || !appended;

    // On a plain append only the new lines are wrapped: one line added to a thousand costs one
    // WrapLine call.
    size_t from = m_WrappedSource.size();
    if (rewrap) {
        m_Display.clear();
        from = 0;
    }
    for (size_t i = from; i < lines.size(); ++i)
        WrapLine(measure, static_cast<int>(i), width);
    // The copy is what the next append test compares with, and what the rows' source offsets refer
    // to.
    if (rewrap)
        m_WrappedSource = lines;
    else
        m_WrappedSource.insert(m_WrappedSource.end(), lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    m_WrappedWidth = width;
    m_TextChanged = false;
    m_LinesRemoved = false;

    // Text that was replaced or edited is shown from its beginning.
    if (!appended) {
        m_Top = 0;
    } else if (!rewrap) {
        // Lines added below: the view stays as it was shown.
        m_Top = oldTop;
    } else {
        // Wrapped anew at another width or font: the same source line stays on top.
        m_Top = 0;
        while (m_Top < static_cast<int>(m_Display.size()) && m_Display[static_cast<size_t>(m_Top)].Source < topSource)
            ++m_Top;
    }
    // Anchor and caret are row positions, which mean nothing once rows are rebuilt. An append
    // leaves earlier rows in place, so the selection survives it.
    if (rewrap)
        m_Anchor = m_Caret = {};
}

// Counts display rows after wrapping, not the lines of Lines().
int TPlusMemo::LineCount() const
{
    EnsureLayout();
    return static_cast<int>(m_Display.size());
}

std::string TPlusMemo::DisplayLine(int index) const
{
    // LineCount also brings the layout up to date before m_Display is read.
    if (index < 0 || index >= LineCount())
        return {};
    return m_Display[static_cast<size_t>(index)].Text;
}

int TPlusMemo::VisibleLines() const
{
    EnsureLayout();
    // Whole rows only: a height of 89 leaves 87 pixels of text area, so rows of 16 give 5. May be
    // 0 in a very low memo, hence the max with 1 at the callers.
    return std::max(0, TextArea().Height()) / m_LineHeight;
}

// Twenty rows with five visible give 15. Counting at least one visible row keeps this within the
// rows there are.
int TPlusMemo::MaxTop() const { return std::max(0, LineCount() - std::max(1, VisibleLines())); }

// Clamped on reading, since a change of height moves MaxTop without touching m_Top.
int TPlusMemo::TopLine() const { return std::clamp(m_Top, 0, MaxTop()); }

void TPlusMemo::SetTopLine(int line)
{
    // Callers may pass any line; when the clamped result is already on top, nothing is repainted.
    line = std::clamp(line, 0, MaxTop());
    if (line == TopLine())
        return;
    m_Top = line;
    Invalidate();
}

void TPlusMemo::ScrollBy(int lines) { SetTopLine(TopLine() + lines); }

// --- Selection ---------------------------------------------------------------------

bool TPlusMemo::HasSelection() const
{
    // Must come first, as a pending rewrap resets both ends of the selection.
    EnsureLayout();
    return m_Anchor != m_Caret;
}

void TPlusMemo::ClearSelection()
{
    if (!HasSelection())
        return;
    m_Anchor = m_Caret = {};
    Invalidate();
}

std::string TPlusMemo::SelText() const
{
    if (!HasSelection())
        return {};
    // A drag upwards leaves the caret before the anchor, so the ends are put in order.
    const TTextPos a = std::min(m_Anchor, m_Caret), b = std::max(m_Anchor, m_Caret);
    const TDisplayLine& first = m_Display[static_cast<size_t>(a.Line)];
    const TDisplayLine& last = m_Display[static_cast<size_t>(b.Line)];
    // Cutting the source instead of joining rows brings back the blanks dropped at a wrap. With
    // "hello world" in two rows, a selection from offset 3 of the first to 2 of the second runs
    // from 3 to 6 + 2 = 8 and gives "lo wo".
    const size_t from = static_cast<size_t>(first.Start + a.Offset), to = static_cast<size_t>(last.Start + b.Offset);
    const auto& src = m_WrappedSource;
    if (first.Source == last.Source)
        return src[static_cast<size_t>(first.Source)].substr(from, to - from);
    std::string out = src[static_cast<size_t>(first.Source)].substr(from);
    // Source lines in between are taken whole. Line breaks are added between source lines, not
    // between wrapped rows.
    for (int s = first.Source + 1; s < last.Source; ++s)
        out += "\n" + src[static_cast<size_t>(s)];
    return out + "\n" + src[static_cast<size_t>(last.Source)].substr(0, to);
}

TPlusMemo::TTextPos TPlusMemo::PosAt(int x, int y) const
{
    EnsureLayout();
    if (m_Display.empty())
        return {};
    // The row under the pointer, kept to the rows shown: a drag beyond them
    // reaches further lines by scrolling.
    const int top = TopLine();
    const int lastShown = std::min(LineCount() - 1, top + std::max(1, VisibleLines()) - 1);
    // With row 10 on top, the text area starting at 1 and rows of 16, y = 40 gives 39 / 16 = 2, so
    // row 12.
    const int line = std::clamp(top + FloorDiv(y - TextArea().Top, m_LineHeight), top, lastShown);
    const std::string& text = m_Display[static_cast<size_t>(line)].Text;
    // The character boundary nearest to the pointer.
    TCanvas measure;
    measure.Font = Font();
    const int px = x - TextArea().Left;
    const int size = static_cast<int>(text.size());
    int offset = 0, before = 0;
    while (offset < size) {
        // Steps by whole UTF-8 sequences, so a selection cannot split a character; the min keeps a
        // sequence cut short inside the text.
        const int next = std::min(size, offset + static_cast<int>(Utf8SequenceLength(text, static_cast<size_t>(offset))));
        const int after = measure.TextWidth(text.substr(0, static_cast<size_t>(next)));
        // Stops at the middle of a character: between boundaries at 0 and 8 the limit is 4, so 3
        // falls before the character and 4 after it.
        if (px < (before + after + 1) / 2)
            break;
        offset = next;
        before = after;
    }
    return {line, offset};
}

// --- The scroll bar ------------------------------------------------------------------

// The bar runs down the right edge. The arrow buttons are squares at its ends;
// the thumb is a square too, whatever the length of the text, as in Windows
// 3.x, and its black frame meets the arrows' frames at either end of the track.
TPlusMemo::TBarGeometry TPlusMemo::Geometry() const
{
    TBarGeometry g;
    const int x0 = ClientWidth(), h = Height();
    // In a low memo the arrows shrink to half its height each and so do not overlap.
    const int arrow = std::min(kButton, h / 2);
    g.Bar = {x0, 0, Width(), h};
    g.Up = {x0, 0, Width(), arrow};
    g.Down = {x0, h - arrow, Width(), h};
    g.Enabled = MaxTop() > 0;
    g.ThumbMin = arrow - 1;
    // For a height of 100 and buttons of 16 the thumb's top runs from 15 to 69; at 69 it ends at
    // 85, one pixel into the lower arrow at 84.
    g.ThumbMax = h - arrow + 1 - kButton;
    // No thumb when there is nothing to scroll or the track is too short for it.
    g.HasThumb = g.Enabled && g.ThumbMax >= g.ThumbMin;
    if (g.HasThumb) {
        const int range = g.ThumbMax - g.ThumbMin, maxTop = MaxTop();
        int top = g.ThumbMin + (range * TopLine() + maxTop / 2) / maxTop;
        // A dragged thumb follows the pointer pixel by pixel instead of jumping between the places
        // of whole lines.
        if (m_Press == TPress::Thumb)
            top = m_DragThumbTop;
        g.Thumb = {x0, top, Width(), top + kButton};
    }
    return g;
}

TPlusMemo::TPress TPlusMemo::BarPartAt(const TBarGeometry& g, int x, int y) const
{
    if (!g.Bar.Contains(x, y))
        return TPress::None;
    // The arrows are tested before the thumb, so the pixel row where their frames overlap belongs
    // to the arrow.
    if (g.Up.Contains(x, y))
        return TPress::UpArrow;
    if (g.Down.Contains(x, y))
        return TPress::DownArrow;
    // Without a thumb the bar between the arrows is split at its middle into page up and page
    // down.
    if (!g.HasThumb)
        return y < g.Bar.Top + g.Bar.Height() / 2 ? TPress::PageUp : TPress::PageDown;
    if (y < g.Thumb.Top)
        return TPress::PageUp;
    if (y >= g.Thumb.Bottom)
        return TPress::PageDown;
    return TPress::Thumb;
}

void TPlusMemo::Step()
{
    // Taken anew at each step, because the previous one may have moved the thumb.
    const TBarGeometry g = Geometry();
    const int page = std::max(1, VisibleLines());
    switch (m_Press) {
    case TPress::UpArrow:
    case TPress::DownArrow:
        // A held arrow pauses while the pointer is off it.
        if (BarPartAt(g, m_Pointer.X, m_Pointer.Y) == m_Press)
            ScrollBy(m_Press == TPress::UpArrow ? -1 : 1);
        break;
    case TPress::PageUp:
    case TPress::PageDown:
        // Paging goes on until the thumb reaches the pointer.
        if (BarPartAt(g, m_Pointer.X, m_Pointer.Y) == m_Press)
            ScrollBy(m_Press == TPress::PageUp ? -page : page);
        break;
    case TPress::Select: {
        // Dragged above or below the text: it scrolls a line a step, and the
        // selection follows.
        const TRect text = TextArea();
        // Once the pointer is back within the rows the timer stops; MouseMove starts it again when
        // the drag next leaves them.
        if (m_Pointer.Y < text.Top)
            ScrollBy(-1);
        else if (m_Pointer.Y >= text.Top + std::max(1, VisibleLines()) * m_LineHeight)
            ScrollBy(1);
        else
            m_Repeat->SetEnabled(false);
        // Looked up after scrolling, so that the caret lands on the row just brought into view.
        TTextPos caret = PosAt(m_Pointer.X, m_Pointer.Y);
        if (caret != m_Caret) {
            m_Caret = caret;
            Invalidate();
        }
        break;
    }
    default:
        break;
    }
}

void TPlusMemo::StartRepeat(unsigned delayMs)
{
    // Re-enabling restarts the interval from now.
    m_Repeat->SetEnabled(false);
    m_Repeat->SetInterval(delayMs);
    m_Repeat->SetEnabled(true);
}

void TPlusMemo::RepeatTick()
{
    // A press whose release went elsewhere (the capture was taken away) ends here.
    TForm* form = TopLevelForm();
    // Without a form there is no capture to ask about, so the press ends as well.
    if (m_Press == TPress::None || !form || form->CaptureControl() != this) {
        EndPress();
        return;
    }
    // The first tick comes after the longer or shorter delay given to StartRepeat; from here on
    // the steady interval holds.
    m_Repeat->SetInterval(RepeatIntervalMs);
    Step();
}

void TPlusMemo::EndPress()
{
    m_Repeat->SetEnabled(false);
    // Read before m_Press is cleared, which would lose the answer.
    const bool bar = PressOnBar();
    m_Press = TPress::None;
    // The repaint shows the released arrow or track, and puts a dragged thumb back at the place of
    // its line.
    if (bar)
        InvalidateBar();
}

void TPlusMemo::InvalidateBar()
{
    TForm* form = TopLevelForm();
    if (!form || !BarShown())
        return;
    const TRect r = RectInForm();
    // Moves the bar from the memo's coordinates to the form's, which InvalidateRect is given.
    const TRect bar = TRect::FromBounds(r.Left + ClientWidth(), r.Top, Width() - ClientWidth(), Height());
    form->InvalidateRect(bar.Intersect(VisibleRectInForm()));
}

// --- Mouse -----------------------------------------------------------------------------

void TPlusMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button != TMouseButton::mbLeft) {
        TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    // Set before Step runs below, as Step checks that the pointer is on the held part.
    m_Pointer = {x, y};
    const TBarGeometry g = Geometry();
    const TPress part = BarShown() ? BarPartAt(g, x, y) : TPress::None;
    if (part != TPress::None) {
        // The bar is outside the client area: its presses raise no mouse events.
        if (!g.Enabled)
            return;
        m_Press = part;
        if (part == TPress::Thumb) {
            // Keeps the grabbed point of the thumb under the pointer for the whole drag.
            m_DragOffset = y - g.Thumb.Top;
            m_DragThumbTop = g.Thumb.Top;
        } else {
            // The first step happens at once; the timer then waits RepeatDelayMs before repeating.
            Step();
            StartRepeat(RepeatDelayMs);
        }
        InvalidateBar();
        return;
    }
    m_Press = TPress::Select;
    // Repaints to remove the old highlight. The new selection starts empty and needs no painting
    // of its own.
    if (HasSelection())
        Invalidate();
    m_Anchor = m_Caret = PosAt(x, y);
    TCustomControl::MouseDown(button, shift, x, y);
}

void TPlusMemo::MouseMove(TShiftState shift, int x, int y)
{
    const bool held = m_Press != TPress::None;
    // The old position is kept so that the cases below can tell whether the pointer crossed the
    // edge of the held part.
    const TPoint was = m_Pointer;
    if (held)
        m_Pointer = {x, y};
    switch (m_Press) {
    case TPress::Thumb: {
        const TBarGeometry g = Geometry();
        m_DragThumbTop = std::clamp(y - m_DragOffset, g.ThumbMin, g.ThumbMax);
        const int range = g.ThumbMax - g.ThumbMin;
        const int maxTop = MaxTop();
        SetTopLine(range > 0 ? ((m_DragThumbTop - g.ThumbMin) * maxTop + range / 2) / range : 0);
        // The geometry was taken before m_DragThumbTop changed, so it holds the old place. The bar
        // needs this repaint even when the move was too small to change the line.
        if (g.Thumb.Top != m_DragThumbTop)
            InvalidateBar();
        return;
    }
    case TPress::UpArrow:
    case TPress::DownArrow: {
        // The arrow shows pressed only while the pointer is on it.
        const TBarGeometry g = Geometry();
        if ((BarPartAt(g, was.X, was.Y) == m_Press) != (BarPartAt(g, x, y) == m_Press))
            InvalidateBar();
        return;
    }
    case TPress::PageUp:
    case TPress::PageDown: {
        // The held part of the track shows inverted while the pointer is on it.
        const TBarGeometry g = Geometry();
        if ((BarPartAt(g, was.X, was.Y) == m_Press) != (BarPartAt(g, x, y) == m_Press))
            InvalidateBar();
        return;
    }
    case TPress::Select: {
        const TTextPos caret = PosAt(x, y);
        if (caret != m_Caret) {
            m_Caret = caret;
            Invalidate();
        }
        const TRect text = TextArea();
        const bool beyond = y < text.Top || y >= text.Top + std::max(1, VisibleLines()) * m_LineHeight;
        // The timer scrolls on while the pointer rests outside. Starting it only when idle keeps
        // steady movement from putting off the tick again and again.
        if (beyond && !m_Repeat->Enabled())
            StartRepeat(RepeatIntervalMs);
        break;
    }
    default:
        break;
    }
    // Hovering over the bar raises no event, but a selection drag goes on reporting even there.
    if (x < ClientWidth() || m_Press == TPress::Select)
        TCustomControl::MouseMove(shift, x, y);
}

void TPlusMemo::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Asked before EndPress, which forgets what was held.
    const bool bar = PressOnBar();
    if (button == TMouseButton::mbLeft)
        EndPress();
    if (!bar)
        TCustomControl::MouseUp(button, shift, x, y);
}

void TPlusMemo::Click()
{
    // Depends on m_Press, so a click from the bar is recognised only while its press still lasts,
    // before MouseUp.
    if (!PressOnBar())
        TCustomControl::Click();
}

void TPlusMemo::DblClick()
{
    if (!PressOnBar())
        TCustomControl::DblClick();
}

bool TPlusMemo::MouseWheel(int delta, int, int)
{
    // A positive delta scrolls up, three rows per unit: 1 takes row 10 on top to row 7.
    ScrollBy(-delta * 3);
    return true;
}

// --- Painting ----------------------------------------------------------------------------

void TPlusMemo::Paint(TCanvas& canvas)
{
    // PaintLine indexes m_Display directly, so the rows must be current before it runs.
    EnsureLayout();
    PaintText(canvas);
    if (BarShown())
        PaintScrollBar(canvas);
}

void TPlusMemo::PaintText(TCanvas& canvas)
{
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = Color();
    canvas.FillRect({0, 0, ClientWidth(), Height()});
    canvas.Font = Font();
    const TRect area = TextArea();
    // The canvas clip is shifted by the origin into the memo's own coordinates before it is
    // compared with the text area.
    const TRect clip = area.Intersect(canvas.Clip().Offset(-canvas.Origin().X, -canvas.Origin().Y));
    if (clip.IsEmpty())
        return;
    // Only the rows that cross the part being painted are drawn.
    const int top = TopLine(), count = LineCount();
    const int firstRow = std::max(0, (clip.Top - area.Top) / m_LineHeight);
    // Bottom is exclusive, hence the - 1. With the area at 1 and rows of 16, a clip from 33 to 65
    // gives rows 2 to 3. A row cut off by the lower edge is still drawn, clipped to the area.
    const int lastRow = (clip.Bottom - 1 - area.Top) / m_LineHeight;
    for (int row = firstRow; row <= lastRow && top + row < count; ++row)
        PaintLine(canvas, top + row, area.Left, area.Top + row * m_LineHeight, area);
}

void TPlusMemo::PaintLine(TCanvas& canvas, int line, int x, int y, const TRect& clip)
{
    const std::string& text = m_Display[static_cast<size_t>(line)].Text;
    const TTextPos a = std::min(m_Anchor, m_Caret), b = std::max(m_Anchor, m_Caret);
    // Equal values mean no highlight on this row. Rows strictly inside the selection are taken
    // from 0 to their end.
    int from = 0, to = 0;
    if (a != b && line >= a.Line && line <= b.Line) {
        from = line == a.Line ? a.Offset : 0;
        to = line == b.Line ? b.Offset : static_cast<int>(text.size());
    }
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.SetColor(Font().Color());
    // Also covers an empty row within the selection and a last row selected only up to offset 0.
    if (from >= to) {
        canvas.TextRect(clip, x, y, text);
        return;
    }
    const auto part = [&](int begin, int end) {
        return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
    };
    // The row is drawn in three parts: "hello" selected from 1 to 3 becomes "h", "el" and "lo",
    // each placed by the measured width of those before it.
    const int xSel = x + canvas.TextWidth(part(0, from));
    const int xAfter = xSel + canvas.TextWidth(part(from, to));
    canvas.TextRect(clip, x, y, part(0, from));
    canvas.TextRect(clip, xAfter, y, part(to, static_cast<int>(text.size())));
    // The solid brush gives the selected part its background; the plain parts were drawn with a
    // clear one over the memo's colour.
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = clHighlight;
    canvas.Font.SetColor(clHighlightText);
    canvas.TextRect(clip, xSel, y, part(from, to));
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.SetColor(Font().Color());
}

void TPlusMemo::PaintScrollBar(TCanvas& canvas)
{
    const TBarGeometry g = Geometry();
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = clScrollBar;
    canvas.FillRect(g.Bar);
    if (g.HasThumb && (m_Press == TPress::PageUp || m_Press == TPress::PageDown) &&
        BarPartAt(g, m_Pointer.X, m_Pointer.Y) == m_Press) {
        // The held part of the track, between the thumb and the arrow, shows inverted.
        canvas.Brush.Color = Inverse(clScrollBar);
        // Left one pixel short on each side for the bar's frame, which is drawn after it.
        if (m_Press == TPress::PageUp)
            canvas.FillRect({g.Bar.Left + 1, g.Up.Bottom, g.Bar.Right - 1, g.Thumb.Top});
        else
            canvas.FillRect({g.Bar.Left + 1, g.Thumb.Bottom, g.Bar.Right - 1, g.Down.Top});
    }
    canvas.Brush.Color = clBlack;
    canvas.FrameRect(g.Bar);
    // Arrows are empty when the memo is under two pixels high; there is then no room for buttons.
    if (g.Up.IsEmpty())
        return;
    // An arrow shows down while it is held and the pointer is on it.
    const auto state = [&](TPress part) {
        const bool held = m_Press == part && BarPartAt(g, m_Pointer.X, m_Pointer.Y) == part;
        return held ? Look::TButtonState::Down : Look::TButtonState::Up;
    };
    Look::ScrollArrowButton(canvas, g.Up, Look::TArrow::Up, state(TPress::UpArrow), g.Enabled);
    Look::ScrollArrowButton(canvas, g.Down, Look::TArrow::Down, state(TPress::DownArrow), g.Enabled);
    if (g.HasThumb)
        Look::ScrollButton(canvas, g.Thumb, Look::TButtonState::Up);
}
