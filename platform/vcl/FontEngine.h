#pragma once
// Text for the canvas. A TFont's family name maps to an installed font through
// fontconfig (the mapping is in FontMatch.cpp); FreeType renders its glyphs,
// which are cached per face, size, style and code point, so drawing text after
// the first use of a glyph costs a blit, not a FreeType call.
//
// Used through TCanvas; ResolveFont is also for tests and diagnostics.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vcl/Font.h"
#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/PixelBuffer.h"
#include "platform/vcl/Types.h"

// The face and size a TFont resolved to.
struct TResolvedFont {
    std::string File;          // empty when no font at all was found (text is drawn as boxes)
    int FaceIndex = 0;         // face within the file
    std::string Family;        // the face's own family name
    int PixelSize = 0;         // em height in pixels (the character height)
    int CellHeight = 0;        // ascent + descent
    bool Bitmap = false;       // a bitmap face, drawn 1-bit
    bool SyntheticBold = false;    // bold asked for, and the face has none
    bool SyntheticItalic = false;  // italic asked for, and the face has none
};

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
