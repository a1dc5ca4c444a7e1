// Fuzzes the picture decoders: BMP, JPEG and icons on arbitrary bytes. Whatever
// the bytes, a decode stays inside them, and a successful one yields a picture
// whose pixel count matches its size, within the size limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/vcl/PictureDecoders.h"

namespace {

void Check(bool decoded, const PictureDecoders::Picture& p)
{
    if (decoded && (!PictureDecoders::SizeAcceptable(p.Width, p.Height) ||
                    p.Pixels.size() != static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each decoder sees every input, not only the ones with its signature.
    PictureDecoders::Picture bmp, jpeg, ico;
    std::vector<bool> mask;
    Check(PictureDecoders::DecodeBmp(data, size, bmp), bmp);
    const bool complete = PictureDecoders::JpegComplete(data, size);
    const bool decoded = PictureDecoders::DecodeJpeg(data, size, jpeg);
    if (decoded && !complete)
        std::abort();
    Check(decoded, jpeg);
    const bool icon = PictureDecoders::DecodeIco(data, size, ico, &mask);
    Check(icon, ico);
    if (icon && mask.size() != ico.Pixels.size())
        std::abort();
    return 0;
}
