// The canvas: colours, rectangles, lines, ellipses, clipping and pictures, checked
// at the pixels of small buffers. Pictures in the messages are one character a
// pixel: '.' background, '#' pen, 'o' brush, '?' anything else.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/vcl/Graphics.h"

namespace {

// Draws on small pixel buffers and compares the outcome as text pictures, pixel counts or single
// pixels. Surface pairs a white buffer with a canvas that has a black pen and a red brush, so the
// three colours tell background, outline and filling apart. Picture turns a buffer into text,
// CountPixels measures how much ink there is, and Reachable shows whether that ink hangs together.
// The tests go from colours and font sizes through shapes and clipping to bitmaps, whose copies
// and canvases must follow their own pixels.
constexpr std::uint32_t kBack = 0xFFFFFF;
constexpr std::uint32_t kPen = 0x000000;
constexpr std::uint32_t kBrush = 0xFF0000;  // clRed as a pixel

// The area is in buffer coordinates and leaves out its right and bottom edges. Each row ends in a
// newline, the last one too, so expected strings must do the same.
std::string Picture(const TPixelBuffer& b, const TRect& area)
{
    std::string s;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            const std::uint32_t p = b.Pixel(x, y);
            s += p == kBack ? '.' : p == kPen ? '#' : p == kBrush ? 'o' : '?';
        }
        s += '\n';
    }
    return s;
}

std::string Picture(const TPixelBuffer& b) { return Picture(b, {0, 0, b.Width(), b.Height()}); }

// A canvas over a whole white buffer, black pen, red brush.
struct Surface {
    // Must stay above Canvas: members are initialised in the order they are declared, and the
    // canvas is given this buffer's address.
    TPixelBuffer Buffer;
    TCanvas Canvas;
    // Origin (0, 0) and a clip of the full size make canvas and buffer coordinates the same, which
    // lets the tests read Buffer directly at the points they drew.
    Surface(int w, int h) : Buffer(w, h, kBack), Canvas(&Buffer, {0, 0}, {0, 0, w, h})
    {
        Canvas.Pen.Color = clBlack;
        Canvas.Brush.Color = clRed;
    }
};

int CountPixels(const TPixelBuffer& b, std::uint32_t rgb)
{
    int n = 0;
    for (std::uint32_t p : b.Pixels())
        n += p == rgb;
    return n;
}

// Pixels of colour rgb reachable from (x, y) through 8-connected neighbours.
int Reachable(const TPixelBuffer& b, int x, int y, std::uint32_t rgb)
{
    // One flag per pixel, row after row, matching the index y * width + x used below.
    std::vector<bool> seen(b.Pixels().size(), false);
    std::deque<TPoint> todo{{x, y}};
    int n = 0;
    while (!todo.empty()) {
        TPoint p = todo.front();
        todo.pop_front();
        // Has to come before the index is worked out: in a buffer 8 wide, (-1, 1) would give index
        // 7, the last pixel of the row above.
        if (p.X < 0 || p.Y < 0 || p.X >= b.Width() || p.Y >= b.Height())
            continue;
        const size_t i = static_cast<size_t>(p.Y * b.Width() + p.X);
        // A pixel may be queued by several neighbours, and the flag makes it count once. It also
        // ends the search, since a pixel queues its neighbours just the first time. A start point
        // of another colour gives 0.
        if (seen[i] || b.Pixel(p.X, p.Y) != rgb)
            continue;
        seen[i] = true;
        ++n;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                todo.push_back({p.X + dx, p.Y + dy});
    }
    return n;
}

} // namespace

// --- Colours -------------------------------------------------------------------

