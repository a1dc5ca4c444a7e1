// Whole-number scaling for dense screens, as every display does it: the scale
// a density gives, screen coordinates divided back, rectangles scaled both
// ways, and the block copy that shows each framebuffer pixel as a square of
// screen pixels, into a window's image too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Display.h"

namespace {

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

TEST(DisplayScale, ARepaintCoversTheScreenRectangleWithWholeBlocks)
{
    struct Case {
        TRect screen;
        int scale;
        TRect frame;
    };
    const Case cases[] = {
        {{0, 0, 860, 1136}, 2, {0, 0, 430, 568}},
        {{1, 3, 5, 6}, 2, {0, 1, 3, 3}},       // part blocks at each edge count whole
        {{-3, -1, 2, 2}, 2, {-2, -1, 1, 1}},   // left of and above the window
        {{7, 9, 8, 10}, 3, {2, 3, 3, 4}},
        {{7, 9, 8, 10}, 1, {7, 9, 8, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnscaleRectCovering(c.screen, c.scale), c.frame)
            << c.screen.Left << "," << c.screen.Top << "-" << c.screen.Right << "," << c.screen.Bottom;
}

TEST(DisplayScale, TheBlockFrameHoldsWhatWasPresentedInBlocks)
{
    TPixelBuffer frame;
    frame.Resize(3, 2, 0);
    const std::uint32_t pixels[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            frame.SetPixel(x, y, pixels[y * 3 + x]);
    TBlockFrame blocks;
    blocks.Take(frame, {1, 1, 3, 2}, 2);
    ASSERT_EQ(blocks.Width(), 6);
    ASSERT_EQ(blocks.Height(), 4);
    std::vector<std::uint32_t> image(blocks.Pixels(), blocks.Pixels() + 24);
    EXPECT_EQ(Picture(image, 6), "......\n......\n..eeff\n..eeff\n") << "only the rectangle presented";
    blocks.Take(frame, {0, 0, 1, 1}, 2);
    image.assign(blocks.Pixels(), blocks.Pixels() + 24);
    EXPECT_EQ(Picture(image, 6), "aa....\naa....\n..eeff\n..eeff\n") << "what was there stays";
    // Another scale starts a new image of the frame's size at it.
    blocks.Take(frame, {0, 0, 1, 1}, 3);
    ASSERT_EQ(blocks.Width(), 9);
    ASSERT_EQ(blocks.Height(), 6);
    image.assign(blocks.Pixels(), blocks.Pixels() + 54);
    EXPECT_EQ(Picture(image, 9), "aaa......\naaa......\naaa......\n.........\n.........\n.........\n");
    blocks.Clear();
    EXPECT_EQ(blocks.Width(), 0);
    EXPECT_EQ(blocks.Height(), 0);
}

} // namespace
