// Picture files for TBitmap, through the decoders of PictureDecoders.h. A
// malformed file makes the load return false and leaves the bitmap as it was.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/PictureDecoders.h"

namespace {

// Replaces the pixels with a decoded picture. The source rows are packed Width apart, while the
// target rows are found through Row(y), so the copy goes row by row and assumes nothing about the
// target's layout.
void CopyInto(const PictureDecoders::Picture& picture, TPixelBuffer& pixels)
{
    pixels.Resize(picture.Width, picture.Height, 0);
    for (int y = 0; y < picture.Height; ++y) {
        const auto row = picture.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width;
        std::copy(row, row + picture.Width, pixels.Row(y));
    }
}

} // namespace

bool TBitmap::LoadFromBmp(const std::uint8_t* data, std::size_t size)
{
    PictureDecoders::Picture picture;
    // Decoding goes to a local picture, so a refused file returns before m_Pixels is touched.
    if (!PictureDecoders::DecodeBmp(data, size, picture))
        return false;
    CopyInto(picture, m_Pixels);
    SyncCanvas();
    return true;
}

bool TBitmap::LoadFromJpeg(const std::uint8_t* data, std::size_t size)
{
    PictureDecoders::Picture picture;
    if (!PictureDecoders::DecodeJpeg(data, size, picture))
        return false;
    CopyInto(picture, m_Pixels);
    SyncCanvas();
    return true;
}

bool TBitmap::LoadFromIco(const std::uint8_t* data, std::size_t size, std::vector<bool>* opaqueMask)
{
    PictureDecoders::Picture picture;
    if (!PictureDecoders::DecodeIco(data, size, picture, opaqueMask))
        return false;
    CopyInto(picture, m_Pixels);
    SyncCanvas();
    return true;
}

bool TBitmap::LoadFromMemory(const std::uint8_t* data, std::size_t size)
{
    // The header tests below read up to data[3], hence the minimum of four bytes.
    if (!data || size < 4)
        return false;
    if (data[0] == 'B' && data[1] == 'M')
        return LoadFromBmp(data, size);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return LoadFromJpeg(data, size);
    // An icon has no letters to go by: its header is a zero word, then the type 1 in little-endian
    // order. A cursor file, type 2, falls through to false.
    if (data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0)
        return LoadFromIco(data, size);
    return false;
}
