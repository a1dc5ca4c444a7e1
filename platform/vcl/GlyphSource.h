#pragma once
// The platform's half of text: a face opened at one size, with its metrics,
// that rasterises one glyph at a time into a coverage bitmap. FreeType does it
// on Linux (FreeTypeGlyphs.cpp), GDI on Windows (windows/GdiGlyphs.cpp); the
// font engine caches the glyphs and draws them the same way on both.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Font.h"
#include "platform/vcl/FontMatch.h"
#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/ResolvedFont.h"

// One glyph as the face gives it, before the engine trims it. A bitmap face's
// coverage is 0 or 255 and its glyphs are the face's own weight and slant: the
// engine makes them bold or italic, the same way on every platform.
struct TGlyphImage {
    int Left = 0;     // from the pen position to the bitmap's left edge
    int Top = 0;      // from the baseline up to the bitmap's top row
    int Width = 0;
    int Rows = 0;
    int Advance = 0;
    std::vector<std::uint8_t> Coverage;  // Rows x Width, top row first, 0 to 255
};

// What a face is, as the font engine keeps it for each face it has sized.
struct TFaceFacts {
    TResolvedFont Info;
    TFontMetrics Metrics;
    int UnderlineOffset = 1;  // top row of the underline, below the baseline
    int UnderlineThickness = 1;
    int StrikeOffset = 3;  // top row of the strike-out line, above the baseline
    int StrikeThickness = 1;
};

class TGlyphSource : public TFaceFacts {
public:
    TGlyphSource() = default;
    TGlyphSource(const TGlyphSource&) = delete;
    TGlyphSource& operator=(const TGlyphSource&) = delete;
    virtual ~TGlyphSource() = default;

    // The glyph of a code point; the face's default glyph for one it lacks.
    virtual TGlyphImage Render(char32_t cp) const = 0;
};

// Opens a face that matching (FontMatch.h) offered, at its height and, where
// the platform makes them, in the style asked; null when the platform cannot.
std::unique_ptr<TGlyphSource> OpenGlyphSource(const TFaceChoice& choice, TFontStyles style);

// Says on standard error, in one line, that no face opened at all and what
// the platform lacks; the engine says it once.
void SayNoUsableFont();

// The underline and strike-out of a bitmap strike of that em height, from its
// metrics.
void SetStrikeLines(TGlyphSource& face, int em);

// The underline and strike-out of an outline face, from its own measures in
// pixels: the underline's centre below the baseline and its thickness, the
// strike-out's top above the baseline and its thickness (0: the face has none,
// and it follows the underline).
void SetOutlineLines(TGlyphSource& face, double underlineCentre, double underlineThickness, double strikePosition,
                     double strikeThickness);
