// The decoders both platforms share: Windows BMP files and icons, and the check
// that a JPEG stream is whole. Every offset and length in a file is checked
// against the bytes given before it is used.
#include "platform/vcl/PictureDecoders.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>
#include <vector>

namespace PictureDecoders {

bool SizeAcceptable(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= kMaxDimension && height <= kMaxDimension &&
           width * height <= kMaxPixels;
}

namespace {

// Little-endian reads inside [0, size); callers check Has first.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(data ? size : 0) {}
    bool Has(std::uint64_t offset, std::uint64_t count) const { return offset <= m_Size && count <= m_Size - offset; }
    std::uint8_t U8(std::size_t at) const { return m_Data[at]; }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(m_Data[at] | (m_Data[at + 1] << 8)); }
    std::uint32_t U32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(m_Data[at]) | (static_cast<std::uint32_t>(m_Data[at + 1]) << 8) |
               (static_cast<std::uint32_t>(m_Data[at + 2]) << 16) | (static_cast<std::uint32_t>(m_Data[at + 3]) << 24);
    }
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const std::uint8_t* At(std::size_t at) const { return m_Data + at; }
    std::size_t Size() const { return m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
};

void Allocate(Picture& out, int width, int height)
{
    out.Width = width;
    out.Height = height;
    out.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

std::uint32_t* Row(Picture& out, int y) { return out.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width); }

// --- Device-independent bitmaps (BMP and icon images) ---------------------------

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

// One colour channel of a bit-field pixel.
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // False for a mask whose bits are not contiguous.
    bool Set(std::uint32_t mask)
    {
        Mask = mask;
        if (mask == 0)
            return true;
        Shift = std::countr_zero(mask);
        const std::uint32_t m = mask >> Shift;
        if ((m & (m + 1)) != 0)
            return false;
        Bits = std::popcount(m);
        return true;
    }
    std::uint32_t Value(std::uint32_t pixel) const
    {
        if (Bits == 0)
            return 0;
        std::uint32_t v = (pixel & Mask) >> Shift;
        if (Bits >= 8)
            return v >> (Bits - 8);
        return v * 255 / ((1u << Bits) - 1);
    }
};

struct DibHeader {
    std::uint32_t HeaderSize = 0;
    int Width = 0;
    int Height = 0;  // rows, always positive
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = kRgb;
    bool Core = false;            // the 12-byte header: 3-byte palette entries
    std::size_t TableOffset = 0;  // colour table, after the header and any masks
    std::size_t TableEntries = 0;
    std::vector<std::uint32_t> Palette;  // 0x00RRGGBB; indexes past it read black
    Channel Red, Green, Blue, Alpha;
    std::size_t TableEnd() const { return TableOffset + TableEntries * (Core ? 3 : 4); }
};

