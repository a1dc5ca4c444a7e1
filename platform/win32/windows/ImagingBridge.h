#pragma once
// The Windows Imaging Component behind a signature of standard types. Its
// header and ImagingBridge.cpp are, beside the system bridge, the one place
// that includes <windows.h>: WIC is COM, whose headers (objbase.h, wincodec.h)
// bring the COM interface macros and a thread's apartment with them, which the
// system bridge's plain calls keep out of.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Bridge {

// The first frame of a JPEG file in memory, decoded by WIC and converted to
// 32 bits a pixel, blue, green, red and alpha in memory order (as 0xAARRGGBB
// read as one little-endian value), top row first. False when WIC cannot
// decode the bytes, when they are another format than JPEG, or when the picture
// is wider or taller than maxSide or has more than maxPixels pixels (checked
// before the pixels are allocated). COM is set up for the call, on the calling
// thread, and taken down again.
bool DecodeJpegFrame(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, std::uint64_t maxPixels,
                     std::uint32_t& width, std::uint32_t& height, std::vector<std::uint32_t>& bgra);

} // namespace Bridge
