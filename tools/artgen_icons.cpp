#include "tools/artgen_icons.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

namespace {

// --- Drawing helpers ---------------------------------------------------------

// Paints every pixel of the box x0..x1, y0..y1 (inclusive) for which `paint`
// gives a colour; the shape's edge (its pixels with a 4-neighbour outside it)
// is drawn in `outline`, so every shape gets the black contour of 1990 icons.
template <class Paint>
void Shape(Image& img, int x0, int y0, int x1, int y1, Paint paint, Rgb outline)
{
    auto inside = [&](int x, int y) { return paint(x, y).has_value(); };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            std::optional<Rgb> c = paint(x, y);
            if (!c)
                continue;
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            img.Set(x, y, edge ? outline : *c);
        }
}

// A straight stroke from `tail` to `tip` (pixel centres). For every pixel the
// callback gets `along` (0 at the tail, 1 at the tip) and `across` (the signed
// distance from the centre line in pixels, negative on the upper-left side,
// the side the light comes from) and answers the colour, or nothing outside.
struct Stroke {
    double tx, ty, px, py;
};

template <class Paint>
void DrawStroke(Image& img, Stroke s, Paint paint, Rgb outline)
{
    double dx = s.px - s.tx, dy = s.py - s.ty;
    double len = std::sqrt(dx * dx + dy * dy);
    double ux = dx / len, uy = dy / len;
    // The normal that points away from the upper left.
    double nx = -uy, ny = ux;
    if (nx + ny < 0) {
        nx = -nx;
        ny = -ny;
    }
    auto at = [&](int x, int y) -> std::optional<Rgb> {
        double rx = x - s.tx, ry = y - s.ty;
        double along = (rx * ux + ry * uy) / len;
        double across = rx * nx + ry * ny;
        if (along < 0 || along > 1)
            return std::nullopt;
        return paint(along, across);
    };
    int x0 = static_cast<int>(std::floor(std::min(s.tx, s.px))) - 4;
    int x1 = static_cast<int>(std::ceil(std::max(s.tx, s.px))) + 4;
    int y0 = static_cast<int>(std::floor(std::min(s.ty, s.py))) - 4;
    int y1 = static_cast<int>(std::ceil(std::max(s.ty, s.py))) + 4;
    Shape(img, x0, y0, x1, y1, at, outline);
}

// Digits three pixels wide and five high, one pixel apart.
const std::vector<std::string>& DigitRows(char d)
{
    static const std::vector<std::string> kDigits[11] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
        {"...", "...", "...", "...", ".#."},
    };
    return kDigits[d == '.' ? 10 : d - '0'];
}

int DigitWidth(char d) { return d == '.' ? 1 : 3; }

void DrawDigits(Image& img, int x, int y, const std::string& text, Rgb colour)
{
    for (char d : text) {
        const auto& rows = DigitRows(d);
        int offset = d == '.' ? -1 : 0; // the point sits in the middle column of its cell
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (rows[static_cast<size_t>(j)][static_cast<size_t>(i)] == '#')
                    img.Set(x + i + offset, y + j, colour);
        x += DigitWidth(d) + 1;
    }
}

int DigitsWidth(const std::string& text)
{
    int w = 0;
    for (char d : text)
        w += DigitWidth(d) + 1;
    return w - 1;
}

// A raised block: highlight along the top and left, shadow along the bottom
// and right, face in between.
void RaisedBlock(Image& img, int x, int y, int w, int h, Rgb light, Rgb face, Rgb dark)
{
    img.FillRect(x, y, w, h, face);
    img.HLine(x, x + w - 1, y, light);
    img.VLine(x, y, y + h - 1, light);
    img.HLine(x + 1, x + w - 1, y + h - 1, dark);
    img.VLine(x + w - 1, y + 1, y + h - 1, dark);
}

} // namespace

// --- Write: a fountain pen over a page of text ----------------------------------

