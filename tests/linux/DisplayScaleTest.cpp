// Whole-number scaling for dense screens: the dots per inch read from the X
// resource text, the scale they give, screen coordinates divided back, and the
// block copy that shows each framebuffer pixel as a square of screen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/sdl/DisplayScale.h"

namespace {

TEST(DisplayScale, DpiComesFromTheXftDpiResource)
{
    struct Case {
        const char* resources;
        double dpi;
    };
    const Case cases[] = {
        {"", 96},
        {"Xft.dpi:\t192\n", 192},                                       // as xrdb writes it
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},   // among other resources
        {"*customization:\t-color\nXft.dpi:\t120.5", 120.5},            // a fraction, no final newline
        {"  Xft.dpi :  192  \r\n", 192},                                 // blanks around name and value
        {"! Xft.dpi: 192\n", 96},                                        // a comment
        {"Xft.dpis: 192\nXXft.dpi: 192\n*dpi: 192\n", 96},               // other names
        {"Xft.dpi: big\n", 96},
        {"Xft.dpi: 192 dots\n", 96},
        {"Xft.dpi:\n", 96},
        {"Xft.dpi: 0\n", 96},
        {"Xft.dpi: -192\n", 96},
        {"Xft.dpi: inf\n", 96},
        {"Xft.dpi 192\n", 96},                                           // no colon
    };
    for (const Case& c : cases)
        EXPECT_EQ(XftDpiFromResources(c.resources), c.dpi) << "resources: \"" << c.resources << "\"";
}

TEST(DisplayScale, ScaleIsDpiOver96RoundedDownAtLeastOne)
{
    struct Case {
        double dpi;
        int scale;
    };
    const Case cases[] = {
        {96, 1}, {72, 1}, {0, 1}, {-96, 1}, {NAN, 1}, {120, 1}, {191.9, 1}, {192, 2},
        {287.9, 2}, {288, 3}, {384, 4}, {96.0 * kMaxDisplayScale, kMaxDisplayScale}, {1e12, kMaxDisplayScale},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayScaleForDpi(c.dpi), c.scale) << "dpi " << c.dpi;
}

TEST(DisplayScale, ScreenCoordinatesDivideBackRoundingDown)
{
    struct Case {
        int screen, scale, expected;
    };
    const Case cases[] = {
        {0, 1, 0},     {429, 1, 429},   {-5, 1, -5},   // scale 1 changes nothing
        {0, 2, 0},     {1, 2, 0},       {2, 2, 1},     {763, 2, 381}, {764, 2, 382},
        {-1, 2, -1},   {-2, 2, -1},     {-3, 2, -2},   // left of or above the window
        {8, 3, 2},     {9, 3, 3},       {-1, 3, -1},   {-4, 3, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnscaleCoordinate(c.screen, c.scale), c.expected) << c.screen << " at scale " << c.scale;
}

TEST(DisplayScale, RectanglesScaleByWholeBlocks)
{
    EXPECT_EQ(ScaleRect(TRect::FromBounds(0, 0, 430, 568), 2), TRect::FromBounds(0, 0, 860, 1136));
    EXPECT_EQ(ScaleRect(TRect::FromBounds(-3, 5, 10, 1), 3), TRect::FromBounds(-9, 15, 30, 3));
    EXPECT_EQ(ScaleRect(TRect::FromBounds(7, 9, 2, 4), 1), TRect::FromBounds(7, 9, 2, 4));
}

// A 3 x 2 framebuffer, pixels 'a' to 'f', shown in a wider screen buffer whose
// untouched pixels are '.'.
std::string Picture(const std::vector<std::uint32_t>& pixels, int stride)
{
    std::string s;
    for (size_t i = 0; i < pixels.size(); ++i) {
        s += pixels[i] == 0 ? '.' : static_cast<char>(pixels[i]);
        if ((i + 1) % static_cast<size_t>(stride) == 0)
            s += '\n';
    }
    return s;
}

TEST(DisplayScale, BlockScaleDrawsEachPixelAsASquare)
{
    const std::vector<std::uint32_t> frame = {'a', 'b', 'c', 'd', 'e', 'f'};
    struct Case {
        TRect rect;
        int scale;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0, 3, 2}, 1,
         "abc....\n"
         "def....\n"
         ".......\n"},
        {{0, 0, 3, 2}, 2,
         "aabbcc.\n"
         "aabbcc.\n"
         "ddeeff.\n"
         "ddeeff.\n"
         ".......\n"},
        // Only the rectangle asked for: its blocks and nothing beside them.
        {{1, 1, 3, 2}, 2,
         ".......\n"
         ".......\n"
         "..eeff.\n"
         "..eeff.\n"
         ".......\n"},
        {{1, 0, 2, 1}, 3,
         "...bbb.\n"
         "...bbb.\n"
         "...bbb.\n"
         ".......\n"
         ".......\n"
         ".......\n"},
    };
    constexpr int kStride = 7;
    for (const Case& c : cases) {
        const int rows = c.scale == 1 ? 3 : c.scale == 2 ? 5 : 6;
        std::vector<std::uint32_t> screen(static_cast<size_t>(kStride * rows), 0);
        BlockScale(frame.data(), 3, screen.data(), kStride, c.rect, c.scale);
        EXPECT_EQ(Picture(screen, kStride), c.expected) << "scale " << c.scale;
    }
}

TEST(DisplayScale, WindowsGoOnThePrimaryMonitorElseTheFirst)
{
    const TRect left = TRect::FromBounds(0, 0, 1280, 1024), right = TRect::FromBounds(1280, 0, 1280, 1024);
    EXPECT_EQ(PrimaryMonitorOf({{left, false}, {right, true}}), right);
    EXPECT_EQ(PrimaryMonitorOf({{right, true}, {left, false}}), right);
    EXPECT_EQ(PrimaryMonitorOf({{right, false}, {left, false}}), right);
    EXPECT_EQ(PrimaryMonitorOf({}), TRect{});
}

// Toolkit pixel (0, 0) is the primary monitor's corner, and each a block.
TEST(DisplayScale, TheGridPutsToolkitPixelsOnThePrimaryMonitor)
{
    const ScreenGrid grid{2, {1280, 30}};
    EXPECT_EQ(grid.ToScreen(TRect::FromBounds(425, 0, 430, 568)), TRect::FromBounds(2130, 30, 860, 1136));
    EXPECT_EQ(grid.ToScreen(TRect::FromBounds(-3, -1, 2, 2)), TRect::FromBounds(1274, 28, 4, 4));
    EXPECT_EQ(grid.ToToolkitX(2130), 425);
    EXPECT_EQ(grid.ToToolkitX(2131), 425);
    EXPECT_EQ(grid.ToToolkitX(1279), -1);   // left of the monitor
    EXPECT_EQ(grid.ToToolkitY(29), -1);
    EXPECT_EQ(grid.ToToolkitY(31), 0);
    const ScreenGrid plain{1, {0, 0}};
    EXPECT_EQ(plain.ToScreen(TRect::FromBounds(7, 9, 3, 4)), TRect::FromBounds(7, 9, 3, 4));
    EXPECT_EQ(plain.ToToolkitY(-5), -5);
}

} // namespace
