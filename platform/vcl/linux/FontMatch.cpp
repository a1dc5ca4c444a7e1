#include "platform/vcl/FontMatch.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/vcl/SysUtils.h"

// Family mapping. The forms name Windows fonts; each maps to an installed font:
//   "MS Sans Serif"  the bitmap MS Sans Serif of the Wine fonts (Debian's
//                    fonts-wine, a folder fontconfig does not index by itself)
//                    when it has a strike of the asked size, else Liberation Sans
//   "Arial"          Liberation Sans
//   "Arial Narrow"   Liberation Sans Narrow
//   "Courier New"    Liberation Mono
//   "Comic Sans MS"  Comic Neue
// Any other name, or a mapped font that is not installed, falls back to
// Liberation Sans, then to fontconfig's best match for "sans-serif". With no
// font at all, text is drawn as boxes, so a missing font never hides text.
//
// Sizes follow GDI: a negative Height is the em height in pixels, a positive one
// the cell height (ascent + descent, internal leading included). MS Sans Serif
// takes its strikes as a raster font mapper does: the largest strike whose em
// height (pixel height less internal leading), or cell height for a positive
// Height, is not above the asked one; Liberation Sans only when every strike is
// larger than that.

namespace {

constexpr const char* kWineFontDir = "/usr/share/wine/fonts";

struct FamilyAlias {
    const char* Windows;
    const char* Installed;
};

constexpr FamilyAlias kFamilies[] = {
    {"arial", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"courier new", "Liberation Mono"},
    {"comic sans ms", "Comic Neue"},
};

constexpr const char* kFallbackFamily = "Liberation Sans";

// The fontconfig configuration and the strikes found, kept for the program's life.
class Matcher {
public:
    static Matcher& Get()
    {
        // Never destroyed, as the font engine that asks it.
        static Matcher* matcher = new Matcher;
        return *matcher;
    }

    // The MS Sans Serif strikes for 96 dots per inch, smallest em first; the
    // folder is read once, its headers with a FreeType library of its own.
    const std::vector<TFontStrike>& WineStrikes();
    // Fills choice with the outline face fontconfig gives for family (for
    // any family when anyFamily); false when it gives none that fits.
    bool Outline(const char* family, bool anyFamily, bool bold, bool italic, TFaceChoice& choice);

private:
    Matcher()
    {
        m_Config = FcInitLoadConfigAndFonts();
        // Faces already found stay usable; only new lookups need the config. It
        // goes at exit because fontconfig keeps parts of it where leak checkers
        // cannot follow (encoded offsets) and would report them.
        std::atexit([] {
            Matcher& m = Get();
            if (m.m_Config)
                FcConfigDestroy(m.m_Config);
            m.m_Config = nullptr;
        });
    }

    FcConfig* m_Config = nullptr;
    bool m_WineScanned = false;
    std::vector<TFontStrike> m_Strikes;
};

const std::vector<TFontStrike>& Matcher::WineStrikes()
{
    if (m_WineScanned || !m_Config)
        return m_Strikes;
    m_WineScanned = true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return m_Strikes;
    const auto done = [&] { FT_Done_FreeType(library); };
    // A configuration of its own: the system's rejects bitmap fonts (Debian's
    // 70-no-bitmaps), and the Wine folder holds nothing but fonts for Windows
    // names, which must not answer the outline lookups.
    FcConfig* wine = FcConfigCreate();
    if (!wine) {
        done();
        return m_Strikes;
    }
    FcConfigParseAndLoadFromMemory(
        wine, reinterpret_cast<const FcChar8*>("<fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>"),
        FcFalse);
    FcConfigAppFontAddDir(wine, reinterpret_cast<const FcChar8*>(kWineFontDir));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("MS Sans Serif"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(wine, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) {
        FcConfigDestroy(wine);
        done();
        return m_Strikes;
    }
    for (int n = 0; n < set->nfont; ++n) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[n], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(set->fonts[n], FC_INDEX, 0, &index);
        FT_Face face = nullptr;
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
            continue;
        // The Western (Windows-1252) strikes made for 96 dots per inch.
        FT_WinFNT_HeaderRec header;
        if (FT_Get_WinFNT_Header(face, &header) == 0 && header.charset == FT_WinFNT_ID_CP1252 &&
            header.vertical_resolution == 96 && header.pixel_height > header.internal_leading)
            m_Strikes.push_back({reinterpret_cast<const char*>(file), index,
                                 header.pixel_height - header.internal_leading, header.pixel_height,
                                 header.weight >= 600, header.italic != 0});
        FT_Done_Face(face);
    }
    FcFontSetDestroy(set);
    FcConfigDestroy(wine);
    done();
    std::sort(m_Strikes.begin(), m_Strikes.end(),
              [](const TFontStrike& a, const TFontStrike& b) { return a.Em != b.Em ? a.Em < b.Em : a.File < b.File; });
    return m_Strikes;
}

bool Matcher::Outline(const char* family, bool anyFamily, bool bold, bool italic, TFaceChoice& choice)
{
    if (!m_Config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(m_Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_Config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;

    bool familyOk = anyFamily;
    FcChar8* value = nullptr;
    for (int n = 0; !familyOk && FcPatternGetString(match, FC_FAMILY, n, &value) == FcResultMatch; ++n)
        familyOk = SameText(reinterpret_cast<const char*>(value), family);
    FcBool scalable = FcFalse;
    FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    const bool fileOk = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    const std::string path = fileOk ? reinterpret_cast<const char*>(file) : "";
    FcPatternDestroy(match);
    if (!familyOk || !scalable || path.empty())
        return false;

    choice.File = path;
    choice.Index = index;
    choice.SyntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    choice.SyntheticItalic = italic && slant == FC_SLANT_ROMAN;
    return true;
}

} // namespace

void MatchFont(const TFont& font, const std::function<bool(const TFaceChoice&)>& open)
{
    const TFaceChoice asked = AskedFace(font);
    const bool bold = (font.Style() & fsBold) != 0;
    const bool italic = (font.Style() & fsItalic) != 0;
    const std::string name = LowerCaseAscii(Trim(font.Name()));
    Matcher& matcher = Matcher::Get();

    const char* family = kFallbackFamily;
    if (name == "ms sans serif") {
        if (OfferStrikes(matcher.WineStrikes(), asked, font.Style(), open))
            return;
    } else {
        for (const FamilyAlias& alias : kFamilies)
            if (name == alias.Windows)
                family = alias.Installed;
    }
    const auto outline = [&](const char* wanted, bool anyFamily) {
        TFaceChoice choice = asked;
        return matcher.Outline(wanted, anyFamily, bold, italic, choice) && open(choice);
    };
    if (outline(family, false))
        return;
    if (std::string_view(family) != kFallbackFamily && outline(kFallbackFamily, false))
        return;
    if (outline("sans-serif", true))
        return;
    open(asked);
}
