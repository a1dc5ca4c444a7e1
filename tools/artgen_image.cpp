/*
 * Holds an RGB picture in memory, draws pixel art into it and turns the result into the bytes of a
 * BMP, ICO, PNG or JPEG file. The drawing methods paint through Set, which clips, so a shape may
 * hang over the border. The encoders only read the image, pixel by pixel, and return a byte vector
 * that WriteFile can store. The bitmap and icon writers share the header, palette and row helpers,
 * and a colour outside the 16-entry palette makes the 4-bit formats throw rather than change it
 * silently.
 */
#include "tools/artgen_image.h"
#include "tools/LittleEndian.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <jpeglib.h>
#include <zlib.h>

namespace artgen {

// False means "leave this pixel alone", and `out` is then not touched. Lower-case letters give the
// dark colours and upper-case ones their bright partners, with 's' and 'd' for the two greys. Any
// other character throws, a space included, so a typing slip in a picture cannot pass as a gap.
bool GridColour(char c, Rgb& out)
{
    switch (c) {
    case '.': return false;
    case 'K': out = kBlack; return true;
    case 'r': out = kMaroon; return true;
    case 'g': out = kGreen; return true;
    case 'y': out = kOlive; return true;
    case 'b': out = kNavy; return true;
    case 'm': out = kPurple; return true;
    case 'c': out = kTeal; return true;
    case 's': out = kSilver; return true;
    case 'd': out = kGrey; return true;
    case 'R': out = kRed; return true;
    case 'G': out = kLime; return true;
    case 'Y': out = kYellow; return true;
    case 'B': out = kBlue; return true;
    case 'M': out = kFuchsia; return true;
    case 'C': out = kAqua; return true;
    case 'W': out = kWhite; return true;
    default: throw std::runtime_error(std::string("unknown pixel-art character '") + c + "'");
    }
}

// Pixels lie row by row from the top, so (x, y) is at y * width + x.
Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill)
{
}

void Image::Set(int x, int y, Rgb c)
{
    // Without the test on x, a pixel past the right edge would turn up at the left of the next row
    // instead of vanishing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y * width_ + x)] = c;
}

void Image::FillRect(int x, int y, int w, int h, Rgb c)
{
    // A width or height of zero or less paints nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, c);
}

void Image::FrameRect(int x, int y, int w, int h, Rgb c)
{
    HLine(x, x + w - 1, y, c);
    HLine(x, x + w - 1, y + h - 1, c);
    VLine(x, y, y + h - 1, c);
    VLine(x + w - 1, y, y + h - 1, c);
}

void Image::HLine(int x0, int x1, int y, Rgb c)
{
    // Both ends are painted and may come in either order, so callers can pass a start and an end
    // without sorting them.
    if (x0 > x1)
        std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x)
        Set(x, y, c);
}

void Image::VLine(int x, int y0, int y1, Rgb c)
{
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        Set(x, y, c);
}

// Bresenham's algorithm: `err` tracks in whole numbers how far the pixels stray from the true
// line, with dy kept negative so one sum serves both axes. From (0,0) to (3,1), dx = 3, dy = -1
// and err starts at 2; the pixels are (0,0), (1,0), (2,1), (3,1).
void Image::Line(int x0, int y0, int x1, int y1, Rgb c)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        // Tested after painting, so the end point is included and a line of no length still gives
        // one pixel.
        if (x0 == x1 && y0 == y1)
            break;
        // Taken once, because the first step below changes err and the second must still judge the
        // old value. When both steps apply, the line moves diagonally.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::Ellipse(int x, int y, int w, int h, Rgb fill, Rgb outline)
{
    // A pixel belongs to the ellipse when its centre lies inside; the outline is
    // every inside pixel with a 4-neighbour outside, which gives a closed line
    // one pixel thick.
    auto inside = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= w || j >= h)
            return false;
        // In a 4 x 4 box the corner centre gives 0.75² + 0.75² = 1.125, outside, while its
        // neighbour gives 0.25² + 0.75² = 0.625, inside; only the four corners are lost.
        double ax = w / 2.0, ay = h / 2.0;
        double dx = (i + 0.5 - ax) / ax, dy = (j + 0.5 - ay) / ay;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!inside(i, j))
                continue;
            bool edge = !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
            Set(x + i, y + j, edge ? outline : fill);
        }
}

// A '.' keeps what was painted before, so pictures can be laid over each other. Rows may differ in
// length.
void Image::Grid(int x, int y, const std::vector<std::string>& rows)
{
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i) {
            Rgb c;
            if (GridColour(rows[j][i], c))
                Set(x + static_cast<int>(i), y + static_cast<int>(j), c);
        }
}