// Reads the header at pos and the colour table after it. heightScale is 2 for
// icon images, whose header counts the mask rows too.
bool ReadDibHeader(const Bytes& b, std::size_t pos, int heightScale, DibHeader& h)
{
    if (!b.Has(pos, 4))
        return false;
    h.HeaderSize = b.U32(pos);
    long long width = 0, height = 0;
    int planes = 0;
    std::uint32_t colorsUsed = 0;
    if (h.HeaderSize == 12) {
        if (!b.Has(pos, 12))
            return false;
        h.Core = true;
        width = b.U16(pos + 4);
        height = b.U16(pos + 6);
        planes = b.U16(pos + 8);
        h.BitCount = b.U16(pos + 10);
    } else {
        // 40 (info), 52 and 56 (info with masks), 108 (v4), 124 (v5); any other
        // size from 16 to 64 is an OS/2 2.x header, possibly shortened.
        const std::uint32_t hs = h.HeaderSize;
        const bool windows = hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124;
        if (!(windows || (hs >= 16 && hs <= 64)) || !b.Has(pos, hs))
            return false;
        width = b.S32(pos + 4);
        height = b.S32(pos + 8);
        planes = b.U16(pos + 12);
        h.BitCount = b.U16(pos + 14);
        h.Compression = hs >= 20 ? b.U32(pos + 16) : kRgb;
        colorsUsed = hs >= 36 ? b.U32(pos + 32) : 0;
        // OS/2 numbers its own codecs 3 (Huffman) and 4 (24-bit RLE): not ours.
        if (!windows && h.Compression > kRle4)
            return false;
    }
    if (height < 0) {
        h.TopDown = true;
        height = -height;
    }
    if (planes != 1 || height % heightScale != 0)
        return false;
    height /= heightScale;
    if (!SizeAcceptable(width, height))
        return false;
    h.Width = static_cast<int>(width);
    h.Height = static_cast<int>(height);

    switch (h.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    switch (h.Compression) {
    case kRgb: break;
    case kRle8: if (h.BitCount != 8 || h.TopDown) return false; break;
    case kRle4: if (h.BitCount != 4 || h.TopDown) return false; break;
    case kBitfields: if (h.BitCount != 16 && h.BitCount != 32) return false; break;
    default: return false;
    }

    // Masks: inside the v2 to v5 headers, or three fields after the info header.
    h.TableOffset = pos + h.HeaderSize;
    if (h.Compression == kBitfields) {
        std::size_t at = pos + 40;
        if (h.HeaderSize == 40) {
            if (!b.Has(at, 12))
                return false;
            h.TableOffset += 12;
        } else if (h.HeaderSize < 52) {
            return false;
        }
        if (!h.Red.Set(b.U32(at)) || !h.Green.Set(b.U32(at + 4)) || !h.Blue.Set(b.U32(at + 8)))
            return false;
        if (h.Red.Mask == 0 && h.Green.Mask == 0 && h.Blue.Mask == 0)
            return false;
        if (h.HeaderSize >= 56 && !h.Alpha.Set(b.U32(at + 12)))
            return false;
    } else if (h.BitCount == 16) {
        h.Red.Set(0x7C00);
        h.Green.Set(0x03E0);
        h.Blue.Set(0x001F);
    } else if (h.BitCount == 32) {
        h.Red.Set(0x00FF0000);
        h.Green.Set(0x0000FF00);
        h.Blue.Set(0x000000FF);
        h.Alpha.Set(0xFF000000);
    }

    // The colour table: up to 2^bits entries for palette images (all of them when
    // the count is 0); direct-colour images may carry an optional one.
    const std::size_t maxEntries = h.BitCount <= 8 ? (std::size_t{1} << h.BitCount) : 0;
    if (h.BitCount <= 8)
        h.TableEntries = (colorsUsed == 0 || colorsUsed > maxEntries) ? maxEntries : colorsUsed;
    else
        h.TableEntries = colorsUsed <= 256 ? colorsUsed : 0;
    const std::size_t entrySize = h.Core ? 3 : 4;
    if (!b.Has(h.TableOffset, static_cast<std::uint64_t>(h.TableEntries) * entrySize))
        return false;
    if (h.BitCount <= 8) {
        h.Palette.resize(maxEntries, 0);
        for (std::size_t i = 0; i < h.TableEntries; ++i) {
            const std::size_t e = h.TableOffset + i * entrySize;
            h.Palette[i] = (static_cast<std::uint32_t>(b.U8(e + 2)) << 16) |
                           (static_cast<std::uint32_t>(b.U8(e + 1)) << 8) | b.U8(e);
        }
    }
    return true;
}

std::uint64_t DibStride(const DibHeader& h)
{
    return ((static_cast<std::uint64_t>(h.Width) * static_cast<std::uint64_t>(h.BitCount) + 31) / 32) * 4;
}

// Uncompressed pixel rows starting at bits. alpha, when given, receives the
// alpha of 32-bit images (255 for the others). end receives the offset just past
// the last row.
bool DecodeDibRows(const Bytes& b, const DibHeader& h, std::size_t bits, Picture& out,
                   std::vector<std::uint8_t>* alpha, std::size_t* end)
{
    const std::uint64_t stride = DibStride(h);
    if (!b.Has(bits, stride * static_cast<std::uint64_t>(h.Height)))
        return false;
    if (end)
        *end = bits + static_cast<std::size_t>(stride * static_cast<std::uint64_t>(h.Height));
    Allocate(out, h.Width, h.Height);
    if (alpha)
        alpha->assign(static_cast<std::size_t>(h.Width) * static_cast<std::size_t>(h.Height), 255);
    const auto palette = [&](unsigned index) { return index < h.Palette.size() ? h.Palette[index] : 0u; };
    for (int i = 0; i < h.Height; ++i) {
        const int y = h.TopDown ? i : h.Height - 1 - i;
        const std::uint8_t* p = b.At(bits + static_cast<std::size_t>(stride * static_cast<std::uint64_t>(i)));
        std::uint32_t* row = Row(out, y);
        std::uint8_t* a = alpha ? alpha->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(h.Width) : nullptr;
        for (int x = 0; x < h.Width; ++x) {
            switch (h.BitCount) {
            case 1: row[x] = palette((p[x >> 3] >> (7 - (x & 7))) & 1u); break;
            case 4: row[x] = palette((x & 1) ? (p[x >> 1] & 0x0Fu) : (p[x >> 1] >> 4)); break;
            case 8: row[x] = palette(p[x]); break;
            case 24:
                row[x] = (static_cast<std::uint32_t>(p[3 * x + 2]) << 16) | (static_cast<std::uint32_t>(p[3 * x + 1]) << 8) |
                         p[3 * x];
                break;
            default: {
                std::uint32_t v = 0;
                if (h.BitCount == 16)
                    v = static_cast<std::uint32_t>(p[2 * x] | (p[2 * x + 1] << 8));
                else
                    v = static_cast<std::uint32_t>(p[4 * x]) | (static_cast<std::uint32_t>(p[4 * x + 1]) << 8) |
                        (static_cast<std::uint32_t>(p[4 * x + 2]) << 16) | (static_cast<std::uint32_t>(p[4 * x + 3]) << 24);
                row[x] = (h.Red.Value(v) << 16) | (h.Green.Value(v) << 8) | h.Blue.Value(v);
                if (a && h.Alpha.Bits > 0)
                    a[x] = static_cast<std::uint8_t>(h.Alpha.Value(v));
            }
            }
        }
    }
    return true;
}

// Run-length encoded 4- and 8-bit images, bottom-up. Pixels the runs skip keep
// palette index 0. The data must end with end-of-bitmap or fill every row.
bool DecodeDibRle(const Bytes& b, const DibHeader& h, std::size_t bits, Picture& out)
{
    const bool four = h.Compression == kRle4;
    const std::size_t w = static_cast<std::size_t>(h.Width);
    std::vector<std::uint8_t> index(w * static_cast<std::size_t>(h.Height), 0);
    long long x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](unsigned value) {
        if (x < h.Width && y < h.Height)
            index[static_cast<std::size_t>(h.Height - 1 - y) * w + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(value);
        if (x <= h.Width)
            ++x;
    };
    std::size_t p = bits;
    bool done = false;
    while (!done) {
        if (!b.Has(p, 2))
            return false;
        const unsigned count = b.U8(p), code = b.U8(p + 1);
        p += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k)
                put(four ? ((k & 1) ? (code & 0x0F) : (code >> 4)) : code);
            continue;
        }
        switch (code) {
        case 0:  // end of line
            x = 0;
            done = ++y >= h.Height;
            break;
        case 1:  // end of bitmap
            done = true;
            break;
        case 2:  // move right and up
            if (!b.Has(p, 2))
                return false;
            x = std::min<long long>(x + b.U8(p), h.Width);
            y += b.U8(p + 1);
            p += 2;
            done = y >= h.Height;
            break;
        default: {  // a literal run of `code` pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (code + 1) / 2 : code;
            if (!b.Has(p, bytes))
                return false;
            for (unsigned k = 0; k < code; ++k)
                put(four ? ((k & 1) ? (b.U8(p + k / 2) & 0x0F) : (b.U8(p + k / 2) >> 4)) : b.U8(p + k));
            p += bytes + (bytes & 1);
            p = std::min(p, b.Size());
        }
        }
    }
    Allocate(out, h.Width, h.Height);
    for (int row = 0; row < h.Height; ++row) {
        std::uint32_t* dst = Row(out, row);
        const std::uint8_t* src = index.data() + static_cast<std::size_t>(row) * w;
        for (std::size_t i = 0; i < w; ++i)
            dst[i] = src[i] < h.Palette.size() ? h.Palette[src[i]] : 0u;
    }
    return true;
}

} // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Picture& out)
{
    const Bytes b(data, size);
    if (!b.Has(0, 14) || b.U8(0) != 'B' || b.U8(1) != 'M')
        return false;
    DibHeader h;
    if (!ReadDibHeader(b, 14, 1, h))
        return false;
    // The pixels start where the file header says, after the headers.
    const std::uint32_t bits = b.U32(10);
    if (bits < 14 + h.HeaderSize || bits > size)
        return false;
    Picture picture;
    const bool ok = (h.Compression == kRle4 || h.Compression == kRle8) ? DecodeDibRle(b, h, bits, picture)
                                                                         : DecodeDibRows(b, h, bits, picture, nullptr, nullptr);
    if (!ok)
        return false;
    out = std::move(picture);
    return true;
}

