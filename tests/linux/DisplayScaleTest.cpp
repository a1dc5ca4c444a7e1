// The X screen's density and monitors: the dots per inch read from the X
// resource text, the primary monitor, and the grid that puts toolkit pixels
// on it (the scaling itself: tests/DisplayTest.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DisplayScale.h"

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
