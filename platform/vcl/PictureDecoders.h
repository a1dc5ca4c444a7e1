#pragma once
// The picture file decoders behind TBitmap's loaders, apart from the class
// library so that the fuzzer links them alone. BMP and icon images are decoded
// by our own code on both platforms; JPEG has one answer per platform (libjpeg on
// Linux, the Windows Imaging Component on Windows). Every decoder returns false
// on malformed input and then leaves its output as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace PictureDecoders {

// Decoded pixels, 0x00RRGGBB, top row first.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// Pictures larger than this are refused rather than allocated: a few bytes of
// run-length or JPEG data can otherwise claim gigabytes.
constexpr int kMaxDimension = 1 << 15;
constexpr long long kMaxPixels = 1LL << 24;
bool SizeAcceptable(long long width, long long height);

// A Windows bitmap file ("BM"): 1 to 32 bits, RLE4, RLE8 and bit fields.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Picture& out);

// An icon file: its 32 x 32 image (else the closest size, the most colours among
// equals). opaque, when given, receives one flag per pixel, top row first.
bool DecodeIco(const std::uint8_t* data, std::size_t size, Picture& out, std::vector<bool>* opaque);

// True when the bytes hold a whole JPEG stream: the segments from the start
// marker each fit, and an end-of-image marker follows the last scan. Both JPEG
// answers refuse a file that is not, so a file cut short fails on each platform
// alike (decoders would otherwise show its missing part as grey).
bool JpegComplete(const std::uint8_t* data, std::size_t size);

// A baseline or progressive JPEG, grey, colour or CMYK. The platform's answer.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Picture& out);

} // namespace PictureDecoders
