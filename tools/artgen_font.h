// Text in the 1990 bitmap font, drawn through FreeType from the .fon file.
#pragma once

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/artgen_image.h"

namespace artgen {

enum class Weight { Regular, Bold };

class BitmapFont {
public:
    // Opens the face of `path` whose nominal pixel size (em height) is
    // `pixelSize`; throws when the file has no such face.
    BitmapFont(const std::string& path, int pixelSize);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Height of a text line (the font's cell) and the baseline's offset in it.
    int LineHeight() const { return lineHeight_; }
    int Ascent() const { return ascent_; }
    // Advance width of the text. Bold is the regular glyph struck twice, one
    // pixel apart, so each character is one pixel wider.
    int TextWidth(const std::string& text, Weight weight) const;
    // Draws the text with the top of its cell at x, y.
    void Draw(Image& img, int x, int y, const std::string& text, Rgb colour, Weight weight) const;

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int lineHeight_ = 0;
    int ascent_ = 0;
};

} // namespace artgen