TEST(ColorToPixel, ResolvesRgbAndTheClassicSystemScheme)
{
    // TColor keeps red in its lowest byte, while a pixel keeps it in the highest. So 12198948,
    // which is 0xBA2424, becomes 0x2424BA, and 13353927, which is 0xCBC3C7, becomes 0xC7C3CB. The
    // system colours are expected as fixed values, whatever scheme the desktop uses.
    struct Case {
        const char* Name;
        TColor Color;
        std::uint32_t Expected;
    } cases[] = {
        {"clRed", clRed, 0xFF0000},
        {"clNavy", clNavy, 0x000080},
        {"title bar 12198948", 12198948, 0x2424BA},
        {"sizing band 13353927", 13353927, 0xC7C3CB},
        {"RGBColor(1, 2, 3)", RGBColor(1, 2, 3), 0x010203},
        {"clBtnFace", clBtnFace, 0xC0C0C0},
        {"clScrollBar", clScrollBar, 0xC0C0C0},
        {"clMenu", clMenu, 0xFFFFFF},
        {"clWindow", clWindow, 0xFFFFFF},
        {"clWindowText", clWindowText, 0x000000},
        {"clBtnText", clBtnText, 0x000000},
        {"clMenuText", clMenuText, 0x000000},
        {"clCaptionText", clCaptionText, 0xFFFFFF},
        {"clHighlight", clHighlight, 0x000080},
        {"clHighlightText", clHighlightText, 0xFFFFFF},
        {"clBtnShadow", clBtnShadow, 0x808080},
        {"clGrayText", clGrayText, 0x808080},
        {"clBtnHighlight", clBtnHighlight, 0xFFFFFF},
        {"clActiveCaption", clActiveCaption, 0x000080},
        {"clBackground", clBackground, 0x008080},
        {"clInfoBk", clInfoBk, 0xFFFFE1},
        {"clWindowFrame", clWindowFrame, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToPixel(c.Color), c.Expected) << c.Name << ": expected " << std::hex << c.Expected << ", got "
                                                     << ColorToPixel(c.Color);
}

// A point is 1/72 inch, so the height is the size times 96 / 72, rounded and negated: 8 points
// give 10.67, hence -11, and 14 give 18.67, hence -19. Going back, 13 * 72 / 96 is 9.75, which
// rounds to 10.
TEST(FontSize, ConvertsPointsAndPixelsAt96Dpi)
{
    TFont f;
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    f.SetSize(14);
    EXPECT_EQ(f.Height(), -19);
    f.SetSize(8);
    EXPECT_EQ(f.Height(), -11);
    f.SetHeight(-13);
    EXPECT_EQ(f.Size(), 10);
    f.SetHeight(-24);
    EXPECT_EQ(f.Size(), 18);
}

// --- Rectangles ----------------------------------------------------------------

TEST(CanvasFillRect, LeavesOutTheRightAndBottomEdges)
{
    Surface s(7, 5);
    // Covers columns 1 to 3 and rows 1 to 2, six pixels.
    s.Canvas.FillRect({1, 1, 4, 3});
    EXPECT_EQ(Picture(s.Buffer), ".......\n"
                                 ".ooo...\n"
                                 ".ooo...\n"
                                 ".......\n"
                                 ".......\n");
    s.Canvas.Brush.Style = TBrushStyle::Clear;
    s.Canvas.FillRect({0, 0, 7, 5});
    // The six are those of the first fill; a second fill that painted would have raised the count
    // to all 35.
    EXPECT_EQ(CountPixels(s.Buffer, kBrush), 6) << "a clear brush fills nothing";
}

TEST(CanvasRectangle, FillsWithTheBrushAndFramesWithThePen)
{
    Surface s(7, 6);
    // The frame lies inside the half-open box: its right side is column 5 and its bottom row 4,
    // one short of the corner passed in.
    s.Canvas.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Picture(s.Buffer), ".......\n"
                                 ".#####.\n"
                                 ".#ooo#.\n"
                                 ".#ooo#.\n"
                                 ".#####.\n"
                                 ".......\n");
    Surface f(6, 5);
    // FrameRect draws its border with the brush, not the pen, and leaves the inside as it was.
    f.Canvas.FrameRect({1, 1, 5, 4});
    EXPECT_EQ(Picture(f.Buffer), "......\n"
                                 ".oooo.\n"
                                 ".o..o.\n"
                                 ".oooo.\n"
                                 "......\n");
}