Image DrawWriteIcon()
{
    Image img(32, 32);
    // The page, with a folded top-right corner and a grey drop shadow.
    auto page = [](int dx, int dy) {
        return [dx, dy](int x, int y) -> std::optional<Rgb> {
            x -= dx;
            y -= dy;
            if (x < 3 || x > 22 || y < 2 || y > 30)
                return std::nullopt;
            if (x - 17 > y - 2)
                return std::nullopt; // cut off by the fold
            return kWhite;
        };
    };
    Shape(img, 0, 0, 31, 31, page(1, 1), kGrey);
    Shape(img, 0, 0, 31, 31, page(0, 0), kBlack);
    // The folded flap.
    img.Grid(17, 2,
             {
                 "K.....",
                 "KK....",
                 "KsK...",
                 "KssK..",
                 "KsssK.",
                 "KKKKKK",
             });
    // Lines of text, with gaps between words.
    const char* lines[] = {
        "KKKK.KKKKK",     "KKKKKK.KKK.KKK", "KKK.KKKKKK.KKK", "KKKKKKK.KKKK.K",
        "KK.KKKKK.KKKKK", "KKKKK.KKKKKK",   "KKKKKK",
    };
    int y = 9;
    for (const char* line : lines) {
        img.Grid(6, y, {line});
        y += 3;
    }

    // The pen: cap, gold band, blue barrel, black grip and a gold nib whose tip
    // rests at the end of the last line.
    Stroke pen{27.0, 3.0, 13.0, 27.0};
    DrawStroke(
        img, pen,
        [](double along, double across) -> std::optional<Rgb> {
            double half = 2.6;
            if (along > 0.74)
                half = 2.6 * (1.0 - along) / 0.26 + 0.2; // the nib narrows to its tip
            if (std::abs(across) > half)
                return std::nullopt;
            if (along > 0.74) {
                if (std::abs(across) < 0.5 && along > 0.80 && along < 0.93)
                    return kBlack; // the slit of the steel nib
                return across < 0.3 ? kWhite : kSilver;
            }
            if (along > 0.68)
                return across < -1.0 ? kGrey : kBlack; // grip
            if (along > 0.36 && along < 0.42)
                return across < 0 ? kYellow : kOlive; // band
            if (along < 0.36 && across > -1.6 && across < -0.6)
                return kSilver; // clip along the cap
            if (across < -1.0)
                return kAqua;
            if (across > 1.0)
                return kNavy;
            return kBlue;
        },
        kBlack);
    return img;
}

// --- Calculator: a desk calculator with a display and a grid of keys ------------

Image DrawCalculatorIcon()
{
    Image img(32, 32);
    // Case with a drop shadow, a black outline and a bevel.
    img.FillRect(5, 2, 23, 30, kGrey);
    img.FrameRect(4, 1, 23, 30, kBlack);
    RaisedBlock(img, 5, 2, 21, 28, kWhite, kSilver, kGrey);
    // Display, sunken, showing what the calculator shows when it starts.
    img.FillRect(7, 4, 17, 7, kWhite);
    img.HLine(7, 23, 4, kGrey);
    img.VLine(7, 4, 10, kGrey);
    img.HLine(8, 23, 5, kBlack);
    img.VLine(8, 5, 10, kBlack);
    DrawDigits(img, 22 - DigitsWidth("0."), 6, "0.", kBlack);
    // Keypad: a recessed panel with four rows of four keys; clear in red,
    // the operators in blue, equals in yellow.
    img.FillRect(7, 12, 17, 17, kGrey);
    img.HLine(7, 23, 12, kBlack);
    img.VLine(7, 12, 28, kBlack);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            int x = 9 + col * 4, y = 14 + row * 4;
            Rgb light = kWhite, face = kSilver;
            if (col == 3)
                light = kAqua, face = kBlue;
            if (row == 0 && col == 0)
                light = kWhite, face = kRed;
            if (row == 3 && col == 3)
                light = kWhite, face = kYellow;
            img.FillRect(x, y, 3, 3, face);
            img.HLine(x, x + 2, y, light);
            img.VLine(x, y, y + 2, light);
            img.HLine(x + 1, x + 3, y + 3, kBlack); // shadow on the panel
            img.VLine(x + 3, y + 1, y + 3, kBlack);
        }
    return img;
}

// --- Notepad: a ruled pad under a spiral binding --------------------------------

Image DrawNotepadIcon()
{
    Image img(32, 32);
    img.FillRect(6, 6, 22, 26, kGrey); // shadow
    img.FillRect(5, 5, 22, 26, kBlack);
    img.FillRect(6, 6, 20, 24, kWhite);
    // Top binding strip.
    img.FillRect(6, 6, 20, 3, kRed);
    img.HLine(6, 25, 8, kMaroon);
    img.HLine(6, 25, 9, kBlack);
    // Ruled lines and a red margin.
    for (int y = 13; y <= 28; y += 3)
        img.HLine(6, 25, y, kAqua);
    img.VLine(10, 10, 29, kRed);
    // A few lines of handwriting sitting on the rules.
    img.Grid(12, 11, {".b...b.......b", "b.bb.b.bb.bbb.b", "..............b"});
    img.Grid(12, 14, {"....b.....b", "bbb.b.bb.bbb.b", "..b........b"});
    img.Grid(12, 17, {"b......b", "bb.bbb.b.bb", "........b"});
    // The spiral: a wire ring through each hole of the binding.
    for (int x = 6; x <= 22; x += 4) {
        img.Grid(x, 2,
                 {
                     ".K.",
                     "K.K",
                     "K.K",
                     "KsK",
                     "KsK",
                     ".K.",
                 });
        img.Set(x + 1, 7, kBlack); // the hole
    }
    return img;
}

