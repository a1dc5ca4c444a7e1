// Picture files: hand-built BMP and icon files decode to the right pixels, JPEG
// round-trips through libjpeg (on Windows: libjpeg's files decode through WIC),
// and every malformed or cut-off file gives false.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"

#ifdef _WIN32
#include "tests/windows/JpegSamples.h"
#else
#include <jpeglib.h>
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first as BMP and icon files store numbers: 0x1234 becomes 34
// 12.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes in place, low byte first, to damage one field of a finished file. There is
// no range check, so at + 4 must not exceed the size.
void Set32(Bytes& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// --- BMP files -----------------------------------------------------------------

struct Dib {
    // 12 selects the short core header. From 52 up the masks lie inside the header, and at 40 they
    // follow it.
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 0;
    std::int32_t Height = 0;  // negative: top-down
    int BitCount = 24;
    std::uint32_t Compression = 0;
    // Written as it stands and not derived from Palette, so the two can disagree. Zero stands for
    // the full table of the bit depth.
    std::uint32_t ColorsUsed = 0;
    std::vector<std::uint32_t> Palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> Masks;    // red, green, blue (, alpha)
    // Pixel data exactly as it lies in the file: rows already padded to 4 bytes and in file order.
    Bytes Bits;
};

// The header, masks and colour table of a DIB (what follows the file header).
Bytes DibHeaderBytes(const Dib& d)
{
    Bytes b;
    // The core header has 16-bit sizes and ends after the bit count, with no room for compression,
    // a colour count or masks.
    if (d.HeaderSize == 12) {
        Put32(b, 12);
        Put16(b, static_cast<unsigned>(d.Width));
        Put16(b, static_cast<unsigned>(d.Height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(d.BitCount));
    } else {
        Put32(b, d.HeaderSize);
        Put32(b, static_cast<std::uint32_t>(d.Width));
        Put32(b, static_cast<std::uint32_t>(d.Height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(d.BitCount));
        Put32(b, d.Compression);
        // The size of the pixel data is taken from Bits, so it agrees with them until a test
        // damages the file.
        Put32(b, static_cast<std::uint32_t>(d.Bits.size()));
        Put32(b, 3780);
        Put32(b, 3780);
        Put32(b, d.ColorsUsed);
        Put32(b, 0);
        // The fields above fill 40 bytes, and three masks bring that to 52, the smallest header
        // that can hold them.
        for (size_t i = 0; i < d.Masks.size() && d.HeaderSize >= 52; ++i)
            Put32(b, d.Masks[i]);
        // Pads a longer header with zeros: with four masks 56 bytes are written, and a 124-byte
        // header gets 68 more. The masks of a 40-byte header have to be added after this, or they
        // would be cut off again.
        b.resize(d.HeaderSize, 0);
        if (d.HeaderSize == 40)
            for (std::uint32_t m : d.Masks)
                Put32(b, m);
    }
    // Entries are stored blue, green, red, so kRed becomes 00 00 FF. A fourth, zero byte follows
    // except after a core header, whose entries have three bytes.
    for (std::uint32_t c : d.Palette) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        if (d.HeaderSize != 12)
            b.push_back(0);
    }
    return b;
}

// Puts the 14-byte file header in front: signature, file size, a reserved zero and the offset of
// the pixels. For FourBitSample the pixels start at 14 + 40 + 16 = 70 and the file has 78 bytes.
Bytes MakeBmp(const Dib& d)
{
    const Bytes header = DibHeaderBytes(d);
    Bytes b{'B', 'M'};
    Put32(b, static_cast<std::uint32_t>(14 + header.size() + d.Bits.size()));
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(14 + header.size()));
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), d.Bits.begin(), d.Bits.end());
    return b;
}

// In the order 0x00RRGGBB that Pixel() returns, not in the blue-first order of TColor.
constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// 4 bits, 3 x 2, bottom-up; rows are 4 bytes (12 bits used).
Dib FourBitSample()
{
    Dib d;
    d.Width = 3;
    d.Height = 2;
    d.BitCount = 4;
    d.Palette = {kBlack, kRed, kGreen, kBlue};
    d.ColorsUsed = 4;
    // The high half of a byte is the left pixel: 0x12 holds entries 1 and 2, and 0x30 holds entry
    // 3 and an unused half.
    d.Bits = {0x12, 0x30, 0x00, 0x00,   // bottom row: red, green, blue
              0x30, 0x10, 0x00, 0x00};  // top row: blue, black, red
    return d;
}

// 8-bit run-length data, 4 x 3, ending in end-of-bitmap on the top row.
Dib Rle8Sample()
{
    Dib d;
    d.Width = 4;
    d.Height = 3;
    d.BitCount = 8;
    d.Compression = 1;
    d.ColorsUsed = 4;
    d.Palette = {kBlack, kRed, kGreen, kBlue};
    // A pair is a count and a colour. A count of 0 starts an escape: 0 ends the line, 1 ends the
    // bitmap, 2 moves right and up by the next two bytes, and 3 or more copies that many literal
    // pixels, padded to an even number of bytes. Pixels that no run reaches, such as the fourth of
    // the bottom row, are expected to be black.
    d.Bits = {3, 1, 0, 0,              // bottom row: three red, end of line
              0, 3, 2, 3, 1, 0, 0, 0,  // literal green, blue, red (padded); end of line
              0, 2, 2, 0, 1, 3, 0, 1}; // skip 2 right, one blue, end of bitmap
    return d;
}

