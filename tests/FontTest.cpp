// Fonts: which installed face a Windows family name and height resolve to, and
// where and how TextOut puts the glyphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vcl/FontEngine.h"
#include "platform/vcl/Graphics.h"
#include "platform/win32/CodePage.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr const char* kWineSansSerif = "/usr/share/wine/fonts/sserife.fon";

#ifdef _WIN32
// On Windows MS Sans Serif is the system's own raster font (the Wine prefix of
// the tests is given it).
bool WineFontsInstalled() { return true; }
#else
bool WineFontsInstalled() { return std::filesystem::exists(kWineSansSerif); }
#endif

TFont MakeFont(const char* name, int height, TFontStyles style = 0)
{
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    f.SetColor(clBlack);
    return f;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The smallest rectangle holding every pixel that is not white (with `dark`,
// every pixel more than half covered by black ink).
TRect InkBounds(const TPixelBuffer& b, bool dark = false)
{
    TRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (dark ? (b.Pixel(x, y) & 0xFF) < 0x80 : b.Pixel(x, y) != kWhite)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r.IsEmpty() ? TRect{} : r;
}

int InkCount(const TPixelBuffer& b)
{
    int n = 0;
    for (std::uint32_t p : b.Pixels())
        n += p != kWhite;
    return n;
}

std::string Describe(const TRect& r)
{
    std::string s = "(";
    s.append(std::to_string(r.Left)).append(",").append(std::to_string(r.Top)).append(")-(");
    s.append(std::to_string(r.Right)).append(",").append(std::to_string(r.Bottom)).append(")");
    return s;
}

// Text drawn with a clear brush on white.
TPixelBuffer Render(const TFont& font, const std::string& text, int x = 4, int y = 3, int w = 200, int h = 60)
{
    TPixelBuffer b(w, h, kWhite);
    TCanvas c(&b, {0, 0}, {0, 0, w, h});
    c.Font = font;
    c.Brush.Style = TBrushStyle::Clear;
    c.TextOut(x, y, text);
    return b;
}

} // namespace

// --- Resolution ----------------------------------------------------------------

// The faces by their Linux files; tests/windows/FontFacesTest.cpp has the
// Windows twins, by family.
#ifndef _WIN32
TEST(FontResolve, WindowsFamiliesMapToTheInstalledFonts)
{
    struct Case {
        const char* Name;
        int Height;
        TFontStyles Style;
        const char* File;  // file name of the face
        int PixelSize;
        bool Bitmap;
        bool NeedsWine;
    } cases[] = {
        {"MS Sans Serif", -13, 0, "sserife.fon", 13, true, true},
        {"MS Sans Serif", -11, 0, "sserife.fon", 11, true, true},
        {"ms sans serif", -16, fsBold, "sserife.fon", 16, true, true},
        {"MS Sans Serif", 16, 0, "sserife.fon", 13, true, true},  // a 16-pixel cell: the 13-pixel strike
        {"Arial", -24, fsBold, "LiberationSans-Bold.ttf", 24, false, false},
        {"Arial", -13, fsItalic, "LiberationSans-Italic.ttf", 13, false, false},
        {"Arial Narrow", -24, fsBold, "LiberationSansNarrow-Bold.ttf", 24, false, false},
        {"Courier New", -16, 0, "LiberationMono-Regular.ttf", 16, false, false},
        {"Comic Sans MS", -13, 0, "ComicNeue-Regular.otf", 13, false, false},
        {"Wingdings of Atlantis", -13, 0, "LiberationSans-Regular.ttf", 13, false, false},
        {"", -13, 0, "LiberationSans-Regular.ttf", 13, false, false},
    };
    for (const Case& c : cases) {
        if (c.NeedsWine && !WineFontsInstalled())
            continue;
        const TResolvedFont r = ResolveFont(MakeFont(c.Name, c.Height, c.Style));
        const std::string what = std::string(c.Name) + " " + std::to_string(c.Height);
        EXPECT_EQ(FileName(r.File), c.File) << what << ": expected " << c.File << ", got " << r.File;
        EXPECT_EQ(r.PixelSize, c.PixelSize) << what;
        EXPECT_EQ(r.Bitmap, c.Bitmap) << what;
    }
    if (!WineFontsInstalled())
        GTEST_SKIP() << kWineSansSerif << " is missing (package fonts-wine): the bitmap cases were not checked";
}

TEST(FontResolve, MsSansSerifTakesTheLargestStrikeNotAboveTheHeight)
{
    if (!WineFontsInstalled())
        GTEST_SKIP() << kWineSansSerif << " is missing (package fonts-wine)";
    // The strikes: em 11 (cell 13), em 13 (cell 16), em 16 (cell 20). A negative
    // height is compared with the em, a positive one with the cell; 0 = no strike
    // fits and the outline face stands in at the asked size.
    struct Case {
        int Height;
        TFontStyles Style;
        int StrikeEm;
    } cases[] = {
        {-8, 0, 0},  {-10, 0, 0}, {-11, 0, 11}, {-12, 0, 11},      {-13, 0, 13}, {-14, 0, 13},
        {-15, 0, 13}, {-15, fsBold, 13}, {-16, 0, 16}, {-19, 0, 16}, {-40, fsItalic, 16},
        {12, 0, 0},  {13, 0, 11}, {15, 0, 11},  {16, 0, 13},       {19, 0, 13},  {20, 0, 16},
    };
    for (const Case& c : cases) {
        const TResolvedFont r = ResolveFont(MakeFont("MS Sans Serif", c.Height, c.Style));
        const std::string what = "height " + std::to_string(c.Height) + (c.Style ? " styled" : "");
        if (c.StrikeEm == 0) {
            EXPECT_FALSE(r.Bitmap) << what << ": expected the outline face, got " << r.File;
            EXPECT_EQ(FileName(r.File).rfind("LiberationSans-", 0), 0u) << what << ": got " << r.File;
            if (c.Height < 0) {
                EXPECT_EQ(r.PixelSize, -c.Height) << what;
            }
        } else {
            EXPECT_TRUE(r.Bitmap) << what << ": expected the " << c.StrikeEm << "-pixel strike, got " << r.File;
            EXPECT_EQ(FileName(r.File), "sserife.fon") << what;
            EXPECT_EQ(r.PixelSize, c.StrikeEm) << what;
        }
    }
}

#endif

TEST(FontResolve, BoldIsSynthesisedOnlyWhereTheFaceHasNone)
{
    EXPECT_FALSE(ResolveFont(MakeFont("Arial", -13, fsBold)).SyntheticBold);
    EXPECT_FALSE(ResolveFont(MakeFont("Arial", -13, fsItalic)).SyntheticItalic);
    if (!WineFontsInstalled())
        GTEST_SKIP() << kWineSansSerif << " is missing (package fonts-wine)";
    const TResolvedFont bold = ResolveFont(MakeFont("MS Sans Serif", -13, fsBold));
    EXPECT_TRUE(bold.Bitmap);
    EXPECT_TRUE(bold.SyntheticBold);
    // And it shows: more ink, each glyph one pixel wider.
    const TPixelBuffer regular = Render(MakeFont("MS Sans Serif", -13), "Bold text");
    const TPixelBuffer heavy = Render(MakeFont("MS Sans Serif", -13, fsBold), "Bold text");
    EXPECT_GT(InkCount(heavy), InkCount(regular) * 13 / 10)
        << "bold ink " << InkCount(heavy) << ", regular ink " << InkCount(regular);
    TCanvas c;
    c.Font = MakeFont("MS Sans Serif", -13);
    const int plain = c.TextWidth("Bold text");
    c.Font.SetStyle(fsBold);
    // One pixel more per character, and the overstrike's overhang once.
    EXPECT_EQ(c.TextWidth("Bold text"), plain + 9 + 1);
}

// Every printable Windows-1252 character of every MS Sans Serif strike, in each
// style, as pixels: the same strike draws the same on Linux (FreeType reading
// sserife.fon) and on Windows (GDI drawing it), bold and italic made alike by
// the glyph cache. The hashes were taken on Linux.
TEST(FontTextOut, MsSansSerifStrikesDrawTheSamePixelsOnEveryPlatform)
{
    if (!WineFontsInstalled())
        GTEST_SKIP() << kWineSansSerif << " is missing (package fonts-wine)";
    std::string text;
    for (int code = 0x20; code < 0x100; ++code)
        if (code != 0x7F)
            text += AnsiCharToUtf8(static_cast<unsigned char>(code));
    struct Case {
        int Height;
        TFontStyles Style;
        int Width;
        std::uint64_t Hash;  // FNV-1a of the pixels, row by row
    } cases[] = {
        {-11, 0, 1273, 0xce468d049e2c374a},
        {-11, fsBold, 1497, 0xd35ad86430122393},
        {-11, fsItalic, 1273, 0xb3e6de1dcaeedf4e},
        {-11, fsBold | fsItalic, 1497, 0x2c5387da71908fcb},
        {-11, fsUnderline | fsStrikeOut, 1273, 0x021eb3764a375dec},
        {-13, 0, 1555, 0xabf0d6b72f5f5c89},
        {-13, fsBold, 1779, 0x542a5f62809343ba},
        {-13, fsItalic, 1555, 0xa319ecb67a525175},
        {-13, fsBold | fsItalic, 1779, 0x0bb6ec28509f0d9a},
        {-13, fsUnderline | fsStrikeOut, 1555, 0x3026425659aba0bb},
        {-16, 0, 1882, 0x529b94a4e717714d},
        {-16, fsBold, 2106, 0x71827941daf6e771},
        {-16, fsItalic, 1882, 0x1c282d9f25090189},
        {-16, fsBold | fsItalic, 2106, 0x707ca3e535e0ec45},
        {-16, fsUnderline | fsStrikeOut, 1882, 0x0897b582b72bc89a},
    };
    for (const Case& c : cases) {
        const TFont font = MakeFont("MS Sans Serif", c.Height, c.Style);
        const TSize extent = MeasureText(font, text);
        const std::string what = "height " + std::to_string(c.Height) + " style " + std::to_string(c.Style);
        EXPECT_EQ(extent.cx, c.Width) << what;
        const TPixelBuffer b = Render(font, text, 4, 2, extent.cx + 8, extent.cy + 4);
        std::uint64_t hash = 1469598103934665603ull;
        for (std::uint32_t p : b.Pixels()) {
            hash ^= p;
            hash *= 1099511628211ull;
        }
        EXPECT_EQ(hash, c.Hash) << what << std::hex << ": pixels hash to 0x" << hash;
    }
}

// --- Placement -----------------------------------------------------------------

TEST(FontTextOut, GlyphsLandInsideTheirCellOnTheBaseline)
{
    const char* families[] = {"MS Sans Serif", "Arial", "Courier New", "Comic Sans MS"};
    for (const char* family : families) {
        for (int height : {-11, -13, -24}) {
            const TFont font = MakeFont(family, height);
            TCanvas measure;
            measure.Font = font;
            const TFontMetrics m = measure.Metrics();
            const std::string what = std::string(family) + " " + std::to_string(height);
            // The em drawn: the asked one, or a smaller bitmap strike's.
            const int em = ResolveFont(font).PixelSize;
            EXPECT_LE(em, -height) << what;
            EXPECT_EQ(m.Height, m.Ascent + m.Descent) << what;
            EXPECT_GE(m.Height, em) << what;
            const TSize extent = measure.TextExtent("HxH");
            EXPECT_EQ(extent.cy, m.Height) << what;

            // "H" sits on the baseline: its ink ends on the last row above it.
            const TPixelBuffer b = Render(font, "HxH", 10, 7);
            const TRect ink = InkBounds(b);
            const TRect cell = TRect::FromBounds(10, 7, extent.cx, extent.cy);
            EXPECT_FALSE(ink.IsEmpty()) << what << ": no ink";
            EXPECT_EQ(ink.Intersect(cell), ink) << what << ": ink " << Describe(ink) << " outside cell " << Describe(cell);
            EXPECT_EQ(InkBounds(b, true).Bottom, 7 + m.Ascent) << what << ": baseline";
            // Capitals reach most of the way up the em, not beyond the ascent.
            EXPECT_LE(ink.Top, 7 + m.Ascent - em * 6 / 10) << what << ": capital height";

            // A descender goes below the baseline and stays in the cell.
            const TRect g = InkBounds(Render(font, "g", 10, 7));
            EXPECT_GT(g.Bottom, 7 + m.Ascent) << what << ": descender";
            EXPECT_LE(g.Bottom, 7 + m.Height) << what << ": descender inside the cell";
        }
    }
}

TEST(FontTextOut, WidthsAddUpAndMatchWhatIsDrawn)
{
    for (const char* family : {"MS Sans Serif", "Arial"}) {
        TCanvas c;
        c.Font = MakeFont(family, -13);
        const int ab = c.TextWidth("ab");
        EXPECT_EQ(ab, c.TextWidth("a") + c.TextWidth("b")) << family;
        EXPECT_EQ(c.TextWidth(""), 0) << family;
        // Drawing "ab" then "c" at the advance gives the pixels of "abc".
        TPixelBuffer joined(100, 30, kWhite), pieces(100, 30, kWhite);
        TCanvas j(&joined, {0, 0}, {0, 0, 100, 30}), p(&pieces, {0, 0}, {0, 0, 100, 30});
        j.Font = p.Font = c.Font;
        j.Brush.Style = p.Brush.Style = TBrushStyle::Clear;
        j.TextOut(3, 2, "abc");
        p.TextOut(3, 2, "ab");
        p.TextOut(3 + ab, 2, "c");
        EXPECT_EQ(joined.Pixels(), pieces.Pixels()) << family;
        EXPECT_LE(InkBounds(joined).Right, 3 + c.TextWidth("abc") + 1) << family;
    }
}

TEST(FontTextOut, OpaqueTextFillsItsCellWithTheBrush)
{
    TPixelBuffer b(80, 30, kWhite);
    TCanvas c(&b, {5, 2}, {0, 0, 80, 30});
    c.Font = MakeFont("MS Sans Serif", -11);
    c.Brush.Color = clYellow;
    c.TextOut(3, 4, "1 0");
    const TSize cell = c.TextExtent("1 0");
    const TRect r = TRect::FromBounds(8, 6, cell.cx, cell.cy);
    int yellow = 0, ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const std::uint32_t px = b.Pixel(x, y);
            if (!r.Contains(x, y)) {
                ASSERT_EQ(px, kWhite) << "outside the cell at " << x << "," << y;
            } else {
                yellow += px == 0xFFFF00;
                ink += px != 0xFFFF00;
            }
        }
    EXPECT_GT(ink, 5);
    EXPECT_EQ(yellow + ink, cell.cx * cell.cy);
    for (TPoint corner : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Bottom - 1}})
        EXPECT_EQ(b.Pixel(corner.X, corner.Y), 0xFFFF00u) << "cell corner " << corner.X << "," << corner.Y;
}