// --- Lines ---------------------------------------------------------------------

TEST(CanvasLineTo, ThinLinesLeaveOutTheEndPointInEveryDirection)
{
    // The length is the larger of the two distances: from (5, 5) to (9, 7) it is 4 across and 2
    // down, so 4 pixels. A line to its own start point has length 0 and draws nothing.
    struct Case {
        TPoint To;
        int Pixels;  // the Chebyshev length: one pixel a step, end point excluded
    } cases[] = {
        {{9, 5}, 4}, {{1, 5}, 4}, {{5, 9}, 4}, {{5, 1}, 4}, {{8, 8}, 3},
        {{2, 2}, 3}, {{8, 2}, 3}, {{2, 8}, 3}, {{9, 7}, 4}, {{5, 5}, 0},
    };
    for (const Case& c : cases) {
        Surface s(11, 11);
        s.Canvas.MoveTo(5, 5);
        s.Canvas.LineTo(c.To.X, c.To.Y);
        const std::string pic = Picture(s.Buffer);
        EXPECT_EQ(s.Buffer.Pixel(c.To.X, c.To.Y), kBack) << "end point drawn, to " << c.To.X << "," << c.To.Y << "\n"
                                                          << pic;
        EXPECT_EQ(CountPixels(s.Buffer, kPen), c.Pixels) << "to " << c.To.X << "," << c.To.Y << "\n" << pic;
        // For the line of length 0 the start is also the end point, which must stay background.
        if (c.Pixels > 0) {
            EXPECT_EQ(s.Buffer.Pixel(5, 5), kPen) << "start point missing\n" << pic;
        }
        // The pen position moves to the end point although that pixel is not drawn; the next
        // LineTo starts there.
        EXPECT_EQ(s.Canvas.PenPos(), c.To);
    }
}

TEST(CanvasLineTo, ThinPolylineClosesWithoutGaps)
{
    Surface s(8, 6);
    // Each line draws the corner its predecessor left out, and the last one stops short of (1, 1),
    // which the first has already drawn. The steps 5 + 3 + 5 + 3 make 16 pixels, the whole border
    // of a 6 x 4 box.
    s.Canvas.MoveTo(1, 1);
    s.Canvas.LineTo(6, 1);
    s.Canvas.LineTo(6, 4);
    s.Canvas.LineTo(1, 4);
    s.Canvas.LineTo(1, 1);
    EXPECT_EQ(Picture(s.Buffer), "........\n"
                                 ".######.\n"
                                 ".#....#.\n"
                                 ".#....#.\n"
                                 ".######.\n"
                                 "........\n");
}

TEST(CanvasLineTo, WidePenIsThatWideCentredOnThePath)
{
    // A 4-pixel pen covers two pixels either side of the path (on pixel edges);
    // a 3-pixel one the path's pixel and one either side.
    for (int width : {2, 3, 4, 5}) {
        Surface s(30, 20);
        s.Canvas.Pen.Width = width;
        s.Canvas.MoveTo(5, 10);
        s.Canvas.LineTo(25, 10);
        // Counted in column 15, halfway along the stroke, where the round ends have no influence.
        int rows = 0, top = -1;
        for (int y = 0; y < 20; ++y)
            if (s.Buffer.Pixel(15, y) == kPen) {
                if (top < 0)
                    top = y;
                ++rows;
            }
        EXPECT_EQ(rows, width) << "stroke height at the middle, width " << width;
        // Width 4 gives rows 8 to 11 and width 5 rows 8 to 12. With an even width the extra row
        // goes above the path.
        EXPECT_EQ(top, 10 - width / 2) << "stroke top, width " << width;
        EXPECT_EQ(s.Buffer.Pixel(15, 10), kPen) << "centre of the stroke, width " << width;
        // Round ends: the end point is inside the stroke, and the ends extend
        // half the width past it but not on the corners.
        EXPECT_EQ(s.Buffer.Pixel(25, 10), kPen) << "end point, width " << width;
        // The first column beyond the end: for width 4 the cap ends at column 26 and 27 is tested,
        // for width 5 it ends at 27 and 28 is tested.
        EXPECT_EQ(s.Buffer.Pixel(25 + (width + 1) / 2, 10), kBack) << "past the cap, width " << width;
        if (width != 3) {  // a 3-pixel round end still covers its whole 3 x 3 square
            // For width 5 this is (27, 8), the corner of the square 23 to 27 by 8 to 12 around the
            // end point, which a round cap leaves free.
            EXPECT_EQ(s.Buffer.Pixel(25 + width / 2, 10 - width / 2), kBack) << "square corner of the cap, width " << width;
        }
    }
}