// 24 bits, 2 x 2 (rows of 6 bytes padded to 8), top-down when asked.
Dib TwentyFourBitSample(bool topDown)
{
    Dib d;
    d.Width = 2;
    // The bytes stay the same and just the sign changes, so the decoded picture must come out with
    // its two rows swapped.
    d.Height = topDown ? -2 : 2;
    d.BitCount = 24;
    // Pixels are stored blue, green, red, so 00 00 FF is red; the last two zeros pad the row.
    const Bytes first = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0};   // red, green
    const Bytes second = {0xFF, 0x00, 0x00, 0x10, 0x20, 0x30, 0, 0};  // blue, 0x302010
    d.Bits = first;
    d.Bits.insert(d.Bits.end(), second.begin(), second.end());
    return d;
}

// Gives at least six digits. A value with bits above the colour prints longer, so a stray top byte
// shows in the message.
std::string Hex(std::uint32_t v)
{
    char s[16];
    std::snprintf(s, sizeof s, "%06X", v);
    return s;
}

// Expected colours run from the top row down, so pixel (1, 1) of a picture 3 wide is entry 4. A
// failed size check returns from here before the loop can index past the list, but the calling
// test goes on.
void ExpectPixels(const TBitmap& b, int w, int h, const std::vector<std::uint32_t>& expected, const std::string& what)
{
    ASSERT_EQ(b.Width(), w) << what;
    ASSERT_EQ(b.Height(), h) << what;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t want = expected[static_cast<size_t>(y * w + x)], got = b.Pixels().Pixel(x, y);
            EXPECT_EQ(got, want) << what << " at " << x << "," << y << ": expected " << Hex(want) << ", got " << Hex(got);
        }
}

// Every strict prefix of a valid file is refused.
void ExpectPrefixesRefused(const Bytes& file, const std::function<bool(TBitmap&, const std::uint8_t*, size_t)>& load,
                           const std::string& what)
{
    // Starts with the empty file and ends one byte short of the whole. The first prefix accepted
    // stops the loop.
    for (size_t n = 0; n < file.size(); ++n) {
        TBitmap b;
        // A buffer of exactly n bytes, so that a sanitizer build notices a read past the cut; a
        // pointer into the whole file would hide it.
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(load(b, cut.data(), cut.size())) << what << " cut to " << n << " of " << file.size() << " bytes";
    }
}

// A file that can't be opened gives an empty result, which the loaders then refuse.
Bytes ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// These three give the loaders the one shape that ExpectPrefixesRefused takes; LoadIco leaves out
// the optional mask argument.
bool LoadBmp(TBitmap& b, const std::uint8_t* d, size_t n) { return b.LoadFromBmp(d, n); }
bool LoadJpeg(TBitmap& b, const std::uint8_t* d, size_t n) { return b.LoadFromJpeg(d, n); }
bool LoadIco(TBitmap& b, const std::uint8_t* d, size_t n) { return b.LoadFromIco(d, n); }

} // namespace

TEST(BmpDecode, PaletteImagesOfEveryDepth)
{
    // One bitmap takes all three pictures in turn, so each load also has to replace the size and
    // pixels of the one before.
    TBitmap b;
    Bytes four = MakeBmp(FourBitSample());
    ASSERT_TRUE(b.LoadFromBmp(four.data(), four.size()));
    ExpectPixels(b, 3, 2, {kBlue, kBlack, kRed, kRed, kGreen, kBlue}, "4-bit");

    Dib one;
    one.HeaderSize = 12;  // OS/2 core header: 3-byte palette entries
    one.Width = 8;
    one.Height = 1;
    one.BitCount = 1;
    one.Palette = {kWhite, kBlack};
    // 0xB0 is 1011 0000 with the leftmost pixel in the highest bit. Palette entry 1 is black here,
    // so the row begins black, white, black, black.
    one.Bits = {0xB0, 0, 0, 0};
    Bytes core = MakeBmp(one);
    ASSERT_TRUE(b.LoadFromBmp(core.data(), core.size()));
    ExpectPixels(b, 8, 1, {kBlack, kWhite, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite}, "1-bit core header");

    Dib eight;
    eight.Width = 4;
    eight.Height = 1;
    eight.BitCount = 8;
    eight.ColorsUsed = 2;
    eight.Palette = {kGreen, kBlue};
    eight.Bits = {1, 0, 1, 7};  // 7 is past the table: black
    Bytes e = MakeBmp(eight);
    ASSERT_TRUE(b.LoadFromBmp(e.data(), e.size()));
    ExpectPixels(b, 4, 1, {kBlue, kGreen, kBlue, kBlack}, "8-bit, short table");
}