bool DecodeIco(const std::uint8_t* data, std::size_t size, Picture& out, std::vector<bool>* opaqueMask)
{
    const Bytes file(data, size);
    if (!file.Has(0, 6) || file.U16(0) != 0 || file.U16(2) != 1)
        return false;
    const std::size_t count = file.U16(4);
    if (count == 0 || !file.Has(6, count * 16))
        return false;

    // The entry to use: 32 x 32 if there is one, else the closest size; among
    // equals the most colours. Entries in PNG form are passed over.
    std::size_t best = count;
    long long bestScore = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + i * 16;
        const int w = file.U8(e) == 0 ? 256 : file.U8(e);
        const int hgt = file.U8(e + 1) == 0 ? 256 : file.U8(e + 1);
        const std::uint32_t bytes = file.U32(e + 8), offset = file.U32(e + 12);
        if (!file.Has(offset, bytes) || bytes < 4 || (file.U8(offset) == 0x89 && file.U8(offset + 1) == 'P'))
            continue;
        const long long bitCount = file.Has(offset, 16) ? file.U16(offset + 14) : 0;
        const long long score = (std::abs(w - 32) + std::abs(hgt - 32)) * 1000 - bitCount;
        if (best == count || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best == count)
        return false;

    // The image's own bytes: nothing outside them is read.
    const std::size_t e = 6 + best * 16;
    const Bytes image(file.At(file.U32(e + 12)), file.U32(e + 8));
    DibHeader h;
    if (!ReadDibHeader(image, 0, 2, h) || h.Core || h.TopDown || (h.Compression != kRgb && h.Compression != kBitfields))
        return false;
    Picture picture;
    std::vector<std::uint8_t> alpha;
    std::size_t xorEnd = 0;
    if (!DecodeDibRows(image, h, h.TableEnd(), picture, &alpha, &xorEnd))
        return false;

    // After the colour rows: the AND mask, 1 bit a pixel, bottom-up, set where
    // the icon is transparent. 32-bit images may leave it out and use alpha.
    const std::uint64_t maskStride = ((static_cast<std::uint64_t>(h.Width) + 31) / 32) * 4;
    const bool hasMask = image.Has(xorEnd, maskStride * static_cast<std::uint64_t>(h.Height));
    const bool hasAlpha = h.BitCount == 32 && std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; });
    if (!hasMask && !hasAlpha && h.BitCount != 32)
        return false;
    if (opaqueMask) {
        const std::size_t w = static_cast<std::size_t>(h.Width);
        opaqueMask->assign(w * static_cast<std::size_t>(h.Height), true);
        for (int y = 0; y < h.Height; ++y)
            for (int x = 0; x < h.Width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
                bool opaque = true;
                if (hasAlpha) {
                    opaque = alpha[at] >= 128;
                } else if (hasMask) {
                    const std::size_t row =
                        xorEnd + static_cast<std::size_t>(maskStride * static_cast<std::uint64_t>(h.Height - 1 - y));
                    opaque = ((image.U8(row + static_cast<std::size_t>(x >> 3)) >> (7 - (x & 7))) & 1u) == 0;
                }
                (*opaqueMask)[at] = opaque;
            }
    }
    out = std::move(picture);
    return true;
}