TEST(CanvasLineTo, WidePenSquareWaveIsContinuousWithRoundCorners)
{
    // The byte editor's trace: 4-pixel black pen, low level at y = 20, high at 10.
    Surface s(40, 30);
    s.Canvas.Pen.Width = 4;
    s.Canvas.MoveTo(35, 20);
    s.Canvas.LineTo(25, 20);
    s.Canvas.LineTo(25, 10);
    s.Canvas.LineTo(15, 10);
    s.Canvas.LineTo(15, 20);
    s.Canvas.LineTo(5, 20);
    const std::string pic = Picture(s.Buffer);
    // If a search from one end finds as many pixels as there are in all, no part of the trace is
    // detached.
    const int ink = CountPixels(s.Buffer, kPen);
    EXPECT_EQ(Reachable(s.Buffer, 35, 20, kPen), ink) << "the trace is one connected stroke\n" << pic;
    EXPECT_EQ(Reachable(s.Buffer, 5, 20, kPen), ink) << pic;
    // The midpoints of the five segments, so a segment left out is noticed by itself.
    for (TPoint p : {TPoint{25, 15}, TPoint{20, 10}, TPoint{15, 15}, TPoint{30, 20}, TPoint{10, 20}})
        EXPECT_EQ(s.Buffer.Pixel(p.X, p.Y), kPen) << "stroke centre " << p.X << "," << p.Y << "\n" << pic;
    // At the upper corners the inner side is filled solid, the outer corner is cut round.
    for (TPoint p : {TPoint{24, 10}, TPoint{25, 11}, TPoint{16, 10}, TPoint{15, 11}})
        EXPECT_EQ(s.Buffer.Pixel(p.X, p.Y), kPen) << "joint " << p.X << "," << p.Y << "\n" << pic;
    // The right joint is at (25, 10), where the pen covers columns 23 to 26 and rows 8 to 11; (26,
    // 8) is the outermost pixel of that square. The left joint at (15, 10) covers columns 13 to
    // 16, which makes (13, 8) its counterpart.
    EXPECT_EQ(s.Buffer.Pixel(26, 8), kBack) << "outer corner of the right joint is round\n" << pic;
    EXPECT_EQ(s.Buffer.Pixel(13, 8), kBack) << "outer corner of the left joint is round\n" << pic;
    // The two neighbours of the cut corner are inked, so the rounding takes off no more than that
    // one pixel here.
    EXPECT_EQ(s.Buffer.Pixel(26, 9), kPen) << pic;
    EXPECT_EQ(s.Buffer.Pixel(25, 8), kPen) << pic;
}

// --- Ellipses ------------------------------------------------------------------

