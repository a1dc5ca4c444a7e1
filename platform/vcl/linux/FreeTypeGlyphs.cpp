// The glyphs of a face as FreeType renders them: the Linux half of the font
// engine. The faces are the ones FontMatch.cpp finds through fontconfig.
#include "platform/vcl/GlyphSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/vcl/FontMatch.h"
#include "platform/win32/CodePage.h"

namespace {

// The library, for the program's life: canvases in static objects may still
// draw at exit.
FT_Library Library()
{
    // The initialiser runs once, on the first call. A failed start is remembered as null and not
    // tried again, so both openers test for null before FT_New_Face.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// Owns one FreeType face, already set to a size by OpenStrike or OpenOutline. FreeType keeps one
// glyph slot per face and each load overwrites it, so Render copies the pixels out before it
// returns.
class FreeTypeFace final : public TGlyphSource {
public:
    // The openers rely on this as well: when a check fails after the file is open, dropping their
    // unique_ptr closes the face.
    ~FreeTypeFace() override
    {
        if (Face)
            FT_Done_Face(Face);
    }
    TGlyphImage Render(char32_t cp) const override;

    FT_Face Face = nullptr;
    bool Fnt = false;  // a Windows bitmap font, indexed by Windows-1252 code
};

// Loads the glyph, turns an outline into a bitmap, then converts either kind to one coverage byte
// per pixel. Synthetic bold and italic are applied to outlines only; a strike's pixels come out as
// drawn.
TGlyphImage FreeTypeFace::Render(char32_t cp) const
{
    TGlyphImage g;
    // A bitmap font's glyph index 0 is its default character, which stands for
    // the codes it lacks; an outline font's is its ".notdef" box.
    const FT_UInt index = FT_Get_Char_Index(Face, Fnt ? static_cast<FT_ULong>(UnicodeToAnsi(cp)) : cp);
    // Bitmaps embedded in an outline font are passed over, since the shear and the emboldening
    // below need an outline.
    const FT_Int32 flags = Fnt ? FT_LOAD_DEFAULT : (FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    // A glyph that cannot be loaded gives way to glyph 0; if that fails too, the image stays as
    // constructed.
    if (FT_Load_Glyph(Face, index, flags) != 0 && FT_Load_Glyph(Face, 0, flags) != 0)
        return g;
    FT_GlyphSlot slot = Face->glyph;
    FT_Pos advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (Info.SyntheticItalic) {
            // 0x366A / 0x10000 is about 0.213: a point 10 pixels above the baseline moves some 2.1
            // pixels right, and one on the baseline stays.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (Info.SyntheticBold) {
            // One twenty-fourth of the em in 26.6 units (64 to a pixel), but at least 32, half a
            // pixel. At 48 pixels per em that is 3072 / 24 = 128, two pixels; the minimum takes
            // over below 12.
            const FT_Pos strength = std::max<FT_Pos>(32, FT_MulFix(Face->units_per_EM, Face->size->metrics.y_scale) / 24);
            FT_Outline_Embolden(&slot->outline, strength);
            advance += strength;
        }
        // Rendering fills the slot's bitmap, left and top, so it has to follow the outline changes
        // and precede the reads below.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return g;
    }
    const FT_Bitmap& bm = slot->bitmap;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    // Rounds 26.6 units to the nearest pixel: 620 gives 652 >> 6 = 10.
    g.Advance = static_cast<int>((advance + 32) >> 6);
    g.Width = static_cast<int>(bm.width);
    g.Rows = static_cast<int>(bm.rows);
    g.Coverage.assign(static_cast<size_t>(g.Width) * static_cast<size_t>(g.Rows), 0);
    for (int y = 0; y < g.Rows; ++y) {
        // The pitch is the distance between rows in bytes, which padding or packed bits make
        // different from the width.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::uint8_t* dst = g.Coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.Width);
        for (int x = 0; x < g.Width; ++x) {
            // Eight pixels to a byte, the leftmost in the highest bit: x = 10 tests 0x20 in byte
            // 1.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[x] = bm.num_grays == 256 ? src[x]
                                             : static_cast<std::uint8_t>(src[x] * 255 / std::max(1, bm.num_grays - 1));
        }
    }
    return g;
}

std::unique_ptr<FreeTypeFace> OpenStrike(const TFaceChoice& strike)
{
    auto f = std::make_unique<FreeTypeFace>();
    if (!Library() || FT_New_Face(Library(), strike.File.c_str(), strike.Index, &f->Face) != 0) {
        f->Face = nullptr;
        return nullptr;
    }
    FT_WinFNT_HeaderRec h;
    // The header call fails for anything but a Windows FNT face. The charmap is chosen by hand
    // because FreeType selects only a Unicode one by itself, and the count is checked before
    // charmaps[0] is read.
    if (f->Face->num_fixed_sizes < 1 || f->Face->num_charmaps < 1 || FT_Get_WinFNT_Header(f->Face, &h) != 0 ||
        FT_Select_Size(f->Face, 0) != 0 || FT_Set_Charmap(f->Face, f->Face->charmaps[0]) != 0)
        return nullptr;
    f->Fnt = true;
    f->Info.File = strike.File;
    f->Info.FaceIndex = strike.Index;
    f->Info.Family = f->Face->family_name ? f->Face->family_name : "";
    f->Info.PixelSize = strike.Em;
    f->Info.CellHeight = strike.Cell;
    f->Info.Bitmap = true;
    f->Info.SyntheticBold = strike.SyntheticBold;
    f->Info.SyntheticItalic = strike.SyntheticItalic;
    f->Metrics.Ascent = h.ascent;
    f->Metrics.Height = h.pixel_height;
    f->Metrics.Descent = h.pixel_height - h.ascent;
    f->Metrics.InternalLeading = h.internal_leading;
    f->Metrics.AveCharWidth = h.avg_width + (f->Info.SyntheticBold ? 1 : 0);
    SetStrikeLines(*f, strike.Em);
    return f;
}

std::unique_ptr<FreeTypeFace> OpenOutline(const TFaceChoice& choice)
{
    const int height = choice.Height;
    auto f = std::make_unique<FreeTypeFace>();
    if (!Library() || FT_New_Face(Library(), choice.File.c_str(), choice.Index, &f->Face) != 0) {
        f->Face = nullptr;
        return nullptr;
    }
    FT_Face face = f->Face;
    // units_per_EM is a divisor below, so zero is refused here.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;

    // GDI's cell is the Windows ascent and descent of the OS/2 table.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF marks a table that is not there. Without usable Windows values the face's own
    // ascender and descender serve, the latter negated because FreeType counts it negative below
    // the baseline.
    const bool winMetrics = os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0;
    const double upem = face->units_per_EM;
    const double ascent = winMetrics ? os2->usWinAscent : face->ascender;
    const double descent = winMetrics ? os2->usWinDescent : -face->descender;
    // A negative height is the em itself, a positive one the whole cell. With 2048 units per em,
    // ascent 1854 and descent 434, height 16 gives 16 * 2048 / 2288, rounded to 14. Height 0 ends
    // as 1 through the clamp.
    int ppem = height < 0 ? -height : static_cast<int>(std::lround(height * upem / std::max(1.0, ascent + descent)));
    ppem = std::clamp(ppem, 1, kMaxFontPixels);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0)
        return nullptr;
    const double scale = ppem / upem;

    f->Info.File = choice.File;
    f->Info.FaceIndex = choice.Index;
    f->Info.Family = face->family_name ? face->family_name : "";
    f->Info.PixelSize = ppem;
    f->Info.SyntheticBold = choice.SyntheticBold;
    f->Info.SyntheticItalic = choice.SyntheticItalic;
    // Ascent and descent are rounded apart and then added, so Height is exactly their sum; in the
    // example above 13 + 3 = 16, with an internal leading of 2.
    f->Metrics.Ascent = static_cast<int>(std::lround(ascent * scale));
    f->Metrics.Descent = static_cast<int>(std::lround(descent * scale));
    f->Metrics.Height = f->Metrics.Ascent + f->Metrics.Descent;
    f->Metrics.InternalLeading = std::max(0, f->Metrics.Height - ppem);
    f->Metrics.AveCharWidth =
        os2 && os2->xAvgCharWidth > 0 ? static_cast<int>(std::lround(os2->xAvgCharWidth * scale)) : (ppem + 1) / 2;
    f->Info.CellHeight = f->Metrics.Height;
    const bool strike = os2 && os2->yStrikeoutSize > 0;
    // FreeType's underline position is negative below the baseline, hence the sign change. Zeros
    // stand for a strikeout the font does not give.
    SetOutlineLines(*f, -face->underline_position * scale, face->underline_thickness * scale,
                    strike ? os2->yStrikeoutPosition * scale : 0, strike ? os2->yStrikeoutSize * scale : 0);
    return f;
}

} // namespace

// The style is not needed here: the choice already carries the synthetic bold and italic flags.
std::unique_ptr<TGlyphSource> OpenGlyphSource(const TFaceChoice& choice, TFontStyles)
{
    if (choice.Strike)
        return OpenStrike(choice);
    return OpenOutline(choice);
}

void SayNoUsableFont()
{
    // program_invocation_short_name is a glibc global, which is what <cerrno> is included for.
    std::fprintf(stderr,
                 "%s: no usable font, text is drawn as boxes: Liberation Sans (package fonts-liberation) and "
                 "MS Sans Serif (package fonts-wine) are missing\n",
                 program_invocation_short_name);
}
