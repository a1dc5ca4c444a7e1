// The 1990 look drawn into small pictures: each frame, bevel and button at the
// pixels where a wrong colour or a corner that goes the wrong way shows, and
// the canvas left as each drawing found it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Look.h"

namespace {

// Picture tests for this value first, so a drawing colour equal to it would pass for an untouched
// pixel.
constexpr std::uint32_t kBackground = 0x123456;

// The pixels as letters: W highlight, G shadow, K black, F button face, '.'
// untouched, '?' anything else.
std::string Picture(const TPixelBuffer& b)
{
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const std::uint32_t p = b.Pixel(x, y);
            s += p == kBackground ? '.'
                 : p == ColorToPixel(clBtnHighlight) ? 'W'
                 : p == ColorToPixel(clBtnShadow)    ? 'G'
                 : p == ColorToPixel(clBlack)        ? 'K'
                 : p == ColorToPixel(clBtnFace)      ? 'F'
                                                     : '?';
        }
        // Each row ends in a line break, the last one too, so the expected drawings need it as
        // well.
        s += '\n';
    }
    return s;
}

using Look::TButtonState;
using Look::TRelief;
using Look::TSide;

// Expected holds Height rows of Width letters. Draw receives a rectangle of that size at the
// origin and may make checks of its own, such as on the rectangle a shape returns.
struct Case {
    const char* Name;
    int Width;
    int Height;
    std::function<void(TCanvas&, const TRect&)> Draw;
    const char* Expected;
};

// Both tests below run the whole table, so a new row is checked for its pixels and for the canvas
// state alike.
const Case kCases[] = {
    {"bevel: bottom and right take the corners", 5, 4,
     [](TCanvas& c, const TRect& r) { Look::Bevel(c, r, clBtnHighlight, clBtnShadow); },
     "WWWWG\n"
     "W...G\n"
     "W...G\n"
     "GGGGG\n"},
    {"bevel of an empty rectangle draws nothing", 3, 3,
     [](TCanvas& c, const TRect&) { Look::Bevel(c, {1, 1, 1, 3}, clBlack, clBlack); },
     "...\n"
     "...\n"
     "...\n"},
    {"raised panel edge, two deep", 6, 6,
     [](TCanvas& c, const TRect& r) {
         // Edge returns what is left inside the frame. Two pixels off each side of a 6 by 6 box
         // leave {2, 2, 4, 4}; right and bottom are exclusive, so that is the 2 by 2 hole in the
         // picture. In each ring the shadow takes the top-right and bottom-left corners.
         const TRect inner = Look::Edge(c, r, TRelief::Raised, 2);
         EXPECT_EQ(inner, (TRect{2, 2, 4, 4}));
     },
     "WWWWWG\n"
     "WWWWGG\n"
     "WW..GG\n"
     "WW..GG\n"
     "WGGGGG\n"
     "GGGGGG\n"},
    {"lowered panel edge", 4, 4, [](TCanvas& c, const TRect& r) { Look::Edge(c, r, TRelief::Lowered, 1); },
     "GGGW\n"
     "G..W\n"
     "G..W\n"
     "WWWW\n"},
    {"sunken field of a memo or list box", 6, 6,
     [](TCanvas& c, const TRect& r) { EXPECT_EQ(Look::SunkenField(c, r), (TRect{2, 2, 4, 4})); },
     "GGGGGW\n"
     "GKKKFW\n"
     "GK..FW\n"
     "GK..FW\n"
     "GFFFFW\n"
     "WWWWWW\n"},
    {"push button up: dark line outside on the bottom and right", 6, 5,
     [](TCanvas& c, const TRect& r) { Look::PushButton(c, r, TButtonState::Up); },
     "FFFFFK\n"
     "FWWWGK\n"
     "FWFFGK\n"
     "FGGGGK\n"
     "KKKKKK\n"},
    {"push button down: dark line inside on the top and left", 6, 5,
     [](TCanvas& c, const TRect& r) { Look::PushButton(c, r, TButtonState::Down); },
     "GGGGGW\n"
     "GKKKFW\n"
     "GKFFFW\n"
     "GFFFFW\n"
     "WWWWWW\n"},
    {"scroll button up: framed, two-pixel shadow", 7, 7,
     [](TCanvas& c, const TRect& r) { Look::ScrollButton(c, r, TButtonState::Up); },
     "KKKKKKK\n"
     "KWWWWGK\n"
     "KWFFGGK\n"
     "KWFFGGK\n"
     "KWGGGGK\n"
     "KGGGGGK\n"
     "KKKKKKK\n"},
    {"scroll button down: one-pixel shadow on the top and left", 6, 6,
     [](TCanvas& c, const TRect& r) { Look::ScrollButton(c, r, TButtonState::Down); },
     "KKKKKK\n"
     "KGGGFK\n"
     "KGFFFK\n"
     "KGFFFK\n"
     "KFFFFK\n"
     "KKKKKK\n"},
    {"scroll arrow up, disabled: grey tip in the middle", 11, 10,
     [](TCanvas& c, const TRect& r) { Look::ScrollArrowButton(c, r, Look::TArrow::Up, TButtonState::Up, false); },
     "KKKKKKKKKKK\n"
     "KWWWWWWWWGK\n"
     "KWFFFFFFGGK\n"
     "KWFFFGFFGGK\n"
     "KWFFGGGFGGK\n"
     "KWFGGGGGGGK\n"
     "KWGGGGGGGGK\n"
     "KWGGGGGGGGK\n"
     "KGGGGGGGGGK\n"
     "KKKKKKKKKKK\n"},
    {"scroll arrow down, held: black tip a pixel down and right", 11, 10,
     [](TCanvas& c, const TRect& r) { Look::ScrollArrowButton(c, r, Look::TArrow::Down, TButtonState::Down, true); },
     "KKKKKKKKKKK\n"
     "KGGGGGGGGFK\n"
     "KGFFFFFFFFK\n"
     "KGFFFFFFFFK\n"
     "KGFKKKKKKKK\n"
     "KGFFKKKKKFK\n"
     "KGFFFKKKFFK\n"
     "KGFFFFKFFFK\n"
     "KFFFFFFFFFK\n"
     "KKKKKKKKKKK\n"},
    {"lowered bevel box: the bottom-left corner keeps the shadow", 5, 4,
     [](TCanvas& c, const TRect& r) { Look::BevelBox(c, r, TRelief::Lowered); },
     "GGGGW\n"
     "G...W\n"
     "G...W\n"
     "GWWWW\n"},
    {"raised groove", 5, 5, [](TCanvas& c, const TRect& r) { Look::BevelGroove(c, r, TRelief::Raised); },
     "WWWW.\n"
     "WGGWG\n"
     "WG.WG\n"
     "WWWWG\n"
     ".GGGG\n"},
    {"etched lines on each side", 4, 4,
     [](TCanvas& c, const TRect& r) {
         // The order shows where the lines cross. The top line puts shadow on row 0 and highlight
         // on row 1; the right one, drawn second, then covers columns 2 and 3 over the full
         // height, so row 0 reads GGWG.
         Look::BevelLine(c, r, TSide::Top, TRelief::Lowered);
         Look::BevelLine(c, r, TSide::Right, TRelief::Raised);
     },
     "GGWG\n"
     "WWWG\n"
     "..WG\n"
     "..WG\n"},
    {"etched lines on the bottom and left", 4, 4,
     [](TCanvas& c, const TRect& r) {
         // Again the second line wins at the crossing: the left one puts G and W into columns 0
         // and 1 of the bottom rows, making the last row GWWW.
         Look::BevelLine(c, r, TSide::Bottom, TRelief::Lowered);
         Look::BevelLine(c, r, TSide::Left, TRelief::Lowered);
     },
     "GW..\n"
     "GW..\n"
     "GWGG\n"
     "GWWW\n"},
};