TEST(CanvasEllipse, FillsWithTheBrushOutlinesWithThePenInsideTheBox)
{
    Surface s(16, 14);
    s.Canvas.Ellipse(2, 2, 13, 11);  // pixels 2..12 x 2..10
    const std::string pic = Picture(s.Buffer);
    EXPECT_EQ(s.Buffer.Pixel(7, 6), kBrush) << "centre\n" << pic;
    // The middle of each side: the outline touches the box at its outermost pixels, the last being
    // column 12 and row 10.
    for (TPoint p : {TPoint{7, 2}, TPoint{7, 10}, TPoint{2, 6}, TPoint{12, 6}})
        EXPECT_EQ(s.Buffer.Pixel(p.X, p.Y), kPen) << "outline at " << p.X << "," << p.Y << "\n" << pic;
    for (TPoint p : {TPoint{2, 2}, TPoint{12, 2}, TPoint{2, 10}, TPoint{12, 10}})
        EXPECT_EQ(s.Buffer.Pixel(p.X, p.Y), kBack) << "box corner " << p.X << "," << p.Y << "\n" << pic;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 16; ++x)
            if (!TRect{2, 2, 13, 11}.Contains(x, y)) {
                // Fatal, as are the checks in the next loop, so one wrong shape prints a single
                // picture and not one for each pixel.
                ASSERT_EQ(s.Buffer.Pixel(x, y), kBack) << "outside the box at " << x << "," << y << "\n" << pic;
            }
    // Symmetric about the box's centre lines.
    for (int y = 2; y <= 10; ++y)
        for (int x = 2; x <= 12; ++x) {
            // Mirrored columns add up to 2 + 12 = 14 and mirrored rows to 2 + 10 = 12.
            ASSERT_EQ(s.Buffer.Pixel(x, y), s.Buffer.Pixel(14 - x, y)) << x << "," << y << "\n" << pic;
            ASSERT_EQ(s.Buffer.Pixel(x, y), s.Buffer.Pixel(x, 12 - y)) << x << "," << y << "\n" << pic;
        }
    // Every row of the outline joins the next: the thin outline has no gaps.
    EXPECT_EQ(Reachable(s.Buffer, 7, 2, kPen), CountPixels(s.Buffer, kPen)) << pic;
}

TEST(CanvasEllipse, WidePenOutlineIsCentredOnTheBoxEdge)
{
    // The byte editor's disc: a 21-pixel box with a 4-pixel pen.
    Surface s(40, 40);
    s.Canvas.Pen.Width = 4;
    s.Canvas.Ellipse(10, 10, 31, 31);
    const std::string pic = Picture(s.Buffer);
    EXPECT_EQ(s.Buffer.Pixel(20, 20), kBrush) << pic;
    // Along the middle row: pen 8..11, brush inside, pen 28..31.
    std::string row;
    // Character i stands for column i + 6, from 6 to 33. The first brush pixel at index 6 is
    // therefore column 12, just after the pen's 8 to 11, and the last six characters are columns
    // 28 to 33.
    for (int x = 6; x < 34; ++x)
        row += s.Buffer.Pixel(x, 20) == kPen ? '#' : s.Buffer.Pixel(x, 20) == kBrush ? 'o' : '.';
    EXPECT_EQ(row.substr(0, 6), "..####") << row;
    EXPECT_EQ(row.find('o'), 6u) << row;
    EXPECT_EQ(row.substr(row.size() - 6), "####..") << row;
    // Nothing further out than half the pen.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (!TRect{8, 8, 33, 33}.Contains(x, y)) {
                // The allowed area is the box (10, 10)-(31, 31) widened by 2, half the pen, on
                // each side.
                ASSERT_EQ(s.Buffer.Pixel(x, y), kBack) << "outside at " << x << "," << y << "\n" << pic;
            }
    // A clear brush leaves the inside alone.
    Surface c(40, 40);
    c.Canvas.Pen.Width = 4;
    c.Canvas.Brush.Style = TBrushStyle::Clear;
    c.Canvas.Ellipse(10, 10, 31, 31);
    // The clear brush concerns the inside alone; the next line finds the outline still drawn at
    // column 8.
    EXPECT_EQ(c.Buffer.Pixel(20, 20), kBack);
    EXPECT_EQ(c.Buffer.Pixel(8, 20), kPen);
    EXPECT_EQ(CountPixels(c.Buffer, kBrush), 0);
}

