// JPEG through the Windows Imaging Component: the Windows answer (the Linux one,
// ../JpegDecoder.cpp, is libjpeg). WIC is reached through its bridge in
// platform/win32, as the class library never includes the Windows headers.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/vcl/PictureDecoders.h"
#include "platform/win32/windows/ImagingBridge.h"

namespace PictureDecoders {

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Picture& out)
{
    // A file cut short is refused before WIC sees it, as the Linux answer
    // refuses it: what a decoder makes of the missing rows is its own.
    if (!JpegComplete(data, size))
        return false;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    if (!Bridge::DecodeJpegFrame(data, size, kMaxDimension, kMaxPixels, width, height, pixels) ||
        !SizeAcceptable(width, height) || pixels.size() != static_cast<std::size_t>(width) * height)
        return false;
    // 0xAARRGGBB to our 0x00RRGGBB; a JPEG is opaque.
    for (std::uint32_t& p : pixels)
        p &= 0x00FFFFFFu;
    out.Width = static_cast<int>(width);
    out.Height = static_cast<int>(height);
    out.Pixels = std::move(pixels);
    return true;
}

} // namespace PictureDecoders