TEST(Look, EachShapeAtItsPixels)
{
    for (const Case& c : kCases) {
        // Four more in each direction leave a margin of two pixels on every side. For a width of 5
        // the buffer has 9 columns: 2 to 6 belong to the shape, while 0, 1, 7 and 8 must keep the
        // background.
        TPixelBuffer buffer(c.Width + 4, c.Height + 4, kBackground);
        // Drawn at (2, 2) of a larger buffer, clipped to the whole of it, so
        // that a pixel drawn outside the box shows.
        TCanvas canvas(&buffer, {2, 2}, TRect{0, 0, c.Width + 4, c.Height + 4});
        c.Draw(canvas, {0, 0, c.Width, c.Height});
        TPixelBuffer inside(c.Width, c.Height, kBackground);
        for (int y = 0; y < buffer.Height(); ++y)
            for (int x = 0; x < buffer.Width(); ++x) {
                const bool in = x >= 2 && y >= 2 && x < c.Width + 2 && y < c.Height + 2;
                // Pixels of the box are copied back to the origin for the comparison; any other
                // pixel must be untouched. The failure message also subtracts 2, so a pixel just
                // left of the box is reported at -1.
                if (in)
                    inside.SetPixel(x - 2, y - 2, buffer.Pixel(x, y));
                else
                    EXPECT_EQ(buffer.Pixel(x, y), kBackground) << c.Name << ": drawn outside at " << x - 2 << ","
                                                               << y - 2;
            }
        // Comparing the picture as one string makes a failure print both drawings in full.
        EXPECT_EQ(Picture(inside), c.Expected) << c.Name;
    }
}

TEST(Look, EachDrawingLeavesThePenAndBrushAsItFoundThem)
{
    for (const Case& c : kCases) {
        // A new buffer and canvas for each case keep a change left by one shape from showing up
        // under the name of the next.
        TPixelBuffer buffer(c.Width, c.Height, kBackground);
        TCanvas canvas(&buffer, {0, 0}, TRect{0, 0, c.Width, c.Height});
        // A shape has to set its own colours, and none of the pictures has a letter for red or
        // lime. A drawing that changes the pen or brush without restoring it therefore ends with a
        // value that differs from these. Width and style are set too, as restoring the colour
        // alone is not enough.
        canvas.Pen.Color = clRed;
        canvas.Pen.Width = 3;
        canvas.Brush.Color = clLime;
        canvas.Brush.Style = TBrushStyle::Clear;
        c.Draw(canvas, {0, 0, c.Width, c.Height});
        // These checks do not stop the test, so one run names each property that a shape failed to
        // restore.
        EXPECT_EQ(canvas.Pen.Color, clRed) << c.Name;
        EXPECT_EQ(canvas.Pen.Width, 3) << c.Name;
        EXPECT_EQ(canvas.Brush.Color, clLime) << c.Name;
        EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Clear) << c.Name;
    }
}

} // namespace