TEST(CanvasEllipse, DegenerateBoxesDrawNothingOrAStrip)
{
    Surface s(10, 10);
    // A box without width, then one without width or height: neither leaves a mark, so all 100
    // pixels remain white.
    s.Canvas.Ellipse(5, 5, 5, 9);
    s.Canvas.Ellipse(3, 3, 3, 3);
    EXPECT_EQ(CountPixels(s.Buffer, kBack), 100);
    // Put in order, the box spans columns 2 to 7 of row 2. In a single row there is no room for an
    // inside, so all six pixels are pen.
    s.Canvas.Ellipse(8, 2, 2, 3);  // swapped corners, one row tall
    EXPECT_EQ(CountPixels(s.Buffer, kPen), 6) << Picture(s.Buffer);
}

// --- Clipping and origin -------------------------------------------------------

TEST(CanvasClip, NothingLandsOutsideTheClipOrTheBuffer)
{
    // The canvas's (0, 0) sits at (6, 4) in the buffer; the clip is (8, 5)-(18, 12)
    // and reaches past nothing. Every primitive is drawn far over its edges.
    TBitmap picture(30, 30);
    // Blue differs from the white background, so copied pixels count as drawn. It also differs
    // from 0, the colour DrawTransparent leaves out below, so that call copies the whole picture.
    picture.Canvas().Brush.Color = clBlue;
    picture.Canvas().FillRect({0, 0, 30, 30});
    const std::vector<std::pair<const char*, std::function<void(TCanvas&)>>> ops = {
        {"FillRect", [](TCanvas& c) { c.FillRect({-50, -50, 50, 50}); }},
        {"FrameRect", [](TCanvas& c) { c.FrameRect({1, 0, 8, 6}); }},
        {"thin lines", [](TCanvas& c) { c.MoveTo(-40, -30); c.LineTo(40, 30); c.LineTo(-40, 8); }},
        {"wide lines", [](TCanvas& c) { c.Pen.Width = 9; c.MoveTo(-40, 3); c.LineTo(40, 3); c.LineTo(12, 40); }},
        {"Ellipse", [](TCanvas& c) { c.Pen.Width = 5; c.Ellipse(-20, -20, 30, 25); }},
        {"Rectangle", [](TCanvas& c) { c.Pen.Width = 3; c.Rectangle(-3, -3, 15, 10); }},
        {"TextOut", [](TCanvas& c) { c.Font.SetHeight(-40); c.TextOut(-5, -10, "Wide text WWW"); }},
        {"TextRect", [](TCanvas& c) { c.TextRect({-10, -10, 100, 100}, 0, 0, "MMMMMMMM"); }},
        {"Draw", [&](TCanvas& c) { c.Draw(-5, -5, picture); }},
        {"DrawTransparent", [&](TCanvas& c) { c.DrawTransparent(-5, -5, picture, 0); }},
        {"StretchDraw", [&](TCanvas& c) { c.StretchDraw({-30, -30, 60, 60}, picture); }},
        {"SetPixel", [](TCanvas& c) { for (int i = -10; i < 30; ++i) c.SetPixel(i, i / 2, clBlack); }},
    };
    // In buffer coordinates; for the canvas, whose origin is (6, 4), it is (2, 1)-(12, 8).
    // FrameRect's box (1, 0)-(8, 6) thus loses its left and top sides, while its right side at
    // buffer column 13 and its bottom at row 9 stay visible.
    const TRect clip{8, 5, 18, 12};
    for (const auto& [name, op] : ops) {
        // Made anew for each operation, because the operations change the pen width and the font
        // and would otherwise affect those after them.
        TPixelBuffer buffer(24, 16, kBack);
        TCanvas canvas(&buffer, {6, 4}, clip);
        canvas.Brush.Color = clRed;
        op(canvas);
        int inside = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                if (clip.Contains(x, y))
                    inside += buffer.Pixel(x, y) != kBack;
                else
                    ASSERT_EQ(buffer.Pixel(x, y), kBack) << name << " drew outside the clip at " << x << "," << y << "\n"
                                                         << Picture(buffer);
            }
        // Without this an operation that drew nothing at all would pass the check above.
        EXPECT_GT(inside, 0) << name << " drew nothing inside the clip\n" << Picture(buffer);
    }
    // A clip larger than the buffer is cut to the buffer.
    TPixelBuffer small(5, 5, kBack);
    // The origin is negative here, so canvas point (5, 5) falls on buffer pixel (2, 2), which the
    // diagonal stroke must cover.
    TCanvas wide(&small, {-3, -3}, {-100, -100, 100, 100});
    wide.Pen.Width = 7;
    wide.MoveTo(-50, -50);
    wide.LineTo(50, 50);
    EXPECT_EQ(small.Pixel(2, 2), kPen);
    // Reaches past the buffer on all four sides: in buffer coordinates the box runs from -13 to
    // 17, against a buffer of 5 x 5.
    wide.Ellipse(-10, -10, 20, 20);
    wide.TextOut(-2, -2, "xyz");
}

