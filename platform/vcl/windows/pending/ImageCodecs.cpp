// Not yet on Windows: pictures. Their decoders are being reworked so that JPEG
// decodes through the Windows Imaging Component there; until then every picture
// call stops with this error.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"

namespace {

[[noreturn]] void NotYetOnWindows() { throw Exception("Pictures are not yet decoded on Windows"); }

} // namespace

bool TBitmap::LoadFromBmp(const std::uint8_t*, std::size_t) { NotYetOnWindows(); }

bool TBitmap::LoadFromJpeg(const std::uint8_t*, std::size_t) { NotYetOnWindows(); }

bool TBitmap::LoadFromIco(const std::uint8_t*, std::size_t, std::vector<bool>*) { NotYetOnWindows(); }

bool TBitmap::LoadFromMemory(const std::uint8_t*, std::size_t) { NotYetOnWindows(); }