// --- Paint: an artist's palette with a brush ------------------------------------

Image DrawPaintIcon()
{
    Image img(32, 32);
    // The palette: a wooden oval with a notch at the right and a thumb hole,
    // its upper rim catching the light.
    auto palette = [](int x, int y) -> std::optional<Rgb> {
        double ex = (x + 0.5 - 15.0) / 14.5, ey = (y + 0.5 - 20.0) / 10.5;
        double e = ex * ex + ey * ey;
        if (e > 1.0)
            return std::nullopt;
        double nx = (x + 0.5 - 31.0) / 6.0, ny = (y + 0.5 - 25.0) / 4.0;
        if (nx * nx + ny * ny <= 1.0)
            return std::nullopt; // the notch
        double hx = (x + 0.5 - 8.5) / 2.6, hy = (y + 0.5 - 24.0) / 2.2;
        if (hx * hx + hy * hy <= 1.0)
            return std::nullopt; // the thumb hole
        if (e > 0.70 && ey < -0.2)
            return kYellow;
        return kOlive;
    };
    Shape(img, 0, 0, 31, 31, palette, kBlack);
    // Dabs of paint around the rim.
    struct Dab {
        int x, y;
        Rgb light, dark;
    };
    for (Dab d : {Dab{3, 15, kRed, kMaroon}, Dab{8, 11, kBlue, kNavy}, Dab{14, 10, kLime, kGreen},
                  Dab{19, 17, kFuchsia, kPurple}, Dab{13, 24, kYellow, kOlive}, Dab{19, 24, kAqua, kTeal},
                  Dab{24, 19, kWhite, kSilver}}) {
        img.Grid(d.x, d.y, {".KKK.", "K...K", "K...K", ".KKK."});
        img.HLine(d.x + 1, d.x + 3, d.y + 1, d.light);
        img.HLine(d.x + 1, d.x + 3, d.y + 2, d.light);
        img.Set(d.x + 1, d.y + 1, kWhite); // the wet shine
        img.Set(d.x + 3, d.y + 2, d.dark);
    }
    // The brush: red handle, silver ferrule and black bristles dipped in the
    // fuchsia.
    Stroke brush{30.0, 0.0, 20.0, 18.0};
    DrawStroke(
        img, brush,
        [](double along, double across) -> std::optional<Rgb> {
            double half = 1.6;
            if (along > 0.62 && along <= 0.72)
                half = 2.0; // ferrule
            if (along > 0.72)
                half = 2.4 - 2.0 * (along - 0.72) / 0.28; // bristles narrow to the tip
            if (std::abs(across) > half)
                return std::nullopt;
            if (along > 0.88)
                return kFuchsia;
            if (along > 0.72)
                return across < -0.7 ? kGrey : kBlack;
            if (along > 0.62)
                return across < 0 ? kWhite : kSilver;
            return across < -0.5 ? kRed : kMaroon;
        },
        kBlack);
    return img;
}

// --- System Info: a desktop PC with an "i" on its screen ------------------------

Image DrawSystemInfoIcon()
{
    Image img(32, 32);
    // Monitor casing.
    img.FillRect(6, 2, 22, 19, kGrey);
    img.FrameRect(5, 1, 22, 19, kBlack);
    RaisedBlock(img, 6, 2, 20, 17, kWhite, kSilver, kGrey);
    // Screen: sunken, blue, with the information sign.
    img.FrameRect(8, 4, 16, 13, kBlack);
    img.FillRect(9, 5, 14, 11, kBlue);
    img.Grid(13, 6,
             {
                 "..WW..",
                 "..WW..",
                 "......",
                 ".WWW..",
                 "..WW..",
                 "..WW..",
                 "..WW..",
                 ".WWWW.",
             });
    img.HLine(9, 22, 5, kNavy);
    img.VLine(9, 5, 15, kNavy);
    // Neck.
    img.FillRect(13, 20, 6, 2, kGrey);
    img.VLine(12, 20, 21, kBlack);
    img.VLine(19, 20, 21, kBlack);
    // System unit with two drives and a lit power lamp.
    img.FillRect(3, 23, 28, 8, kGrey);
    img.FrameRect(2, 22, 28, 8, kBlack);
    RaisedBlock(img, 3, 23, 26, 6, kWhite, kSilver, kGrey);
    img.HLine(17, 26, 25, kBlack);
    img.HLine(17, 26, 26, kWhite);
    img.FillRect(5, 25, 2, 2, kLime);
    img.Set(7, 26, kGreen);
    img.HLine(9, 13, 25, kGrey);
    img.HLine(9, 13, 26, kWhite);
    return img;
}

