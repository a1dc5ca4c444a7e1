// The Windows twins of the font tests that name Linux files: on Windows the
// forms' families are the system's own, named as the forms name them, and MS
// Sans Serif is the raster font sserife.fon, whose strikes are taken by the
// same rule as on Linux.
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/FontEngine.h"

namespace {

TFont MakeFont(const char* name, int height, TFontStyles style = 0)
{
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    return f;
}

} // namespace

TEST(WindowsFonts, TheFormsFamiliesAreTheSystemsOwn)
{
    struct Case {
        const char* Name;
        int Height;
        TFontStyles Style;
        const char* Family;  // the family GDI took
        int PixelSize;
        bool Bitmap;
    } cases[] = {
        {"MS Sans Serif", -13, 0, "MS Sans Serif", 13, true},
        {"ms sans serif", -16, fsBold, "MS Sans Serif", 16, true},
        {"MS Sans Serif", 16, 0, "MS Sans Serif", 13, true},  // a 16-pixel cell: the 13-pixel strike
        {"Arial", -24, fsBold, "Arial", 24, false},
        {"Arial Narrow", -24, fsBold, "Arial Narrow", 24, false},
        {"Courier New", -16, 0, "Courier New", 16, false},
        {"Comic Sans MS", -13, fsItalic, "Comic Sans MS", 13, false},
        {"Wingdings of Atlantis", -13, 0, "Arial", 13, false},
        {"", -13, 0, "Arial", 13, false},
    };
    for (const Case& c : cases) {
        const TResolvedFont r = ResolveFont(MakeFont(c.Name, c.Height, c.Style));
        const std::string what = std::string(c.Name) + " " + std::to_string(c.Height);
        EXPECT_EQ(r.Family, c.Family) << what;
        EXPECT_EQ(r.PixelSize, c.PixelSize) << what;
        EXPECT_EQ(r.Bitmap, c.Bitmap) << what;
    }
    // GDI makes an outline face bold or italic itself; only strikes are synthesised.
    EXPECT_FALSE(ResolveFont(MakeFont("Arial", -13, fsBold)).SyntheticBold);
    EXPECT_TRUE(ResolveFont(MakeFont("MS Sans Serif", -13, fsBold)).SyntheticBold);
}

// GDI's own mapper would take the smallest strike for a height below every
// strike; the Linux rule takes the outline stand-in, and so does Windows.
TEST(WindowsFonts, MsSansSerifTakesTheLargestStrikeNotAboveTheHeight)
{
    struct Case {
        int Height;
        int StrikeEm;  // 0: no strike fits, Arial at the asked size
    } cases[] = {
        {-8, 0},  {-10, 0}, {-11, 11}, {-12, 11}, {-13, 13}, {-15, 13}, {-16, 16}, {-40, 16},
        {12, 0},  {13, 11}, {15, 11},  {16, 13},  {19, 13},  {20, 16},
    };
    for (const Case& c : cases) {
        const TResolvedFont r = ResolveFont(MakeFont("MS Sans Serif", c.Height));
        const std::string what = "height " + std::to_string(c.Height);
        if (c.StrikeEm == 0) {
            EXPECT_FALSE(r.Bitmap) << what;
            EXPECT_EQ(r.Family, "Arial") << what;
            if (c.Height < 0) {
                EXPECT_EQ(r.PixelSize, -c.Height) << what;
            }
        } else {
            EXPECT_TRUE(r.Bitmap) << what << ": expected the " << c.StrikeEm << "-pixel strike, got " << r.Family;
            EXPECT_EQ(r.PixelSize, c.StrikeEm) << what;
        }
    }
}

TEST(WindowsFonts, AMissingFamilyIsNamedOnceOnStandardError)
{
    testing::internal::CaptureStderr();
    for (int height : {-13, -20, 16})
        MeasureText(MakeFont("Quillmere Missing Face", height), "text");
    MeasureText(MakeFont("Arial", -13), "text");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ResolveFont(MakeFont("Quillmere Missing Face", -13)).Family, "Arial");
    // One line, naming the family and what stands in for it.
    EXPECT_NE(said.find("\"Quillmere Missing Face\""), std::string::npos) << said;
    EXPECT_NE(said.find("Arial stands in"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// GDI names a bold or italic outline face by its family, as the regular one:
// each style must still be a face of its own in the glyph cache.
TEST(WindowsFonts, OutlineStylesAreFacesOfTheirOwn)
{
    for (const char* family : {"Arial", "MS Sans Serif"}) {  // at -8 MS Sans Serif has no strike: Arial
        const int height = family[0] == 'A' ? -13 : -8;
        const int regular = MeasureText(MakeFont(family, height), "Bold text").cx;
        EXPECT_GT(MeasureText(MakeFont(family, height, fsBold), "Bold text").cx, regular) << family;
        TPixelBuffer upright(80, 20, 0xFFFFFF), slanted(80, 20, 0xFFFFFF);
        DrawText(upright, {0, 0, 80, 20}, 2, 2, MakeFont(family, height), "Italic", 0);
        DrawText(slanted, {0, 0, 80, 20}, 2, 2, MakeFont(family, height, fsItalic), "Italic", 0);
        EXPECT_NE(upright.Pixels(), slanted.Pixels()) << family;
    }
}