TEST(FontTextOut, BitmapFacesDrawOneBitOutlineFacesAntialias)
{
    auto levels = [](const TPixelBuffer& b) {
        int partial = 0;
        for (std::uint32_t p : b.Pixels())
            partial += p != kWhite && p != 0;
        return partial;
    };
    const TPixelBuffer arial = Render(MakeFont("Arial", -13), "Antialiased Outline");
    EXPECT_GT(levels(arial), 10) << "an outline face blends its edges";
    if (!WineFontsInstalled())
        GTEST_SKIP() << kWineSansSerif << " is missing (package fonts-wine)";
    const TPixelBuffer bitmap = Render(MakeFont("MS Sans Serif", -13), "Crisp Bitmap");
    EXPECT_EQ(levels(bitmap), 0) << "a bitmap face is black or nothing";
    EXPECT_GT(InkCount(bitmap), 20);
}

TEST(FontTextOut, UnderlineRunsTheWidthOfTheTextBelowTheBaseline)
{
    for (const char* family : {"MS Sans Serif", "Arial"}) {
        const TFont plain = MakeFont(family, -13);
        TFont underlined = plain;
        underlined.SetStyle(fsUnderline);
        TCanvas c;
        c.Font = plain;
        const TFontMetrics m = c.Metrics();
        const int width = c.TextWidth("ace");
        const TPixelBuffer a = Render(plain, "ace", 4, 3), b = Render(underlined, "ace", 4, 3);
        int fullRows = 0;
        for (int y = 3 + m.Ascent; y < 3 + m.Height; ++y) {
            int n = 0;
            for (int x = 4; x < 4 + width; ++x)
                n += a.Pixel(x, y) == kWhite && b.Pixel(x, y) == 0;
            fullRows += n == width;
        }
        EXPECT_GE(fullRows, 1) << family << ": no full-width underline row below the baseline";
        EXPECT_EQ(InkBounds(b).Intersect(TRect::FromBounds(4, 3, width, m.Height)), InkBounds(b)) << family;
    }
}

