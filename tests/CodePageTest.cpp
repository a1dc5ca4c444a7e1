// The one UTF-8 decoder, the Windows-1252 table and the case fold.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"

namespace {

// One step of the decoder: the code point it gave and whether the bytes were proper UTF-8. When
// Valid is false, the code point is what the single byte means in Windows-1252. The defaulted
// comparison lets EXPECT_EQ compare whole vectors.
struct Decoded {
    char32_t CodePoint;
    bool Valid;
    bool operator==(const Decoded&) const = default;
};

std::vector<Decoded> DecodeAll(std::string_view text)
{
    std::vector<Decoded> out;
    // The loop has no increment: DecodeUtf8 takes i by reference and has to move it forward, or
    // the loop would not end.
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const bool valid = DecodeUtf8(text, i, cp);
        out.push_back({cp, valid});
    }
    return out;
}

TEST(CodePage, DecodesWellFormedUtf8AndShowsOtherBytesAsWindows1252)
{
    struct Case {
        const char* Name;
        std::string_view Text;
        std::vector<Decoded> Expected;
    };
    // A broken sequence gives up one byte at a time. E0 80 AF is overlong, so E0 is shown alone,
    // decoding resumes at 80 (the euro sign, U+20AC) and then at AF: three entries, none valid.
    // The explicit length 3 keeps the text after the NUL, where a plain literal would end.
    const Case cases[] = {
        {"ascii with an embedded NUL", std::string_view("a\0b", 3), {{'a', true}, {0, true}, {'b', true}}},
        {"two bytes", "\xC3\xA9", {{0xE9, true}}},
        {"three bytes", "\xE2\x82\xAC", {{0x20AC, true}}},
        {"four bytes, the highest code point", "\xF4\x8F\xBF\xBF", {{0x10FFFF, true}}},
        {"overlong two-byte NUL", "\xC0\x80", {{0xC0, false}, {0x20AC, false}}},
        {"overlong three-byte slash", "\xE0\x80\xAF", {{0xE0, false}, {0x20AC, false}, {0xAF, false}}},
        {"surrogate", "\xED\xA0\x80", {{0xED, false}, {0xA0, false}, {0x20AC, false}}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {{0xF4, false}, {0x90, false}, {0x20AC, false}, {0x20AC, false}}},
        {"cut off by the end", "\xE2\x82", {{0xE2, false}, {0x201A, false}}},
        {"cut off by ascii", "\xC3" "a", {{0xC3, false}, {'a', true}}},
        {"stray continuation byte", "\x93", {{0x201C, false}}},
        {"undefined Windows-1252 byte", "\x81", {{0x81, false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeAll(c.Text), c.Expected) << c.Name;
        // Walks the same text by length alone. The step count has to match the decoder's, so that
        // code which skips characters and code which decodes them agree on the boundaries, broken
        // bytes included.
        size_t steps = 0;
        for (size_t i = 0; i < c.Text.size(); i += Utf8SequenceLength(c.Text, i))
            ++steps;
        EXPECT_EQ(steps, c.Expected.size()) << c.Name << ": sequence lengths step as the decoder does";
    }
}

TEST(CodePage, EveryWindows1252CodeRoundTrips)
{
    // Covers undefined codes too: 0x81 maps to U+0081 and back, so no byte is lost.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(c)), c) << "code " << code;
        const std::string utf8 = AnsiCharToUtf8(c);
        size_t i = 0;
        char32_t cp = 0;
        EXPECT_TRUE(DecodeUtf8(utf8, i, cp)) << "code " << code;
        EXPECT_EQ(cp, AnsiToUnicode(c));
    }
    // Fixed points of the table, needed because a plain identity mapping would also pass the round
    // trip above.
    EXPECT_EQ(AnsiToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(AnsiToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(UnicodeToAnsi(U'\u0100'), '?');
    // Byte 0x80 stands for the euro sign, which leaves U+0080 without a byte of its own.
    EXPECT_EQ(UnicodeToAnsi(U'\u0080'), '?') << "a C1 control the code page does not hold";
}

TEST(CodePage, Utf16TextRoundTripsAndBrokenHalvesBecomeReplacements)
{
    struct Case {
        const char* Name;
        std::string_view Utf8;
        std::u16string_view Utf16;
    };
    const Case cases[] = {
        {"ascii with an embedded NUL", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"a pair of surrogates", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"the highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Name;
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8) << c.Name;
    }
    // Bytes that are not UTF-8 are read as Windows-1252, as the program shows them.
    EXPECT_EQ(Utf8ToUtf16("\x93x\xC3"), u"\u201Cx\u00C3");
    const char16_t lone[] = {0xD800, u'x', 0xDC00, 0xDBFF};
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(lone, 4)), "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD")
        << "a high half without its low half, a low half alone, a high half at the end";
}

TEST(CodePage, CaseFoldIgnoresTheLocaleAndKeepsEveryByte)
{
    // A locale whose own rules differ must change nothing.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_TRUE(EqualsIgnoringCase("FILE", "file"));
    EXPECT_TRUE(EqualsIgnoringCase("Index", "iNDEX"));
    EXPECT_TRUE(EqualsIgnoringCase(std::string_view("a\0B", 3), std::string_view("A\0b", 3)));
    EXPECT_FALSE(EqualsIgnoringCase(std::string_view("a\0b", 3), std::string_view("a\0c", 3)));
    EXPECT_FALSE(EqualsIgnoringCase(std::string_view("a\0", 2), "a")) << "NUL is a character, not an end";
    // The bytes are É and é in UTF-8. They stay different here, although FoldCase below does join
    // the two code points.
    EXPECT_FALSE(EqualsIgnoringCase("\xC3\x89", "\xC3\xA9")) << "names compare ASCII letters only";
    EXPECT_EQ(LowerCaseAscii("MS Sans Serif"), "ms sans serif");
    EXPECT_EQ(UpperCaseAscii("i\xC3\xA9z"), "I\xC3\xA9Z");
    std::setlocale(LC_ALL, before.c_str());

    EXPECT_EQ(FoldCase(U'Q'), U'q');
    EXPECT_EQ(FoldCase(U'\u00C9'), U'\u00E9');
    // U+00D7 sits among the accented capitals, so adding 0x20 to the whole range would wrongly
    // turn it into U+00F7, the division sign.
    EXPECT_EQ(FoldCase(U'\u00D7'), U'\u00D7') << "the multiplication sign is no letter";
    EXPECT_EQ(FoldCase(U'\u00DF'), U'\u00DF');
    EXPECT_EQ(FoldCase(U'7'), U'7');
}

} // namespace