TEST(BmpDecode, DirectColourImagesAndRowOrder)
{
    TBitmap b;
    Bytes up = MakeBmp(TwentyFourBitSample(false));
    ASSERT_TRUE(b.LoadFromBmp(up.data(), up.size()));
    ExpectPixels(b, 2, 2, {kBlue, 0x302010, kRed, kGreen}, "24-bit bottom-up");
    Bytes down = MakeBmp(TwentyFourBitSample(true));
    ASSERT_TRUE(b.LoadFromBmp(down.data(), down.size()));
    ExpectPixels(b, 2, 2, {kRed, kGreen, kBlue, 0x302010}, "24-bit top-down");

    Dib rgb555;
    rgb555.Width = 4;
    rgb555.Height = 1;
    rgb555.BitCount = 16;
    // Little-endian 0x7C00, 0x03E0, 0x001F and 0x7FFF: five bits each of red, green and blue, then
    // all of them. A full field of 31 must widen to 255.
    rgb555.Bits = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
    Bytes s555 = MakeBmp(rgb555);
    ASSERT_TRUE(b.LoadFromBmp(s555.data(), s555.size()));
    ExpectPixels(b, 4, 1, {kRed, kGreen, kBlue, kWhite}, "16-bit 555");

    Dib rgb565 = rgb555;
    rgb565.Compression = 3;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    // The last pixel is 0x0400, green 32 of 63. Scaled, 32 * 255 / 63 is 129.5, cut to 129 or
    // 0x81; widening by repeating the high bits would give 0x82 and fail.
    rgb565.Bits = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x04};
    Bytes s565 = MakeBmp(rgb565);
    ASSERT_TRUE(b.LoadFromBmp(s565.data(), s565.size()));
    ExpectPixels(b, 4, 1, {kRed, kGreen, kBlue, 0x008100}, "16-bit 565 bit fields");

    Dib bgrx;
    bgrx.Width = 2;
    bgrx.Height = 1;
    bgrx.BitCount = 32;
    // The fourth byte of the first pixel is 0xFF and must not show in the colour.
    bgrx.Bits = {0x30, 0x20, 0x10, 0xFF, 0xFF, 0x00, 0x00, 0x00};
    Bytes s32 = MakeBmp(bgrx);
    ASSERT_TRUE(b.LoadFromBmp(s32.data(), s32.size()));
    ExpectPixels(b, 2, 1, {0x102030, kBlue}, "32-bit");

    Dib v5 = bgrx;  // masks inside a version 5 header, bytes in R, G, B, X order
    v5.HeaderSize = 124;
    v5.Compression = 3;
    // The red mask now covers the first byte, so the same 30 20 10 reads as 0x302010 instead of
    // 0x102030, and FF 00 00 turns from blue to red.
    v5.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    Bytes s5 = MakeBmp(v5);
    ASSERT_TRUE(b.LoadFromBmp(s5.data(), s5.size()));
    ExpectPixels(b, 2, 1, {0x302010, kRed}, "32-bit bit fields, v5 header");
}

TEST(BmpDecode, RunLengthEncodedImages)
{
    TBitmap b;
    Bytes rle8 = MakeBmp(Rle8Sample());
    ASSERT_TRUE(b.LoadFromBmp(rle8.data(), rle8.size()));
    ExpectPixels(b, 4, 3,
                 {kBlack, kBlack, kBlue, kBlack,   // top row: skipped, then one blue
                  kGreen, kBlue, kRed, kBlack,     // literal run
                  kRed, kRed, kRed, kBlack},       // run of three
                 "RLE8");

    Dib four;
    four.Width = 5;
    four.Height = 1;
    four.BitCount = 4;
    four.Compression = 2;
    four.ColorsUsed = 4;
    four.Palette = {kBlack, kRed, kGreen, kBlue};
    // A run alternates the two halves of its byte. The three literal pixels 3, 0, 0 fit in two
    // bytes and need no padding; the third would be the sixth of a row of five, so it is dropped.
    four.Bits = {3, 0x12, 0, 3, 0x30, 0x00, 0, 1};  // run 1,2,1 then literal 3,0,?
    Bytes rle4 = MakeBmp(four);
    ASSERT_TRUE(b.LoadFromBmp(rle4.data(), rle4.size()));
    ExpectPixels(b, 5, 1, {kRed, kGreen, kRed, kBlue, kBlack}, "RLE4");

    // Runs that spill past the right edge are cut off, not written elsewhere.
    Dib wide = Rle8Sample();
    // The run of 200 fills the four pixels of the bottom row and must not wrap into the next one.
    // The two rows above get no data and stay black.
    wide.Bits = {200, 2, 0, 0, 0, 1};
    Bytes spill = MakeBmp(wide);
    ASSERT_TRUE(b.LoadFromBmp(spill.data(), spill.size()));
    ExpectPixels(b, 4, 3, {kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kGreen, kGreen, kGreen, kGreen},
                 "RLE8 run past the edge");
}

