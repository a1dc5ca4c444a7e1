/*
 * Runs PadText over a table of texts, fills and widths: longer text is cut to the width, equal
 * text is kept, and shorter text is filled in front, or behind when the flag is set.
 */
#include <gtest/gtest.h>

#include "sysinfo/AboutUtil_U.h"

TEST(PadText, CutsKeepsOrFillsAsTheCallerAsks)
{
    struct Case {
        const char* S;
        const char* Fill;
        int Width;
        bool AtEnd;
        const char* Expected;
    } cases[] = {
        {"abcde", " ", 3, false, "abc"},
        {"abcde", " ", 5, false, "abcde"},
        {"0.00", " ", 6, false, "  0.00"},
        {"0.00", " ", 6, true, "0.00  "},
        {"ab", "xy", 4, false, "xyxyab"},
        {"Files Common", " ", 12, false, "Files Common"},
        {"Windows", " ", 12, false, "     Windows"},
        {"", " ", 0, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadText(c.S, c.Fill, c.Width, c.AtEnd), c.Expected) << c.S << " width " << c.Width;
}