// --- JPEG ----------------------------------------------------------------------

bool JpegComplete(const std::uint8_t* data, std::size_t size)
{
    const Bytes b(data, size);
    if (!b.Has(0, 2) || b.U8(0) != 0xFF || b.U8(1) != 0xD8)
        return false;
    std::size_t p = 2;
    bool scanned = false;
    for (;;) {
        // The next marker; stray bytes between segments are passed over, as
        // decoders do.
        while (p < size && b.U8(p) != 0xFF)
            ++p;
        while (p < size && b.U8(p) == 0xFF)
            ++p;
        if (p >= size)
            return false;
        const unsigned marker = b.U8(p++);
        if (marker == 0xD9)  // end of image
            return scanned;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length follows
        if (!b.Has(p, 2))
            return false;
        const std::size_t length = static_cast<std::size_t>((b.U8(p) << 8) | b.U8(p + 1));
        if (length < 2 || !b.Has(p, length))
            return false;
        p += length;
        if (marker != 0xDA)
            continue;
        // A scan's entropy-coded data runs to the next marker other than a
        // stuffed zero or a restart.
        scanned = true;
        for (;;) {
            if (!b.Has(p, 2))
                return false;
            if (b.U8(p) == 0xFF) {
                const unsigned next = b.U8(p + 1);
                if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                    break;
                p += next == 0xFF ? 1 : 2;
                continue;
            }
            ++p;
        }
    }
}

} // namespace PictureDecoders