TEST(BmpDecode, MalformedFilesGiveFalse)
{
    const Bytes base = MakeBmp(FourBitSample());  // header at 14, palette at 54, bits at 70
    const Bytes rle = MakeBmp(Rle8Sample());
    // Offsets used below: 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28 bits
    // a pixel, 30 compression. Each case spoils one thing in a valid file, so a refusal points to
    // the check for that thing.
    struct Case {
        const char* What;
        Bytes File;
        // The sizes are chosen to miss narrowly. Two rows of 4 bytes leave 8 bytes of pixels,
        // while height 3 needs 12 and width 9 needs two rows of 8. Offset 74 leaves 4 bytes. In
        // the run-length file, a last byte of 200 turns the end of bitmap into a literal with
        // nothing behind it, and dropping 6 bytes leaves a move without its distances.
        std::function<void(Bytes&)> Break;
    } cases[] = {
        {"magic", base, [](Bytes& b) { b[1] = 'A'; }},
        {"header size 0", base, [](Bytes& b) { Set32(b, 14, 0); }},
        {"header size 13", base, [](Bytes& b) { Set32(b, 14, 13); }},
        {"header size 100", base, [](Bytes& b) { Set32(b, 14, 100); }},
        {"header larger than the file", base, [](Bytes& b) { Set32(b, 14, 124); }},
        {"header size huge", base, [](Bytes& b) { Set32(b, 14, 0xFFFFFFF0u); }},
        {"width 0", base, [](Bytes& b) { Set32(b, 18, 0); }},
        {"negative width", base, [](Bytes& b) { Set32(b, 18, static_cast<std::uint32_t>(-3)); }},
        {"height 0", base, [](Bytes& b) { Set32(b, 22, 0); }},
        {"most negative height", base, [](Bytes& b) { Set32(b, 22, 0x80000000u); }},
        {"rows past the end", base, [](Bytes& b) { Set32(b, 22, 3); }},
        {"width past the end", base, [](Bytes& b) { Set32(b, 18, 9); }},
        {"enormous", base, [](Bytes& b) { Set32(b, 18, 100000); Set32(b, 22, 100000); }},
        {"planes 0", base, [](Bytes& b) { b[26] = 0; }},
        {"7 bits a pixel", base, [](Bytes& b) { b[28] = 7; }},
        {"compression 9", base, [](Bytes& b) { Set32(b, 30, 9); }},
        {"RLE8 with 4 bits", base, [](Bytes& b) { Set32(b, 30, 1); }},
        {"bit fields with 4 bits", base, [](Bytes& b) { Set32(b, 30, 3); }},
        {"pixels offset past the end", base, [](Bytes& b) { Set32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }},
        {"pixels offset inside the header", base, [](Bytes& b) { Set32(b, 10, 20); }},
        {"pixels offset leaves too few bytes", base, [](Bytes& b) { Set32(b, 10, 74); }},
        {"colour table past the end", base, [](Bytes& b) { b.resize(60); Set32(b, 10, 60); }},
        {"RLE without end of bitmap", rle, [](Bytes& b) { b.resize(b.size() - 2); }},
        {"RLE literal past the end", rle, [](Bytes& b) { b[b.size() - 1] = 200; }},
        {"RLE delta past the end", rle, [](Bytes& b) { b.resize(b.size() - 6); }},
        {"RLE top-down", rle, [](Bytes& b) { Set32(b, 22, static_cast<std::uint32_t>(-3)); }},
        {"RLE claiming a huge picture", rle, [](Bytes& b) { Set32(b, 18, 30000); Set32(b, 22, 30000); }},
    };
    for (const Case& c : cases) {
        Bytes file = c.File;
        c.Break(file);
        // Starts with a known size and one marked pixel, so a load that resizes or draws before it
        // finds the error is caught.
        TBitmap b(2, 2);
        b.Pixels().SetPixel(0, 0, 0x123456);
        EXPECT_FALSE(b.LoadFromBmp(file.data(), file.size())) << c.What;
        EXPECT_EQ(b.Width(), 2) << c.What << ": a failed load changed the bitmap";
        EXPECT_EQ(b.Pixels().Pixel(0, 0), 0x123456u) << c.What;
    }

    Dib masks;
    masks.Width = 1;
    masks.Height = 1;
    masks.BitCount = 16;
    masks.Compression = 3;
    // One 16-bit pixel, padded to a full row of 4 bytes.
    masks.Bits = {0, 0, 0, 0};
    // The first set has a red mask with a gap, 0x0F0F, which is no single run of bits; the second
    // has no bits at all. The message reads three entries, so each set needs three.
    for (const std::vector<std::uint32_t>& m : {std::vector<std::uint32_t>{0x0F0F, 0xF0, 0x1}, {0, 0, 0}}) {
        masks.Masks = m;
        Bytes file = MakeBmp(masks);
        TBitmap b;
        EXPECT_FALSE(b.LoadFromBmp(file.data(), file.size())) << "masks " << m[0] << " " << m[1] << " " << m[2];
    }

    ExpectPrefixesRefused(base, LoadBmp, "4-bit file");
    ExpectPrefixesRefused(rle, LoadBmp, "RLE8 file");
    ExpectPrefixesRefused(MakeBmp(TwentyFourBitSample(true)), LoadBmp, "24-bit file");
    TBitmap b;
    // The length claims 100 bytes, so the null pointer itself must be the reason to refuse.
    EXPECT_FALSE(b.LoadFromBmp(nullptr, 100));
}

