// Fuzzes the picture decoders: BMP, JPEG and icons on arbitrary bytes. Whatever
// the bytes, a load stays inside them, and a successful one yields a picture
// whose pixel count matches its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/vcl/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The decoders are chosen directly so each sees every input, not only the
    // ones with its signature.
    TBitmap bmp, jpeg, ico, any;
    std::vector<bool> mask;
    const bool loaded[] = {bmp.LoadFromBmp(data, size), jpeg.LoadFromJpeg(data, size),
                           ico.LoadFromIco(data, size, &mask), any.LoadFromMemory(data, size)};
    const TBitmap* pictures[] = {&bmp, &jpeg, &ico, &any};
    for (int i = 0; i < 4; ++i) {
        const TBitmap& b = *pictures[i];
        if (loaded[i] && (b.Empty() || b.Pixels().Pixels().size() != static_cast<std::size_t>(b.Width()) *
                                                                         static_cast<std::size_t>(b.Height())))
            std::abort();
    }
    if (loaded[2] && mask.size() != static_cast<std::size_t>(ico.Width()) * static_cast<std::size_t>(ico.Height()))
        std::abort();
    return 0;
}
