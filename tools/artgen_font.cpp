/*
 * Opens one fixed-size face of a Windows bitmap font through FreeType and paints its one-bit
 * glyphs into an Image. The constructor settles the face and its cell metrics, which measuring and
 * drawing then rely on. Both walk the text byte by byte with the same advance rule, so a caption
 * centred by its measured width lands where expected. Failures surface as exceptions.
 */
#include "tools/artgen_font.h"

#include <stdexcept>

#include FT_WINFONTS_H

namespace artgen {

BitmapFont::BitmapFont(const std::string& path, int pixelSize)
{
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("FreeType does not start");
    FT_Face probe = nullptr;
    // Index -1 asks FreeType only to recognise the file and report its face count; the probe is
    // closed before real faces are opened.
    if (FT_New_Face(library_, path.c_str(), -1, &probe) != 0)
        throw std::runtime_error("cannot open the font " + path);
    FT_Long faces = probe->num_faces;
    FT_Done_Face(probe);

    // A .fon file holds one face per size. Its pixel size, the em height a
    // negative font height asks for, is the cell height less the internal
    // leading, as Windows counts it.
    for (FT_Long i = 0; i < faces && !face_; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), i, &face) != 0)
            continue;
        FT_WinFNT_HeaderRec header;
        if (face->num_fixed_sizes == 1 && FT_Get_WinFNT_Header(face, &header) == 0 &&
            header.pixel_height - header.internal_leading == pixelSize) {
            // Keeping the face ends the loop, so the first match wins and the destructor releases
            // it.
            face_ = face;
            FT_Select_Size(face_, 0);
            // Windows fonts carry a Windows-1252 table that FreeType also
            // offers as Unicode; the captions are plain ASCII either way.
            if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0 && face_->num_charmaps > 0)
                FT_Set_Charmap(face_, face_->charmaps[0]);
            lineHeight_ = header.pixel_height;
            ascent_ = header.ascent;
        } else {
            FT_Done_Face(face);
        }
    }
    if (!face_)
        throw std::runtime_error(path + " has no face of pixel size " + std::to_string(pixelSize));
}

BitmapFont::~BitmapFont()
{
    // The face goes first: closing the library also destroys its remaining faces.
    if (face_)
        FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

int BitmapFont::TextWidth(const std::string& text, Weight weight) const
{
    int width = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) != 0)
            throw std::runtime_error(std::string("the font has no glyph for '") + static_cast<char>(ch) + "'");
        // Advances are in 1/64 pixel: 448 gives 7, or 8 in bold.
        width += static_cast<int>(face_->glyph->advance.x / 64) + (weight == Weight::Bold ? 1 : 0);
    }
    return width;
}

void BitmapFont::Draw(Image& img, int x, int y, const std::string& text, Rgb colour, Weight weight) const
{
    int penX = x;
    // FreeType places glyphs from the baseline: with y 5 and ascent 11 it is row 16, and a
    // bitmap_top of 9 starts the glyph at row 7.
    int baseline = y + ascent_;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face_, ch, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
            throw std::runtime_error(std::string("the font has no glyph for '") + static_cast<char>(ch) + "'");
        FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_MONO)
            throw std::runtime_error("the font did not give a one-bit glyph");
        int strikes = weight == Weight::Bold ? 2 : 1;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const unsigned char* bits = bm.buffer + static_cast<long>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                // The leftmost pixel is the high bit: column 10 tests 0x20 in byte 1. Clear bits
                // leave the background untouched.
                if (!(bits[col / 8] & (0x80 >> (col % 8))))
                    continue;
                for (int s = 0; s < strikes; ++s)
                    img.Set(penX + g->bitmap_left + static_cast<int>(col) + s, baseline - g->bitmap_top + static_cast<int>(row),
                            colour);
            }
        }
        // Must match TextWidth, or centred captions would drift.
        penX += static_cast<int>(g->advance.x / 64) + (weight == Weight::Bold ? 1 : 0);
    }
}

} // namespace artgen