// --- File Manager: a filing cabinet and a manila folder -------------------------

Image DrawFileManagerIcon()
{
    Image img(32, 32);
    // Cabinet with three drawers.
    img.FillRect(13, 2, 18, 30, kGrey);
    img.FrameRect(12, 1, 18, 30, kBlack);
    img.FillRect(13, 2, 16, 28, kSilver);
    for (int d = 0; d < 3; ++d) {
        int y = 3 + d * 9;
        RaisedBlock(img, 14, y, 14, 8, kWhite, kSilver, kGrey);
        img.FrameRect(18, y + 1, 6, 3, kBlack); // label holder with its card
        img.HLine(19, 22, y + 2, kWhite);
        img.HLine(19, 22, y + 5, kBlack); // handle
        img.HLine(19, 22, y + 6, kGrey);
    }
    // A manila folder in front, with papers showing at the top.
    auto folder = [](int x, int y) -> std::optional<Rgb> {
        if (x < 1 || x > 19 || y < 13 || y > 29)
            return std::nullopt;
        if (y < 15 && (x < 2 || x > 8))
            return std::nullopt; // the tab
        if (y < 15)
            return kYellow;
        return y > 27 || x > 18 ? kOlive : kYellow;
    };
    img.FillRect(4, 11, 14, 5, kWhite);
    img.FrameRect(4, 11, 14, 5, kBlack);
    img.HLine(6, 15, 13, kGrey);
    Shape(img, 0, 0, 31, 31, folder, kBlack);
    img.HLine(2, 18, 16, kOlive);
    img.FillRect(20, 14, 1, 17, kGrey); // the folder's shadow on the cabinet
    img.HLine(2, 20, 30, kGrey);
    return img;
}

// --- Bit Set: a byte's bits as ones and zeros above the square wave they make ---

Image DrawBitSetIcon()
{
    Image img(32, 32);
    const std::string bits = "101101";
    // A dark screen in a grey bezel.
    img.FillRect(2, 3, 30, 27, kGrey);
    img.FrameRect(1, 2, 30, 27, kBlack);
    RaisedBlock(img, 2, 3, 28, 25, kWhite, kSilver, kGrey);
    img.FillRect(4, 5, 24, 21, kBlack);
    // The ones and zeros, each centred over its period of the wave.
    for (size_t i = 0; i < bits.size(); ++i)
        DrawDigits(img, 5 + static_cast<int>(i) * 4, 7, std::string(1, bits[i]), kLime);
    // The wave: high for a one, low for a zero, four pixels a bit.
    const int high = 15, low = 22;
    int level = bits[0] == '1' ? high : low;
    for (size_t i = 0; i < bits.size(); ++i) {
        int x = 4 + static_cast<int>(i) * 4;
        int next = bits[i] == '1' ? high : low;
        if (next != level)
            img.VLine(x, level, next, kYellow);
        level = next;
        img.HLine(x, x + 3, level, kYellow);
    }
    // Tick marks of the bit periods along the bottom.
    for (int x = 4; x <= 28; x += 4)
        img.Set(x, 24, kGrey);
    return img;
}

// --- Slide: the sliding puzzle, eight tiles and a gap ---------------------------

Image DrawSlideIcon()
{
    Image img(32, 32);
    img.FillRect(2, 2, 30, 30, kGrey); // shadow
    img.FillRect(1, 1, 30, 30, kBlack);
    img.FillRect(2, 2, 28, 28, kOlive);
    img.FillRect(3, 3, 26, 26, kBlack); // the well the tiles slide in
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            int n = row * 3 + col + 1;
            if (n == 9)
                continue; // the gap
            int x = 3 + col * 9, y = 3 + row * 9;
            RaisedBlock(img, x, y, 8, 8, kWhite, kYellow, kOlive);
            img.Set(x + 7, y + 7, kOlive);
            DrawDigits(img, x + 3, y + 2, std::to_string(n), kBlack);
        }
    return img;
}

// --- Tetris: falling coloured blocks in a well -----------------------------------