TEST(BmpDecode, CorruptedFilesNeverReadOutOfBounds)
{
    // Bytes flipped at random in valid files: the load may succeed or fail, but
    // must stay inside the file (the sanitizer build checks) and stay consistent.
    const Bytes samples[] = {MakeBmp(FourBitSample()), MakeBmp(Rle8Sample()), MakeBmp(TwentyFourBitSample(false))};
    // A fixed start gives the same 3000 files on every run, so a failure can be repeated. It must
    // not be 0, because the shifts and exclusive-ors below would then yield 0 for ever.
    std::uint32_t state = 12345;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int i = 0; i < 3000; ++i) {
        // A fresh copy each time, so damage doesn't add up; each sample has 1000 turns.
        Bytes file = samples[i % 3];
        const int flips = 1 + static_cast<int>(next() % 4);
        // One to four bytes are replaced. The same place may be hit twice or receive its old
        // value, so some files can stay valid.
        for (int k = 0; k < flips; ++k)
            file[next() % file.size()] = static_cast<std::uint8_t>(next());
        TBitmap b;
        // Goes through the choice by signature too, as the damage may hit the first two bytes.
        if (b.LoadFromMemory(file.data(), file.size())) {
            ASSERT_EQ(b.Pixels().Pixels().size(), static_cast<size_t>(b.Width()) * static_cast<size_t>(b.Height()));
            // A damaged size field must not lead to a huge picture: at most 16777216 pixels are
            // accepted. The product is formed in 64 bits, since it could overflow an int.
            ASSERT_LE(static_cast<long long>(b.Width()) * b.Height(), 1LL << 24);
        }
    }
}

// --- JPEG ----------------------------------------------------------------------

namespace {

#ifndef _WIN32
// Progressive: in several scans; restart: a restart marker every that many units.
Bytes EncodeJpeg(int w, int h, bool gray, const std::function<std::uint32_t(int, int)>& pixel,
                 bool progressive = false, unsigned restart = 0)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error handler has to be in place before the compressor is created, which already reports
    // through it. The standard handler ends the process on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Null and 0 make libjpeg allocate the buffer itself and enlarge it as needed; the caller then
    // has to free it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set above. It resets the other parameters, so quality,
    // progression and restart interval must come after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    c.restart_interval = restart;
    jpeg_start_compress(&c, TRUE);
    // Holds one line, one byte a pixel for grey and three for colour: 48 bytes at width 16.
    std::vector<JSAMPLE> row(static_cast<size_t>(w * c.input_components));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixel(x, y);
            if (gray) {
                row[static_cast<size_t>(x)] = static_cast<JSAMPLE>(p & 0xFF);
            } else {
                row[static_cast<size_t>(3 * x)] = static_cast<JSAMPLE>(p >> 16);
                row[static_cast<size_t>(3 * x + 1)] = static_cast<JSAMPLE>(p >> 8);
                row[static_cast<size_t>(3 * x + 2)] = static_cast<JSAMPLE>(p);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    // Writes out what is still buffered and sets out and size to their final values, so the copy
    // must come after it.
    jpeg_finish_compress(&c);
    Bytes file(out, out + size);
    jpeg_destroy_compress(&c);
    // Destroying the compressor leaves the output buffer alone, so it is freed here, after the
    // copy.
    std::free(out);
    return file;
}
#endif

// Compares red, green and blue separately, because JPEG is lossy: 0x656464 against 0x646464 is off
// by 1 in red alone. The top byte is ignored.
void ExpectNear(std::uint32_t got, std::uint32_t want, int tolerance, const std::string& what)
{
    for (int shift : {16, 8, 0}) {
        const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
        EXPECT_LE(std::abs(g - w), tolerance) << what << ": expected " << Hex(want) << ", got " << Hex(got);
    }
}

#ifdef _WIN32
// The stored samples must show the same sizes and colours as the pictures encoded in the other
// branch, since the tests are shared.
Bytes HalvesJpeg() { return Bytes(std::begin(JpegSamples::kHalves), std::end(JpegSamples::kHalves)); }
Bytes ProgressiveJpeg() { return Bytes(std::begin(JpegSamples::kProgressive), std::end(JpegSamples::kProgressive)); }
Bytes RestartsJpeg() { return Bytes(std::begin(JpegSamples::kRestarts), std::end(JpegSamples::kRestarts)); }
Bytes GreyJpeg() { return Bytes(std::begin(JpegSamples::kGrey), std::end(JpegSamples::kGrey)); }
#else
// The edge at 8 lies between two 8-pixel brightness blocks, but libjpeg stores colour at half size
// by default, so red and blue mix near the middle. The tests therefore look at columns 2 and 13
// and allow a difference of 24.
Bytes HalvesJpeg()
{
    return EncodeJpeg(16, 8, false, [](int x, int) { return x < 8 ? kRed : kBlue; });
}
Bytes ProgressiveJpeg()
{
    return EncodeJpeg(16, 8, false, [](int x, int) { return x < 8 ? kRed : kBlue; }, true);
}
Bytes RestartsJpeg()
{
    // With colour at half size a unit is 16 pixels wide, so 64 pixels make four units with three
    // restart markers between them.
    return EncodeJpeg(64, 8, false, [](int x, int) { return x < 8 ? kRed : kBlue; }, false, 1);
}
Bytes GreyJpeg()
{
    // 9 x 7 fills no whole number of 8 x 8 blocks, so the decoder has to cut off the padding.
    return EncodeJpeg(9, 7, true, [](int, int) { return 100u; });
}
#endif

} // namespace