TEST(FontTextOut, ReadsUtf8AndTakesStrayBytesAsWindows1252)
{
    for (const char* family : {"MS Sans Serif", "Arial"}) {
        const TFont f = MakeFont(family, -13);
        // "é" in UTF-8, and the same letter as a lone Windows-1252 byte.
        EXPECT_EQ(Render(f, "caf\xC3\xA9").Pixels(), Render(f, "caf\xE9").Pixels()) << family;
        EXPECT_NE(Render(f, "caf\xC3\xA9").Pixels(), Render(f, "cafe").Pixels()) << family;
        EXPECT_GT(InkCount(Render(f, "\xE2\x82\xAC")), 5) << family << ": the euro sign";
        // Code 0 and a cut-off sequence draw whatever the font has, and never crash.
        Render(f, std::string("\0\xE2\x82", 3));
    }
}

TEST(FontTextOut, TextRectKeepsInsideItsRectangle)
{
    TPixelBuffer b(60, 30, kWhite);
    TCanvas c(&b, {0, 0}, {0, 0, 60, 30});
    c.Font = MakeFont("Arial", -24);
    c.Brush.Color = clRed;
    const TRect r{10, 5, 30, 15};
    c.TextRect(r, 5, 0, "WWWW");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (!r.Contains(x, y)) {
                ASSERT_EQ(b.Pixel(x, y), kWhite) << "outside the rectangle at " << x << "," << y;
            }
    EXPECT_EQ(b.Pixel(10, 5), 0xFF0000u) << "the cell is filled inside the rectangle";
}

