#include "tools/artgen_game.h"

#include <functional>

#include "tools/artgen_icons.h"

namespace artgen {

namespace {

using Shape = std::function<bool(int x, int y)>;

// Draws a shape of size x size pixels twice side by side: filled with `fill`
// and outlined with `outline` on the left, only its outline in grey on the
// right. The outline is the shape's pixels that touch a pixel outside it.
Image NormalAndDisabled(int size, const Shape& inside, Rgb fill, Rgb outline)
{
    Image img(2 * size, size, kGlyphBackground);
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && inside(x, y); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!in(x, y))
                continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            img.Set(x, y, edge ? outline : fill);
            if (edge)
                img.Set(size + x, y, kGrey);
        }
    return img;
}

// A left-pointing arrow in a 16 x 16 box: a head from the tip at column 2 to
// column 8, rows 7 and 8 at the tip and widening a row each way per column,
// and a shaft of six rows to column 13.
bool LeftArrow(int x, int y)
{
    if (x >= 2 && x <= 8) {
        const int spread = x - 2;
        return y >= 7 - spread && y <= 8 + spread;
    }
    return x >= 9 && x <= 13 && y >= 5 && y <= 10;
}

} // namespace

Image DrawArrowGlyph(ArrowDirection direction)
{
    constexpr int kSize = 16;
    Shape shape;
    switch (direction) {
    case ArrowDirection::Left: shape = LeftArrow; break;
    case ArrowDirection::Right: shape = [](int x, int y) { return LeftArrow(kSize - 1 - x, y); }; break;
    case ArrowDirection::Down: shape = [](int x, int y) { return LeftArrow(kSize - 1 - y, x); }; break;
    }
    return NormalAndDisabled(kSize, shape, kRed, kMaroon);
}

Image DrawRotateGlyph()
{
    constexpr int kSize = 18;
    // The upper arrow: an arc from the left side over the top, its head
    // pointing down on the right. The lower arrow is the same turned half
    // round, so each head points at the other's tail.
    static const char* const kUpper[] = {
        "..................",
        "......######......",
        "....##########....",
        "...###......###...",
        "..###........###..",
        "..##.......#######",
        "..##........#####.",
        "..##.........###..",
        "..............#...",
    };
    auto upper = [](int x, int y) { return y < 9 && kUpper[y][x] == '#'; };
    auto shape = [&](int x, int y) { return upper(x, y) || upper(kSize - 1 - x, kSize - 1 - y); };
    return NormalAndDisabled(kSize, shape, Rgb{0, 176, 0}, Rgb{0, 96, 0});
}

Image DrawGameWindowIcon()
{
    // The welcome page's game picture, its white margins left see-through.
    Image art = DrawTetrisIcon();
    Image img(32, 32, kIconTransparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!(art.At(x, y) == kWhite) || (x > 1 && x < 30))
                img.Set(x, y, art.At(x, y));
    return img;
}

} // namespace artgen
