#pragma once
// Which installed face stands for a TFont: the Windows family names of the
// forms mapped to installed fonts through fontconfig, and the strikes of the
// bitmap MS Sans Serif taken as a raster font mapper takes them. The font
// engine opens and renders what this offers.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <string>

#include "platform/vcl/Font.h"

// Heights beyond this many pixels are taken as this many; it bounds the
// memory of one glyph.
inline constexpr int kMaxFontPixels = 512;

// A face that can stand for a font, found but not yet opened.
struct TFaceChoice {
    std::string File;              // empty for no font at all: text is drawn as boxes
    int Index = 0;                 // face within the file
    int Height = 0;                // the font's height, 0 read as the default and bounded
    bool Strike = false;           // a Windows bitmap strike, of the sizes below
    int Em = 0;                    // a strike's em height (pixel height less internal leading)
    int Cell = 0;                  // a strike's cell height
    bool SyntheticBold = false;    // bold asked for, and the face has none
    bool SyntheticItalic = false;  // italic asked for, and the face has none
};

// Offers the faces that can stand for font to open, best first, until open
// takes one by returning true. The last offer has no file: the boxes, which
// open must take. The bitmap strikes' sizes are in their Windows font
// headers, read once with the caller's FreeType library (none: no strikes).
void MatchFont(const TFont& font, FT_Library library, const std::function<bool(const TFaceChoice&)>& open);