// A clip that cuts through glyphs changes nothing inside it: every column band
// of the text, over a background that the edges blend with, equals the same
// band of the unclipped drawing, and nothing outside the band is touched.
// Faces: a bitmap strike, an outline face, and one large enough that its
// glyphs are wider than 64 pixels.
TEST(FontTextOut, ClippedTextMatchesTheUnclippedDrawingInsideTheClip)
{
    struct Case {
        const char* family;
        int height;
        const char* text;
    };
    for (const Case& k : {Case{"MS Sans Serif", -13, "Wavy jumps, 100 %"}, Case{"Arial", -13, "Wavy jumps, 100 %"},
                          Case{"Arial", -120, "WM"}}) {
        const int w = 260, h = 140;
        auto draw = [&](const TRect& clip) {
            TPixelBuffer b(w, h, 0x336699);
            TCanvas c(&b, {0, 0}, clip);
            c.Font = MakeFont(k.family, k.height);
            c.Font.SetColor(clYellow);
            c.Brush.Style = TBrushStyle::Clear;
            c.TextOut(3, 2, k.text);
            return b;
        };
        const TPixelBuffer whole = draw({0, 0, w, h});
        for (int left = 0; left < w; left += 7)
            for (int width : {1, 3, 9, 40}) {
                const TRect band{left, 0, std::min(w, left + width), h};
                const TPixelBuffer part = draw(band);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const std::uint32_t want = band.Contains(x, y) ? whole.Pixel(x, y) : 0x336699u;
                        ASSERT_EQ(part.Pixel(x, y), want) << k.family << " " << k.height << ", clip " << Describe(band)
                                                          << ", at " << x << "," << y;
                    }
            }
    }
}

TEST(FontTextOut, UnknownFamilyStillDrawsText)
{
    const TPixelBuffer b = Render(MakeFont("No Such Font At All", -13), "Visible");
    EXPECT_GT(InkCount(b), 20);
}

// Fontconfig's configuration is Linux's; on Windows the system always has a font.
#ifndef _WIN32
TEST(FontDeathTest, WithNoFontAtAllOneLineNamesThePackages)
{
    // A fresh process, so that the font engine starts with no fonts configured.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string config = testing::TempDir() + "no-fonts.conf";
    {
        std::FILE* f = std::fopen(config.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
        std::fclose(f);
    }
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            for (int height : {-13, -20}) {
                const TPixelBuffer b = Render(MakeFont("Arial", height), "Boxes");
                if (!ResolveFont(MakeFont("Arial", height)).File.empty() || InkCount(b) == 0)
                    std::exit(1);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^[^\n]*no usable font[^\n]*fonts-liberation[^\n]*fonts-wine[^\n]*\n$");
}
#endif