TEST(CanvasClip, OriginMapsControlCoordinatesIntoTheBuffer)
{
    TPixelBuffer buffer(12, 10, kBack);
    TCanvas canvas(&buffer, {4, 3}, {0, 0, 12, 10});
    canvas.Brush.Color = clRed;
    // With the origin at (4, 3) this fills buffer pixels (4, 3) and (5, 3). The pixel at (-1, -1)
    // lands on (3, 2): negative coordinates are valid as long as they fall inside the clip.
    canvas.FillRect({0, 0, 2, 1});
    canvas.SetPixel(-1, -1, clBlack);
    // The cut-out starts at buffer (2, 1), so the black pixel appears in its column 1, row 1.
    EXPECT_EQ(Picture(buffer, {2, 1, 8, 5}), "......\n"
                                             ".#....\n"
                                             "..oo..\n"
                                             "......\n");
    // Reading takes canvas coordinates just as drawing does.
    EXPECT_EQ(canvas.PixelRgb(1, 0), kBrush);
    EXPECT_EQ(canvas.PixelRgb(-1, -1), kPen);
    TCanvas none;
    none.FillRect({0, 0, 10, 10});  // no target: nothing happens
    // A canvas without a target reads as 0, the same number as a black pixel.
    EXPECT_EQ(none.PixelRgb(0, 0), 0u);
}

// --- Pictures ------------------------------------------------------------------

TEST(CanvasPictures, DrawCopiesTransparentSkipsStretchPicksNearest)
{
    // Black and red above, red and green below. Green is none of the three known colours and so
    // shows as '?' in the pictures.
    TBitmap checker(2, 2);
    checker.Pixels().SetPixel(0, 0, kPen);
    checker.Pixels().SetPixel(1, 0, kBrush);
    checker.Pixels().SetPixel(0, 1, kBrush);
    checker.Pixels().SetPixel(1, 1, 0x00FF00);

    Surface d(4, 3);
    d.Canvas.Draw(1, 1, checker);
    EXPECT_EQ(Picture(d.Buffer), "....\n"
                                 ".#o.\n"
                                 ".o?.\n");
    Surface t(4, 3);
    // The colour to leave out is given as a pixel value, not as a TColor, in which 0xFF0000 would
    // be blue. Both red pixels are skipped and the white beneath them remains.
    t.Canvas.DrawTransparent(1, 1, checker, kBrush);
    EXPECT_EQ(Picture(t.Buffer), "....\n"
                                 ".#..\n"
                                 "..?.\n");
    Surface st(6, 5);
    // A 4 x 4 target for a 2 x 2 picture, so each source pixel becomes a block of 2 x 2.
    st.Canvas.StretchDraw({1, 1, 5, 5}, checker);
    EXPECT_EQ(Picture(st.Buffer), "......\n"
                                  ".##oo.\n"
                                  ".##oo.\n"
                                  ".oo??.\n"
                                  ".oo??.\n");
    Surface sh(5, 2);
    // This matches sampling at pixel centres: 0.5, 1.5 and 2.5 times 2 / 3 give 0.33, 1 and 1.67,
    // so columns 0, 1, 1. Sampling at left edges would give 0, 0, 1.
    sh.Canvas.StretchDraw({0, 0, 3, 2}, checker);  // 2 -> 3 columns: 0, 1, 1
    EXPECT_EQ(Picture(sh.Buffer), "#oo..\n"
                                  "o??..\n");
}