// Copies every pixel, background included: no colour counts as transparent here.
void Image::Blit(const Image& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Set(x + i, y + j, src.At(i, j));
}

Image Image::Scaled(int factor) const
{
    Image out(width_ * factor, height_ * factor);
    // Integer division repeats each source pixel: with factor 3, columns 0 to 2 read source column
    // 0 and columns 3 to 5 read column 1.
    for (int j = 0; j < out.Height(); ++j)
        for (int i = 0; i < out.Width(); ++i)
            out.Set(i, j, At(i / factor, j / factor));
    return out;
}

// --- Writers ----------------------------------------------------------------

namespace {

using tools::Put16;
using tools::Put32;

// The index is the position in kVga, the order in which PutVgaPalette writes the colours; the two
// must stay in step. Only an exact match counts.
int VgaIndex(Rgb c)
{
    for (int i = 0; i < 16; ++i)
        if (kVga[i] == c)
            return i;
    char msg[80];
    std::snprintf(msg, sizeof msg, "colour %d,%d,%d is not in the VGA palette", c.r, c.g, c.b);
    throw std::runtime_error(msg);
}

// BITMAPINFOHEADER: 40 bytes; `height` is stored as given (icons double it).
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits, std::uint32_t imageSize,
                   std::uint32_t coloursUsed)
{
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, which is why the row loops
    // run upwards from the last row.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, 0); // BI_RGB, uncompressed
    Put32(out, imageSize);
    Put32(out, 3780); // 96 dots per inch, in pixels per metre
    Put32(out, 3780);
    Put32(out, coloursUsed);
    Put32(out, 0);
}

