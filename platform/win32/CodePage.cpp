/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and folds case by fixed ranges. DecodeUtf8
 * and AppendUtf8 do the UTF-8 work, and the whole-text conversions loop over one or the other.
 * Malformed UTF-8 falls back to AnsiToUnicode instead of stopping a conversion. The one table,
 * kHigh, is constant and is read in both directions, so no call depends on an earlier one.
 */
#include "platform/win32/CodePage.h"

namespace {

// Code points of Windows-1252 0x80 to 0x9F; the five undefined codes keep their number.
constexpr char32_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// Does not check cp: surrogates and values above U+10FFFF are the caller's to keep out, as
// Utf16ToUtf8 does.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& cp)
{
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) {
        ++i;
        cp = c;
        return true;
    }
    // The lead byte gives the length and the allowed range of the second byte,
    // which rules out overlong forms, surrogates and values above U+10FFFF.
    std::size_t length = 0;
    char32_t value = 0;
    // These bounds hold for the second byte only; later ones may be anything from 0x80 to 0xBF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    }
    // A length still 0 marks a byte that cannot lead. The size test comes before the loop, which
    // reads ahead without checks of its own.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const unsigned char b = at(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            valid = false;
        else
            value = (value << 6) | (b & 0x3F);
    }
    if (!valid) {
        // Steps over the lead byte alone, so the bytes after it are decoded afresh: E2 41 gives
        // U+00E2, then 'A'.
        ++i;
        cp = AnsiToUnicode(c);
        return false;
    }
    i += length;
    cp = value;
    return true;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    std::size_t next = i;
    char32_t cp;
    DecodeUtf8(text, next, cp);
    return next - i;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        DecodeUtf8(text, i, cp);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into 0x3D and 0x200 and
            // gives D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The pair's second half is used up here, besides the loop's own step.
            ++i;
        } else {
            AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
        }
    }
    return out;
}

char32_t AnsiToUnicode(unsigned char code) { return code >= 0x80 && code <= 0x9F ? kHigh[code - 0x80] : code; }

std::string AnsiCharToUtf8(unsigned char code)
{
    std::string out;
    AppendUtf8(out, AnsiToUnicode(code));
    return out;
}

unsigned char UnicodeToAnsi(char32_t cp)
{
    // 0x80 to 0x9F are left to the table, where only the five undefined codes match themselves;
    // U+0080 ends as '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

char32_t FoldCase(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Folding ASCII never changes a text's length, so unequal sizes settle it.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

std::string LowerCaseAscii(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

std::string UpperCaseAscii(std::string text)
{
    // Bytes of multi-byte UTF-8 sequences lie outside this range and pass unchanged.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