// A transparent picture that changes after it was drawn draws as it now is,
// however it changed: through a canvas kept from before, a pixel, a copy, or
// another colour left out.
TEST(CanvasPictures, TransparentPictureDrawsItsCurrentPixels)
{
    TBitmap picture(3, 1);
    TCanvas& kept = picture.Canvas();
    kept.Brush.Color = clRed;
    kept.FillRect({0, 0, 3, 1});
    kept.SetPixel(1, 0, clBlack);
    // Draws on a new white surface each time, so a skipped pixel shows as '.' and nothing remains
    // from the call before.
    auto drawn = [&](std::uint32_t transparent) {
        Surface s(3, 1);
        s.Canvas.DrawTransparent(0, 0, picture, transparent);
        return Picture(s.Buffer);
    };
    EXPECT_EQ(drawn(kBrush), ".#.\n");
    // The picture has been drawn once by now, and this change does not go through the TBitmap
    // itself. Anything remembered from that first draw must not be used again.
    kept.SetPixel(2, 0, clBlack);
    EXPECT_EQ(drawn(kBrush), ".##\n") << "drawn on through a kept canvas";
    picture.Pixels().SetPixel(1, 0, kBrush);
    EXPECT_EQ(drawn(kBrush), "..#\n") << "a pixel set";
    // The pixels are the same as before, red, red, black; just the colour to skip has changed, so
    // a result kept from the last draw would be wrong here too.
    EXPECT_EQ(drawn(kPen), "oo.\n") << "another colour left out";
    TBitmap other(3, 1);
    other.Pixels().Fill({0, 0, 1, 1}, kPen);
    // Both bitmaps are 3 x 1, so a check of the size alone would not notice the change.
    picture = other;
    EXPECT_EQ(drawn(kBack), "#..\n") << "a copy assigned";
}

TEST(Bitmap, CopiesAreDeepAndResizeKeepsTheSharedPart)
{
    TBitmap a(3, 2);
    a.Canvas().Brush.Color = clRed;
    a.Canvas().FillRect({0, 0, 3, 2});
    TBitmap b = a;
    // The copy's canvas must draw into the copy's own pixels; one still aimed at the source would
    // turn a's corner black.
    b.Canvas().Brush.Color = clBlack;
    b.Canvas().FillRect({0, 0, 1, 1});
    EXPECT_EQ(a.Pixels().Pixel(0, 0), kBrush) << "drawing on a copy changed the original";
    EXPECT_EQ(b.Pixels().Pixel(0, 0), kPen);
    EXPECT_EQ(b.Pixels().Pixel(1, 0), kBrush);

    a.SetSize(5, 3);
    // (2, 1) is the last pixel of the old 3 x 2 area and (4, 2) the last of the new 5 x 3 one, so
    // the two checks cover both ends of the change.
    EXPECT_EQ(a.Pixels().Pixel(2, 1), kBrush) << "shared part kept";
    EXPECT_EQ(a.Pixels().Pixel(4, 2), kBack) << "new part white";
    // No brush is set again: the canvas keeps its red brush through SetSize.
    a.Canvas().FillRect({0, 0, 5, 3});
    EXPECT_EQ(a.Pixels().Pixel(4, 2), kBrush) << "the canvas follows the new size";
    // b has already used its canvas at 3 x 2, so the assignment must also bring that canvas to the
    // new 5 x 3 pixels.
    b = a;
    EXPECT_EQ(b.Width(), 5);
    b.Canvas().Brush.Color = clBlack;
    b.Canvas().FillRect({0, 0, 5, 3});
    EXPECT_EQ(b.Pixels().Pixel(4, 2), kPen) << "the canvas of an assigned bitmap covers its new size";
    EXPECT_TRUE(TBitmap().Empty());
}
