#pragma once
// Which face stands for a TFont, as each platform finds it: on Linux the
// Windows family names of the forms mapped to installed fonts through
// fontconfig (FontMatch.cpp), on Windows the families themselves as GDI has
// them (windows/FontMatch.cpp). On both, the strikes of the bitmap MS Sans
// Serif are taken as a raster font mapper takes them (FittingStrikes). The
// platform's glyph source opens what this offers.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Font.h"

// Heights beyond this many pixels are taken as this many; it bounds the
// memory of one glyph.
inline constexpr int kMaxFontPixels = 512;

// A face that can stand for a font, found but not yet opened. The face is
// named by File: on Linux the font file, on Windows the family name that GDI
// is asked for.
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
// open must take.
void MatchFont(const TFont& font, const std::function<bool(const TFaceChoice&)>& open);

// The choice for font before a face is found: its height, 0 read as the
// default and bounded.
inline TFaceChoice AskedFace(const TFont& font)
{
    TFaceChoice asked;
    asked.Height = font.Height() == 0 ? TFont().Height() : font.Height();
    asked.Height = std::clamp(asked.Height, -kMaxFontPixels, kMaxFontPixels);
    return asked;
}

// One strike of a Windows bitmap font.
struct TFontStrike {
    std::string File;  // its file (Linux) or family (Windows)
    int Index = 0;
    int Em = 0;
    int Cell = 0;
    bool Bold = false;    // the strike's own weight is bold
    bool Italic = false;  // the strike is italic
};

// The strikes that may stand for a font of that height, best first: the
// largest whose em height (for a negative height) or cell height (for a
// positive one) is not above the asked one. Empty when every strike is larger.
inline std::vector<const TFontStrike*> FittingStrikes(const std::vector<TFontStrike>& strikes, int height)
{
    const auto size = [&](const TFontStrike& s) { return height < 0 ? s.Em : s.Cell; };
    std::vector<const TFontStrike*> fitting;
    for (const TFontStrike& s : strikes)
        if (size(s) <= std::abs(height))
            fitting.push_back(&s);
    std::stable_sort(fitting.begin(), fitting.end(),
                     [&](const TFontStrike* a, const TFontStrike* b) { return size(*a) > size(*b); });
    return fitting;
}

// Offers the strikes that fit the asked height to open, largest first; a
// strike that fails to open gives way to the next smaller one. The bold or
// italic asked for that a strike lacks is to be made. True when open took one.
inline bool OfferStrikes(const std::vector<TFontStrike>& strikes, const TFaceChoice& asked, TFontStyles style,
                         const std::function<bool(const TFaceChoice&)>& open)
{
    for (const TFontStrike* s : FittingStrikes(strikes, asked.Height)) {
        TFaceChoice choice = asked;
        choice.File = s->File;
        choice.Index = s->Index;
        choice.Strike = true;
        choice.Em = s->Em;
        choice.Cell = s->Cell;
        choice.SyntheticBold = (style & fsBold) != 0 && !s->Bold;
        choice.SyntheticItalic = (style & fsItalic) != 0 && !s->Italic;
        if (open(choice))
            return true;
    }
    return false;
}
