#pragma once
// Text for the canvas. A TFont's family name maps to an installed face (the
// matching is in FontMatch.h) which the platform rasterises one glyph at a time
// (GlyphSource.h: FreeType on Linux, GDI on Windows). The glyphs are cached per
// face, size, style and code point, so drawing text after the first use of a
// glyph costs a blit, not a call to the rasteriser; the cache, the measuring
// and the drawing here are the same on both platforms.
//
// Used through TCanvas; ResolveFont is also for tests and diagnostics.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vcl/Font.h"
#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/PixelBuffer.h"
#include "platform/vcl/ResolvedFont.h"
#include "platform/vcl/Types.h"

TResolvedFont ResolveFont(const TFont& font);

// Metrics of the font as TextOut uses them.
TFontMetrics FontMetrics(const TFont& font);

// Width (sum of the glyphs' advances, plus the one-pixel overhang of a bitmap
// face made bold) and height (the cell) of a line of UTF-8 text. Bytes that are not valid UTF-8 are read as Windows-1252 characters.
TSize MeasureText(const TFont& font, std::string_view text);

// Draws one line of text with the top-left corner of its cell at (x, y) in buffer
// coordinates, in colour rgb, touching nothing outside clip (also in buffer
// coordinates; the caller keeps it inside the buffer). Antialiased glyphs are
// blended onto what the buffer holds. Underline and strike-out are drawn here.
void DrawText(TPixelBuffer& target, const TRect& clip, int x, int y, const TFont& font, std::string_view text,
              std::uint32_t rgb);
