// Not yet on Windows: text. The font engine is being split into the matching of
// family names and the rasterising of glyphs, whose Windows half draws them with
// GDI; until then every text call stops with this error.
#include "platform/vcl/FontEngine.h"

#include "platform/vcl/SysUtils.h"

namespace {

[[noreturn]] void NotYetOnWindows() { throw Exception("Text is not yet drawn on Windows"); }

} // namespace

TResolvedFont ResolveFont(const TFont&) { NotYetOnWindows(); }

TFontMetrics FontMetrics(const TFont&) { NotYetOnWindows(); }

TSize MeasureText(const TFont&, std::string_view) { NotYetOnWindows(); }

void DrawText(TPixelBuffer&, const TRect&, int, int, const TFont&, std::string_view, std::uint32_t)
{
    NotYetOnWindows();
}
