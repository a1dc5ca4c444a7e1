/*
 * Lays out, paints and shows the window of an open popup menu, and turns mouse points and typed
 * characters into row numbers. The constructor measures the captions, places the window, saves the
 * pixels under the two uncovered corners, paints, and only then creates the native window. Later
 * changes take one path: paint into m_Frame, then Present the changed rectangles. The rows are
 * borrowed pointers read again at each paint, so the items must outlive the window.
 */
#include "platform/vcl/MenuWindow.h"

#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TextLayout.h"
#include "platform/win32/CodePage.h"

namespace {

// The Windows 3.x menu: a white box in a one-pixel black frame, casting a
// two-pixel shadow to the right and below; each row holds a check-mark column,
// the caption and a margin as wide as the check column.
constexpr int kFrame = 1;
constexpr int kShadow = 2;
constexpr int kCheckColumn = 16;
constexpr int kRightMargin = 16;
constexpr int kRowPadding = 2; // pixels a row adds to the font's cell height
constexpr TColor kShadowColor = clGray;

TFont MenuFont()
{
    TFont font;
    font.SetName("MS Sans Serif");
    // By the Windows convention a negative height asks for a character height, not a cell height,
    // so the cell is measured from the font's metrics rather than taken as 13.
    font.SetHeight(-13);
    font.SetColor(clMenuText);
    return font;
}

// The check mark, one string a row, '#' where it is inked.
constexpr const char* kCheckGlyph[] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};
// Both the rows and the columns of the glyph; PaintRow indexes the strings by it, so the two must
// change together.
constexpr int kCheckSize = 7;

} // namespace


TMenuWindow::TMenuWindow(std::vector<const TMenuRow*> rows, int x, int y, TForm* ownerForm) : Rows(std::move(rows))
{
    TCanvas measure;
    measure.Font = MenuFont();
    m_Cell = measure.Metrics().Height;
    m_Ascent = measure.Metrics().Ascent;
    m_RowHeight = m_Cell + kRowPadding;
    int textWidth = 0;
    // Measured without the accelerator marks, as PaintRow draws the captions. The widest one sets
    // the box width, which Redraw does not compute again.
    for (const TMenuRow* item : Rows)
        textWidth = std::max(textWidth, measure.TextWidth(TextLayout::StripAccel(item->Caption())));
    // With a widest caption of 60 pixels the box is 2 + 16 + 60 + 16 = 94 wide, and the window 96
    // with the shadow.
    m_Box = {0, 0, 2 * kFrame + kCheckColumn + textWidth + kRightMargin,
             2 * kFrame + static_cast<int>(Rows.size()) * m_RowHeight};
    const int width = m_Box.Right + kShadow;
    const int height = m_Box.Bottom + kShadow;
    const TSize screen = Application->Backend().ScreenSize();
    m_Screen = TRect::FromBounds(FitOnScreen(x, width, screen.cx), FitOnScreen(y, height, screen.cy), width, height);
    m_Frame.Resize(width, height, ColorToPixel(clMenu));
    // Needs m_Box and m_Screen set, and must come before PaintAll, which copies the saved pixels
    // into the corners.
    TakeUnderlay(ownerForm);
    PaintAll();

    TWindowParams params;
    params.Title = "Menu";
    params.Bounds = m_Screen;
    params.Borderless = true;
    params.Popup = true;
    params.Owner = ownerForm ? ownerForm->NativeWindow() : nullptr;
    m_Native = Application->Backend().CreateNativeWindow(params);
    m_Native->Show();
    m_Native->Present(m_Frame, {ClientRect()});
    // All mouse input comes to the menu while it is open.
    m_Native->SetCapture(true);
}

TMenuWindow::~TMenuWindow()
{
    m_Native->SetCapture(false);
    m_Native->Hide();
}

// Points from another window go through screen coordinates by way of that window's origin; an
// event without a window uses the current cursor position instead of its own X and Y.
TPoint TMenuWindow::ToMenu(const TNativeEvent& e) const
{
    if (e.Window == m_Native.get())
        return {e.X, e.Y};
    TPoint screen;
    if (e.Window) {
        TRect b = e.Window->Bounds();
        screen = {b.Left + e.X, b.Top + e.Y};
    } else {
        screen = Application->Backend().CursorPos();
    }
    return {screen.X - m_Screen.Left, screen.Y - m_Screen.Top};
}

int TMenuWindow::RowAt(TPoint p) const
{
    // The top edge needs its own test: division rounds toward zero, so a Y of 0 would otherwise
    // count as row 0. The bottom frame and shadow fall out below, as their row number is at least
    // Rows.size().
    if (p.X < kFrame || p.X >= m_Box.Right - kFrame || p.Y < kFrame)
        return -1;
    int row = (p.Y - kFrame) / m_RowHeight;
    if (row >= static_cast<int>(Rows.size()) || !Rows[static_cast<size_t>(row)]->Enabled())
        return -1;
    return row;
}

void TMenuWindow::SetHighlight(int row)
{
    if (row == m_Highlight)
        return;
    std::vector<TRect> changed;
    // After the swap row holds the old highlight and m_Highlight the new one. It must come before
    // the painting, since PaintRow compares with m_Highlight; -1 on either side is skipped.
    std::swap(row, m_Highlight);
    for (int r : {row, m_Highlight})
        if (r >= 0) {
            PaintRow(r);
            changed.push_back(RowRect(r));
        }
    m_Native->Present(m_Frame, changed);
}

