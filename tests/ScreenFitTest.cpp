// The block scale a window still fits at, the work area in whole blocks, and
// the mend that keeps a tall window's title bar within reach.
#include <gtest/gtest.h>

#include "platform/vcl/ScreenFit.h"

namespace {

constexpr TSize kAboutWindow{430, 568};

TEST(ScreenFit, ScaleIsTheLargestUpToTheDensitysThatFitsTheWorkArea)
{
    struct Case {
        int density;
        TSize work;
        int scale;
    };
    const Case cases[] = {
        {1, {1920, 1050}, 1},
        {2, {2560, 1410}, 2},   // 860 x 1136 fits
        {2, {1920, 1050}, 1},   // 1136 rows do not
        {2, {1366, 738}, 1},
        {2, {860, 1136}, 2},    // exactly
        {2, {859, 1136}, 1},    // one column short
        {2, {860, 1135}, 1},    // one row short
        {3, {3840, 2110}, 3},
        {4, {3840, 2110}, 3},   // at most what fits
        {3, {2560, 1410}, 2},
        {2, {640, 450}, 1},     // nothing fits: 1
        {1, {0, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.density, kAboutWindow, c.work), c.scale)
            << "density " << c.density << ", work area " << c.work.cx << " x " << c.work.cy;
}

TEST(ScreenFit, WorkAreaIsTheWholeBlocksInsideIt)
{
    EXPECT_EQ(BlocksInside({0, 30, 1920, 1080}, 1), TRect({0, 30, 1920, 1080}));
    EXPECT_EQ(BlocksInside({0, 30, 2560, 1440}, 2), TRect({0, 15, 1280, 720}));
    EXPECT_EQ(BlocksInside({1, 25, 2561, 1439}, 2), TRect({1, 13, 1280, 719}));
    EXPECT_EQ(BlocksInside({-3, -5, 7, 8}, 2), TRect({-1, -2, 3, 4}));
}

TEST(ScreenFit, ATopAboveTheWorkAreaComesDownToIt)
{
    struct Case {
        TRect window, work, placed;
    };
    const Case cases[] = {
        {TRect::FromBounds(105, -44, 430, 568), {0, 0, 640, 480}, TRect::FromBounds(105, 0, 430, 568)},
        {TRect::FromBounds(105, -44, 430, 568), {0, 30, 640, 480}, TRect::FromBounds(105, 30, 430, 568)},
        {TRect::FromBounds(105, 10, 430, 568), {0, 30, 640, 480}, TRect::FromBounds(105, 30, 430, 568)},
        // A window on the work area, or below its top, stays where it is.
        {TRect::FromBounds(468, 100, 430, 568), {0, 24, 1366, 768}, TRect::FromBounds(468, 100, 430, 568)},
        {TRect::FromBounds(-20, 30, 430, 568), {0, 30, 400, 480}, TRect::FromBounds(-20, 30, 430, 568)},
        // No work area known: nothing moves.
        {TRect::FromBounds(105, -44, 430, 568), {}, TRect::FromBounds(105, -44, 430, 568)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithReachableTitleBar(c.window, c.work), c.placed) << c.window.Left << ", " << c.window.Top;
}

} // namespace