Image DrawTetrisIcon()
{
    Image img(32, 32);
    // The well: walls left, right and below, open at the top.
    img.FillRect(4, 0, 24, 29, kBlack);
    img.FillRect(2, 0, 2, 31, kGrey);
    img.FillRect(28, 0, 2, 31, kGrey);
    img.FillRect(2, 29, 28, 2, kGrey);
    img.VLine(1, 0, 31, kBlack);
    img.VLine(30, 0, 31, kBlack);
    img.HLine(1, 30, 31, kBlack);
    img.VLine(2, 0, 30, kSilver);
    img.VLine(28, 0, 29, kSilver);
    img.HLine(4, 28, 29, kSilver);

    // Blocks are 4 x 4 on a grid of six columns and seven rows.
    auto block = [&img](int col, int row, Rgb light, Rgb dark) {
        int x = 4 + col * 4, y = 1 + row * 4;
        img.FillRect(x, y, 4, 4, light);
        img.HLine(x, x + 2, y, kWhite);
        img.VLine(x, y, y + 2, kWhite);
        img.HLine(x + 1, x + 3, y + 3, dark);
        img.VLine(x + 3, y + 1, y + 3, dark);
    };
    // The falling T.
    block(2, 0, kFuchsia, kPurple);
    block(3, 0, kFuchsia, kPurple);
    block(4, 0, kFuchsia, kPurple);
    block(3, 1, kFuchsia, kPurple);
    // The stack, with a hole or two.
    const char* stack[] = {
        "....Y.",
        "RR..YY",
        "CRRGGY",
        "CBBBGG",
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            Rgb light, dark;
            switch (stack[r][c]) {
            case 'R': light = kRed, dark = kMaroon; break;
            case 'Y': light = kYellow, dark = kOlive; break;
            case 'C': light = kAqua, dark = kTeal; break;
            case 'G': light = kLime, dark = kGreen; break;
            case 'B': light = kBlue, dark = kNavy; break;
            default: continue;
            }
            block(c, 3 + r, light, dark);
        }
    return img;
}

// --- The window icon: a small about window with a quill on its page -------------

Image DrawWindowIcon()
{
    Image img(32, 32, kIconTransparent);
    // Frame: black outline, grey sizing band, blue title bar, white page.
    img.FillRect(1, 2, 30, 28, kBlack);
    img.FillRect(2, 3, 28, 26, kSilver);
    img.FillRect(3, 4, 26, 24, kBlack);
    img.FillRect(4, 5, 24, 5, kNavy);
    img.FillRect(4, 5, 5, 5, kSilver); // control-menu box
    img.HLine(5, 7, 7, kWhite);
    img.VLine(9, 5, 9, kBlack);
    img.FillRect(23, 5, 5, 5, kSilver); // the up arrow
    img.VLine(22, 5, 9, kBlack);
    img.Set(25, 6, kBlack);
    img.HLine(24, 26, 7, kBlack);
    img.HLine(4, 27, 10, kBlack);
    img.FillRect(4, 11, 24, 16, kWhite);
    // Lines of writing on the page.
    for (int y = 13; y <= 25; y += 3)
        img.HLine(6, y == 25 ? 10 : 14, y, kGrey);
    // The quill: a feather with an aqua vane and a black nib, writing at the
    // end of the last line.
    Stroke quill{27.0, 11.0, 12.0, 26.0};
    DrawStroke(
        img, quill,
        [](double along, double across) -> std::optional<Rgb> {
            // The vane is widest a third of the way down and tapers to the
            // bare shaft above the nib.
            double half = along < 0.3 ? 1.0 + along / 0.3 * 2.0 : along < 0.75 ? 3.0 - (along - 0.3) * 5.5 : 0.5;
            if (std::abs(across) > half)
                return std::nullopt;
            if (along > 0.85)
                return kBlack;
            if (std::abs(across) < 0.5)
                return kWhite; // the shaft
            return across < 0 ? kAqua : kTeal;
        },
        kBlack);
    return img;
}

Image DrawSmallWindowIcon()
{
    Image img(16, 16, kIconTransparent);
    img.Grid(0, 0,
             {
                 "................",
                 ".KKKKKKKKKKKKKK.",
                 ".KssssssssssssK.",
                 ".KsssKbbbbbbbsK.",
                 ".KsWWKbbbbbbbsK.",
                 ".KsssKbbbbbbbsK.",
                 ".KsKKKKKKKKKKsK.",
                 ".KsWWWWWWWWWCsK.",
                 ".KsWddddWWWCcsK.",
                 ".KsWWWWWWWCcWsK.",
                 ".KsWddddWCcWWsK.",
                 ".KsWWWWWKcWWWsK.",
                 ".KsWddWKWWWWWsK.",
                 ".KssssssssssssK.",
                 ".KKKKKKKKKKKKKK.",
                 "................",
             });
    return img;
}

} // namespace artgen