TEST(JpegDecode, DecodesColourAndGreyImages)
{
    const Bytes colour = HalvesJpeg();
    TBitmap b;
    ASSERT_TRUE(b.LoadFromJpeg(colour.data(), colour.size()));
    ASSERT_EQ(b.Width(), 16);
    ASSERT_EQ(b.Height(), 8);
    ExpectNear(b.Pixels().Pixel(2, 4), kRed, 24, "left half");
    ExpectNear(b.Pixels().Pixel(13, 3), kBlue, 24, "right half");

    const Bytes grey = GreyJpeg();
    ASSERT_TRUE(b.LoadFromMemory(grey.data(), grey.size()));
    ASSERT_EQ(b.Width(), 9);
    // The one grey value 100 must appear in all three channels as 0x64.
    ExpectNear(b.Pixels().Pixel(4, 3), 0x646464, 3, "grey");
}

TEST(JpegDecode, WholeFilesOfEveryLayoutDecode)
{
    // The check that a file is whole walks its segments and scans; none of
    // these may fool it into refusing a good file.
    struct Case {
        const char* What;
        // The bytes added after the end include FF D8, another start marker, which must not be
        // taken for a second picture. The three FF bytes go in at offset 2, right behind the start
        // marker, where the format allows any number of them.
        Bytes File;
        int Width;
    } cases[] = {
        {"progressive, several scans", ProgressiveJpeg(), 16},
        {"restart markers in the scan", RestartsJpeg(), 64},
        {"bytes after the end marker", [] { Bytes b = HalvesJpeg(); b.insert(b.end(), {0x00, 0xFF, 0xD8, 0x12}); return b; }(), 16},
        {"fill bytes before a marker", [] { Bytes b = HalvesJpeg(); b.insert(b.begin() + 2, 3, 0xFF); return b; }(), 16},
    };
    for (const Case& c : cases) {
        TBitmap b;
        ASSERT_TRUE(b.LoadFromJpeg(c.File.data(), c.File.size())) << c.What;
        ASSERT_EQ(b.Width(), c.Width) << c.What;
        ASSERT_EQ(b.Height(), 8) << c.What;
        // Both points lie in the same colours in all four files: the wide picture also has red up
        // to column 7 and blue after it.
        ExpectNear(b.Pixels().Pixel(2, 4), kRed, 24, c.What);
        ExpectNear(b.Pixels().Pixel(13, 3), kBlue, 24, c.What);
    }
}

TEST(JpegDecode, BrokenFilesGiveFalse)
{
    const Bytes good = HalvesJpeg();
    // Covers files that lack no more than part of the end marker; libjpeg by itself would decode
    // those with a mere warning.
    ExpectPrefixesRefused(good, LoadJpeg, "JPEG");
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Break;
    } cases[] = {
        {"not a JPEG", [](Bytes& b) { b[0] = 'G'; }},
        {"garbage after the start marker", [](Bytes& b) { for (size_t i = 2; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37); }},
        {"frame header width 0", [](Bytes& b) {
             // Looks for FF C0, the baseline frame header. Length, precision and height follow the
             // marker, which puts the width at i + 7 and i + 8; the loop bound keeps both inside
             // the file.
             for (size_t i = 0; i + 8 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) { b[i + 7] = 0; b[i + 8] = 0; break; }
         }},
        {"scan data cut", [](Bytes& b) { b.resize(b.size() / 2); }},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        c.Break(file);
        TBitmap b(1, 1);
        EXPECT_FALSE(b.LoadFromJpeg(file.data(), file.size())) << c.What;
        EXPECT_EQ(b.Width(), 1) << c.What << ": a failed load changed the bitmap";
    }
}

TEST(JpegDecode, TheProgramsPicturesMatchLibjpegsPixels)
{
    // tests/pictures/ holds what libjpeg decodes each of them to, as BMP files.
    // JPEG decoders may round differently (all four have full-size colour, so
    // no decoder's upsampling comes in); the pictures must match within that.
    constexpr int kTolerance = 4;
    const std::filesystem::path source(QUILLMERE_SOURCE_DIR);
    for (const char* name : {"FrameBottom", "FrameLeft", "FrameRight", "FrameTop"}) {
        const Bytes jpeg = ReadFileBytes(source / "resources" / "pictures" / (std::string(name) + ".jpg"));
        const Bytes reference = ReadFileBytes(source / "tests" / "pictures" / (std::string(name) + ".bmp"));
        TBitmap got, want;
        // A missing picture was read as empty and fails here, with its name in the message.
        ASSERT_TRUE(got.LoadFromJpeg(jpeg.data(), jpeg.size())) << name;
        ASSERT_TRUE(want.LoadFromBmp(reference.data(), reference.size())) << name;
        // Sizes are compared first because the loop reads both bitmaps at the coordinates of the
        // reference.
        ASSERT_EQ(got.Width(), want.Width()) << name;
        ASSERT_EQ(got.Height(), want.Height()) << name;
        // Keeps just the largest difference and its place, so a bad picture gives one message
        // instead of thousands.
        int most = 0, mostX = 0, mostY = 0;
        for (int y = 0; y < want.Height(); ++y)
            for (int x = 0; x < want.Width(); ++x)
                for (int shift : {16, 8, 0}) {
                    // Both channels become int before the subtraction; unsigned, 3 - 5 would wrap
                    // to a huge number.
                    const int d = std::abs(static_cast<int>((got.Pixels().Pixel(x, y) >> shift) & 0xFF) -
                                           static_cast<int>((want.Pixels().Pixel(x, y) >> shift) & 0xFF));
                    if (d > most) {
                        most = d;
                        mostX = x;
                        mostY = y;
                    }
                }
        EXPECT_LE(most, kTolerance) << name << ": a channel differs by " << most << " at " << mostX << "," << mostY
                                    << ": " << Hex(got.Pixels().Pixel(mostX, mostY)) << " instead of "
                                    << Hex(want.Pixels().Pixel(mostX, mostY));
    }
}