void TMenuWindow::MoveHighlight(int step)
{
    const int n = static_cast<int>(Rows.size());
    // The start lies one step outside the list: with three rows, Down goes from -1 to 0 and Up
    // from 3 to 2.
    int row = m_Highlight < 0 ? (step > 0 ? -1 : n) : m_Highlight;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: Up from row 0 of three gives -1, then
        // 2. At most n tries are made, so a menu with no enabled row keeps its highlight.
        row = ((row + step) % n + n) % n;
        if (Rows[static_cast<size_t>(row)]->Enabled()) {
            SetHighlight(row);
            return;
        }
    }
}

// The result is in ascending order, which the caller's binary search for the next match relies on.
std::vector<int> TMenuWindow::RowsWithAccel(char32_t typed) const
{
    std::vector<int> rows;
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i]->Enabled() && TextLayout::IsAccel(typed, Rows[i]->Caption()))
            rows.push_back(static_cast<int>(i));
    }
    return rows;
}

void TMenuWindow::Redraw()
{
    PaintAll();
    m_Native->Present(m_Frame, {ClientRect()});
}

int TMenuWindow::FitOnScreen(int at, int size, int screen)
{
    // A screen size of zero or less skips the fitting. On a 640-pixel axis, size 100 at 600 flips
    // to 500; size 630 at 50 can't flip and goes to 10.
    if (screen <= 0 || at + size <= screen)
        return std::max(0, at);
    if (at - size >= 0)
        return at - size;
    return std::max(0, screen - size);
}

TRect TMenuWindow::RowRect(int row) const
{
    int top = kFrame + row * m_RowHeight;
    return {kFrame, top, m_Box.Right - kFrame, top + m_RowHeight};
}

std::array<TRect, 2> TMenuWindow::UncoveredCorners() const
{
    return {TRect{m_Box.Right, 0, m_Box.Right + kShadow, kShadow},
            TRect{0, m_Box.Bottom, kShadow, m_Box.Bottom + kShadow}};
}

void TMenuWindow::TakeUnderlay(TForm* ownerForm)
{
    const TPixelBuffer* under = ownerForm && ownerForm->NativeWindow() ? &ownerForm->Frame() : nullptr;
    TRect underRect = under ? ownerForm->NativeWindow()->Bounds() : TRect{};
    // The pixels are stored corner by corner, row by row; PaintAll must walk them in the same
    // order.
    for (const TRect& c : UncoveredCorners())
        for (int y = c.Top; y < c.Bottom; ++y)
            for (int x = c.Left; x < c.Right; ++x) {
                int sx = m_Screen.Left + x, sy = m_Screen.Top + y;
                std::uint32_t pixel = ColorToPixel(kShadowColor);
                if (under && underRect.Contains(sx, sy))
                    pixel = under->Pixel(sx - underRect.Left, sy - underRect.Top);
                m_Underlay.push_back(pixel);
            }
}

void TMenuWindow::PaintAll()
{
    TCanvas canvas(&m_Frame, {0, 0}, ClientRect());
    canvas.Brush.Color = kShadowColor;
    canvas.FillRect({m_Box.Right, kShadow, m_Box.Right + kShadow, m_Box.Bottom + kShadow});
    // Stops at m_Box.Right because the right band already covers the corner where the two meet.
    canvas.FillRect({kShadow, m_Box.Bottom, m_Box.Right, m_Box.Bottom + kShadow});
    size_t i = 0;
    for (const TRect& c : UncoveredCorners())
        for (int y = c.Top; y < c.Bottom; ++y)
            for (int x = c.Left; x < c.Right; ++x)
                m_Frame.SetPixel(x, y, i < m_Underlay.size() ? m_Underlay[i++] : ColorToPixel(kShadowColor));
    canvas.Brush.Color = clWindowFrame;
    canvas.FrameRect(m_Box);
    canvas.Brush.Color = clMenu;
    canvas.FillRect({kFrame, kFrame, m_Box.Right - kFrame, m_Box.Bottom - kFrame});
    for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
        PaintRow(r);
}

void TMenuWindow::PaintRow(int row)
{
    const TMenuRow* item = Rows[static_cast<size_t>(row)];
    const TRect r = RowRect(row);
    const bool lit = row == m_Highlight;
    TCanvas canvas(&m_Frame, {0, 0}, r);
    canvas.Brush.Color = lit ? clHighlight : clMenu;
    canvas.FillRect(r);
    // Disabled wins over highlighted, so a grey row stays grey.
    const TColor ink = !item->Enabled() ? clGrayText : lit ? clHighlightText : clMenuText;
    if (item->Checked()) {
        const int gx = r.Left + (kCheckColumn - kCheckSize) / 2;
        const int gy = r.Top + (m_RowHeight - kCheckSize) / 2;
        for (int y = 0; y < kCheckSize; ++y)
            for (int x = 0; x < kCheckSize; ++x)
                if (kCheckGlyph[y][x] == '#')
                    canvas.SetPixel(gx + x, gy + y, ink);
    }
    canvas.Font = MenuFont();
    canvas.Font.SetColor(ink);
    // Lets the caption draw over the row's fill without a background of its own; the underline
    // below needs the solid style back.
    canvas.Brush.Style = TBrushStyle::Clear;
    const int tx = r.Left + kCheckColumn;
    const int ty = r.Top + (m_RowHeight - m_Cell) / 2;
    canvas.TextOut(tx, ty, TextLayout::StripAccel(item->Caption()));
    std::string before, letter;
    if (TextLayout::FindAccel(item->Caption(), before, letter)) {
        // The underline starts after the width of the text before the letter and is one pixel
        // high, just under the baseline.
        const int ux = tx + canvas.TextWidth(before);
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.Brush.Color = ink;
        canvas.FillRect({ux, ty + m_Ascent + 1, ux + canvas.TextWidth(letter), ty + m_Ascent + 2});
    }
}