void PutVgaPalette(std::vector<std::uint8_t>& out)
{
    for (const Rgb& c : kVga) {
        // Palette entries are stored blue, green, red and a zero byte.
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
}

// Rows of 4-bit indices, bottom row first, each padded to 4 bytes.
void PutRows4(std::vector<std::uint8_t>& out, const Image& img, Rgb transparent, bool useTransparent)
{
    // For 18 pixels: 72 bits, rounded up to three 32-bit units, gives 12 bytes, of which 9 carry
    // pixels.
    int stride = ((img.Width() * 4 + 31) / 32) * 4;
    for (int y = img.Height() - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<size_t>(stride), 0);
        for (int x = 0; x < img.Width(); ++x) {
            Rgb c = img.At(x, y);
            // The transparent colour must be caught before the lookup, since kIconTransparent is
            // no palette colour and VgaIndex would throw.
            int index = (useTransparent && c == transparent) ? 0 : VgaIndex(c);
            // The left pixel of a pair takes the high half of the byte: indices 9 and 12 become
            // 0x9C. The OR relies on the row starting out as zeros.
            row[static_cast<size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

void PutFileHeader(std::vector<std::uint8_t>& out, std::uint32_t fileSize, std::uint32_t dataOffset)
{
    out.push_back('B');
    out.push_back('M');
    Put32(out, fileSize);
    Put32(out, 0);
    Put32(out, dataOffset);
}

} // namespace

std::vector<std::uint8_t> EncodeBmp24(const Image& img)
{
    // Five pixels take 15 bytes, so the stride is 16 and the loop below adds one zero byte per
    // row.
    int stride = ((img.Width() * 3 + 3) / 4) * 4;
    auto imageSize = static_cast<std::uint32_t>(stride * img.Height());
    std::vector<std::uint8_t> out;
    PutFileHeader(out, 14 + 40 + imageSize, 14 + 40);
    PutInfoHeader(out, img.Width(), img.Height(), 24, imageSize, 0);
    for (int y = img.Height() - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < img.Width(); ++x) {
            Rgb c = img.At(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        while (out.size() - start < static_cast<size_t>(stride))
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp16(const Image& img)
{
    int stride = ((img.Width() * 2 + 3) / 4) * 4;
    auto imageSize = static_cast<std::uint32_t>(stride * img.Height());
    std::vector<std::uint8_t> out;
    PutFileHeader(out, 14 + 40 + imageSize, 14 + 40);
    PutInfoHeader(out, img.Width(), img.Height(), 16, imageSize, 0);
    for (int y = img.Height() - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < img.Width(); ++x) {
            Rgb c = img.At(x, y);
            // Uncompressed 16-bit bitmaps hold five bits a channel with the top bit unused.
            // 255,128,0 becomes 31, 16, 0 and is stored as 0x7E00.
            Put16(out, static_cast<unsigned>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)));
        }
        while (out.size() - start < static_cast<size_t>(stride))
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp4(const Image& img)
{
    int stride = ((img.Width() * 4 + 31) / 32) * 4;
    auto imageSize = static_cast<std::uint32_t>(stride * img.Height());
    // The palette sits between the headers and the pixels, so these start at byte 118.
    std::uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<std::uint8_t> out;
    PutFileHeader(out, offset + imageSize, offset);
    PutInfoHeader(out, img.Width(), img.Height(), 4, imageSize, 16);
    PutVgaPalette(out);
    // The colour passed here has no effect while the flag is false.
    PutRows4(out, img, kWhite, false);
    return out;
}

std::vector<std::uint8_t> EncodeIcon4(const Image& img, Rgb transparent)
{
    // The sizes and directory fields below are fixed for this one format.
    if (img.Width() != 32 || img.Height() != 32)
        throw std::runtime_error("the icon must be 32 x 32");
    constexpr std::uint32_t xorSize = 32 * 32 / 2;
    constexpr std::uint32_t andSize = 32 * 4; // 32 bits a row, already a multiple of 4 bytes
    // 40 + 64 + 512 + 128 = 744 bytes; the directory entry needs this figure before the image is
    // written.
    constexpr std::uint32_t dibSize = 40 + 16 * 4 + xorSize + andSize;

    std::vector<std::uint8_t> out;
    // ICONDIR: reserved, type 1 (icon), one image.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    // ICONDIRENTRY: width, height, colour count, reserved, planes, bit count,
    // size of the image data, its offset from the start of the file.
    out.push_back(32);
    out.push_back(32);
    out.push_back(16);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, dibSize);
    Put32(out, 6 + 16);

    // The image: a DIB header whose height counts the XOR and the AND bitmaps.
    PutInfoHeader(out, 32, 64, 4, xorSize + andSize, 16);
    PutVgaPalette(out);
    PutRows4(out, img, transparent, true);
    // The AND mask: a set bit lets the screen show through. Its rows run bottom first like those
    // of the colour bitmap, or the two would not line up.
    for (int y = 31; y >= 0; --y) {
        std::uint32_t bits = 0;
        for (int x = 0; x < 32; ++x)
            if (img.At(x, y) == transparent)
                bits |= 0x80000000u >> x;
        // The leftmost pixel belongs in the top bit of the first byte, so the high byte goes
        // first; Put32 would reverse the four.
        out.push_back(static_cast<std::uint8_t>(bits >> 24));
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
        out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

namespace {

// PNG stores its numbers with the high byte first, unlike the bitmap formats above.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, while the CRC also covers the type.
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, because the inserts may move the vector's storage.
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutBig32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Image& img, Rgb transparent)
{
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(img.Width()));
    PutBig32(header, static_cast<std::uint32_t>(img.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits a channel, RGBA, deflate, no filter set, not interlaced

    // Every row starts with filter type 0 (none): pixel art compresses well
    // without prediction, and the bytes stay easy to check.
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<size_t>(img.Height()) * (1 + 4 * static_cast<size_t>(img.Width())));
    for (int y = 0; y < img.Height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < img.Width(); ++x) {
            Rgb c = img.At(x, y);
            // Transparent pixels become four zeros, so the marker colour does not reach the file;
            // all others are fully opaque.
            bool clear = c == transparent;
            raw.insert(raw.end(), {clear ? std::uint8_t{0} : c.r, clear ? std::uint8_t{0} : c.g,
                                   clear ? std::uint8_t{0} : c.b, clear ? std::uint8_t{0} : std::uint8_t{255}});
        }
    }
    // compress2 takes this as the room available and replaces it with the size used, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& img, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
    // to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(img.Width());
    cinfo.image_height = static_cast<JDIMENSION>(img.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and must precede the quality and sampling settings,
    // which it would otherwise overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution chroma: the strips are only a few pixels thick, and
    // halving the colour planes would smear the moulding's edges.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);

    std::vector<JSAMPLE> row(static_cast<size_t>(img.Width() * 3));
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < img.Width(); ++x) {
            Rgb c = img.At(x, y);
            row[static_cast<size_t>(x * 3)] = c.r;
            row[static_cast<size_t>(x * 3 + 1)] = c.g;
            row[static_cast<size_t>(x * 3 + 2)] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied only after finishing, which flushes the last bytes and sets the final buffer and
    // size.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the output buffer.
    std::free(buffer);
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Replaces an existing file's contents; a missing directory is not created and ends in the
    // exception below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace artgen