// --- Icons ---------------------------------------------------------------------

namespace {

struct IconImage {
    // Goes into the directory entry as a single byte, so 256 would be written as 0, which is how
    // icon files express that size.
    int Size;
    Dib Colour;  // Height is the image's; the file doubles it
    // One bit a pixel, set where the icon is transparent, bottom row first, with each row padded
    // to 4 bytes.
    Bytes AndMask;
};

// Builds all images first, because the directory in front of them needs their lengths and offsets.
// Each image is a DIB without the 14-byte file header, followed by its mask.
Bytes MakeIco(const std::vector<IconImage>& images)
{
    std::vector<Bytes> dibs;
    for (const IconImage& img : images) {
        Dib d = img.Colour;
        // Icon headers count the colour rows and the mask rows together, so a 32-pixel image
        // states 64. The change is made on a copy.
        d.Height *= 2;
        Bytes b = DibHeaderBytes(d);
        b.insert(b.end(), d.Bits.begin(), d.Bits.end());
        b.insert(b.end(), img.AndMask.begin(), img.AndMask.end());
        dibs.push_back(b);
    }
    Bytes f;
    Put16(f, 0);
    Put16(f, 1);
    Put16(f, static_cast<unsigned>(images.size()));
    // The images start behind the 6-byte header and one 16-byte entry each: at 22 for one image,
    // at 38 for two.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        f.push_back(static_cast<std::uint8_t>(images[i].Size));
        f.push_back(static_cast<std::uint8_t>(images[i].Size));
        f.push_back(0);
        f.push_back(0);
        Put16(f, 1);
        Put16(f, static_cast<unsigned>(images[i].Colour.BitCount));
        Put32(f, static_cast<std::uint32_t>(dibs[i].size()));
        Put32(f, offset);
        // SmallIcon takes 40 + 64 + 128 + 64 = 296 bytes, so an image after it starts at 38 + 296
        // = 334.
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const Bytes& d : dibs)
        f.insert(f.end(), d.begin(), d.end());
    return f;
}

// 16 x 16, 4 bits, all red, all opaque.
IconImage SmallIcon()
{
    IconImage i{16, {}, Bytes(16 * 4, 0)};
    i.Colour.Width = 16;
    i.Colour.Height = 16;
    i.Colour.BitCount = 4;
    // ColorsUsed stays 0, so the file must hold all 16 entries or the pixels would be looked for
    // in the wrong place.
    i.Colour.Palette = std::vector<std::uint32_t>(16, kBlack);
    i.Colour.Palette[1] = kRed;
    // 16 pixels of 4 bits make rows of 8 bytes, and 0x11 is two pixels of entry 1.
    i.Colour.Bits = Bytes(16 * 8, 0x11);
    return i;
}

// 32 x 32, 8 bits: green in the top-left quadrant, blue elsewhere; the left
// half of the mask is transparent.
IconImage LargeIcon()
{
    IconImage i{32, {}, {}};
    i.Colour.Width = 32;
    i.Colour.Height = 32;
    i.Colour.BitCount = 8;
    i.Colour.Palette = std::vector<std::uint32_t>(256, kBlack);
    i.Colour.Palette[2] = kGreen;
    i.Colour.Palette[3] = kBlue;
    for (int row = 0; row < 32; ++row) {  // bottom-up
        // The first row stored is the bottom one, so row 0 is y 31 and the green quadrant goes
        // into the last 16 rows.
        const int y = 31 - row;
        for (int x = 0; x < 32; ++x)
            i.Colour.Bits.push_back(x < 16 && y < 16 ? 2 : 3);
        // 16 set bits and 16 clear ones fill the 4 bytes of a row exactly; every row is alike.
        i.AndMask.insert(i.AndMask.end(), {0xFF, 0xFF, 0x00, 0x00});
    }
    return i;
}

} // namespace

TEST(IcoDecode, PicksThe32PixelImageAndItsMask)
{
    // The small image comes first, so taking simply the first entry would fail.
    const Bytes file = MakeIco({SmallIcon(), LargeIcon()});
    TBitmap b;
    std::vector<bool> opaque;
    ASSERT_TRUE(b.LoadFromIco(file.data(), file.size(), &opaque));
    ASSERT_EQ(b.Width(), 32);
    ASSERT_EQ(b.Height(), 32);
    // This pixel lies in the transparent half, yet its colour must be kept. Together with the blue
    // at (3, 30) it also shows that the rows aren't upside down.
    EXPECT_EQ(b.Pixels().Pixel(3, 2), kGreen);
    EXPECT_EQ(b.Pixels().Pixel(20, 2), kBlue);
    EXPECT_EQ(b.Pixels().Pixel(3, 30), kBlue);
    ASSERT_EQ(opaque.size(), 32u * 32u);
    // Columns 15 and 16 are on either side of the mask's edge, which catches bits read in the
    // wrong order or shifted by one.
    for (int y : {0, 17, 31})
        for (int x : {0, 15, 16, 31})
            EXPECT_EQ(opaque[static_cast<size_t>(y * 32 + x)], x >= 16) << "mask at " << x << "," << y;

    // With only the small image, that one is used.
    const Bytes small = MakeIco({SmallIcon()});
    ASSERT_TRUE(b.LoadFromIco(small.data(), small.size()));
    EXPECT_EQ(b.Width(), 16);
    EXPECT_EQ(b.Pixels().Pixel(5, 5), kRed);
}

TEST(IcoDecode, ThirtyTwoBitImagesUseTheirAlpha)
{
    // The mask is all zero and so calls every pixel opaque; a transparent result can come from the
    // alpha bytes alone.
    IconImage i{32, {}, Bytes(32 * 4, 0)};
    i.Colour.Width = 32;
    i.Colour.Height = 32;
    i.Colour.BitCount = 32;
    for (int row = 0; row < 32; ++row) {
        const int y = 31 - row;
        for (int x = 0; x < 32; ++x)
            i.Colour.Bits.insert(i.Colour.Bits.end(), {0x40, 0x80, 0xC0, static_cast<std::uint8_t>(y < 10 ? 255 : 0)});
    }
    const Bytes file = MakeIco({i});
    TBitmap b;
    std::vector<bool> opaque;
    ASSERT_TRUE(b.LoadFromIco(file.data(), file.size(), &opaque));
    EXPECT_EQ(b.Pixels().Pixel(1, 1), 0xC08040u);
    // Row 1 has alpha 255 and row 20 has alpha 0, as the change comes at row 10.
    EXPECT_TRUE(opaque[1 * 32 + 1]);
    EXPECT_FALSE(opaque[20 * 32 + 1]);
}

TEST(IcoDecode, MalformedIconsGiveFalse)
{
    const Bytes good = MakeIco({LargeIcon()});
    struct Case {
        const char* What;
        // With one image the entry starts at 6, its length field at 6 + 8 and its offset field at
        // 6 + 12; the DIB starts at 22 with its height at 22 + 8. The image has 40 + 1024 + 1024 +
        // 128 = 2216 bytes, so the last case leaves half of the mask. 200 entries would need 3206
        // bytes, and a doubled height of 63 can't be halved.
        std::function<void(Bytes&)> Break;
    } cases[] = {
        {"no images", [](Bytes& b) { b[4] = 0; }},
        {"a cursor", [](Bytes& b) { b[2] = 2; }},
        {"more entries than bytes", [](Bytes& b) { b[4] = 200; b.resize(100); }},
        {"image offset past the end", [](Bytes& b) { Set32(b, 6 + 12, static_cast<std::uint32_t>(b.size())); }},
        {"image length past the end", [](Bytes& b) { Set32(b, 6 + 8, static_cast<std::uint32_t>(b.size())); }},
        {"odd doubled height", [](Bytes& b) { Set32(b, 22 + 8, 63); }},
        {"mask cut off", [](Bytes& b) { Set32(b, 6 + 8, 40 + 1024 + 1024 + 64); }},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        c.Break(file);
        TBitmap b;
        EXPECT_FALSE(b.LoadFromIco(file.data(), file.size())) << c.What;
    }
    ExpectPrefixesRefused(good, LoadIco, "icon");
}

TEST(LoadFromMemory, ChoosesTheDecoderBySignature)
{
    TBitmap b;
    // The widths 3, 16 and 32 differ, so the width tells which of the three pictures was loaded
    // last.
    const Bytes bmp = MakeBmp(FourBitSample()), jpeg = HalvesJpeg(), ico = MakeIco({LargeIcon()});
    EXPECT_TRUE(b.LoadFromMemory(bmp.data(), bmp.size()));
    EXPECT_EQ(b.Width(), 3);
    EXPECT_TRUE(b.LoadFromMemory(jpeg.data(), jpeg.size()));
    EXPECT_EQ(b.Width(), 16);
    EXPECT_TRUE(b.LoadFromMemory(ico.data(), ico.size()));
    EXPECT_EQ(b.Width(), 32);
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(b.LoadFromMemory(gif.data(), gif.size()));
    EXPECT_FALSE(b.LoadFromMemory(nullptr, 0));
    // Still the icon's width: the two refused loads left the bitmap alone.
    EXPECT_EQ(b.Width(), 32);
}

TEST(LoadFromMemory, EveryPictureOfTheProgramDecodes)
{
    int pictures = 0;
    const std::filesystem::path root = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "resources";
    if (!std::filesystem::exists(root))
        GTEST_SKIP() << root << " is missing";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The comparison is case-sensitive, so a name ending in .JPG is passed over.
        const std::string ext = entry.path().extension().string();
        if (ext != ".bmp" && ext != ".jpg" && ext != ".ico")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being read as the declaration of a function.
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TBitmap b;
        EXPECT_TRUE(b.LoadFromMemory(file.data(), file.size())) << entry.path();
        EXPECT_FALSE(b.Empty()) << entry.path();
        ++pictures;
    }
    // Reports a skip, since a pass would hide that nothing was decoded.
    if (pictures == 0)
        GTEST_SKIP() << "no pictures under " << root;
}
