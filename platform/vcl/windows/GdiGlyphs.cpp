// The glyphs of a face as GDI rasterises them: the Windows half of the font
// engine. The faces are the ones windows/FontMatch.cpp finds; a raster strike
// is made at its own weight and slant, which the engine makes bold or italic
// as on Linux, and an outline face at the asked ones, which GDI renders.
#include "platform/vcl/GlyphSource.h"

#include <cstdio>

#include "platform/vcl/FontMatch.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

namespace {

constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;

class GdiFace final : public TGlyphSource {
public:
    explicit GdiFace(void* font) : m_Font(font) {}
    ~GdiFace() override { Bridge::FreeGdiFont(m_Font); }

    TGlyphImage Render(char32_t cp) const override
    {
        // The wide calls take one UTF-16 unit: beyond it, the replacement character.
        const char16_t ch = cp > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(cp);
        Bridge::GlyphBitmap bitmap;
        TGlyphImage g;
        if (!Bridge::GdiGlyph(m_Font, ch, bitmap))
            return g;
        g.Left = bitmap.Left;
        g.Top = bitmap.Top;
        g.Width = bitmap.Width;
        g.Rows = bitmap.Rows;
        g.Advance = bitmap.Advance;
        g.Coverage = std::move(bitmap.Coverage);
        return g;
    }

private:
    void* m_Font;
};

// Opens a choice; an outline face in the style asked.
std::unique_ptr<GdiFace> Open(const TFaceChoice& choice, TFontStyles style)
{
    const bool bold = !choice.Strike && (style & fsBold) != 0;
    const bool italic = !choice.Strike && (style & fsItalic) != 0;
    // A strike by its cell height, so that GDI takes exactly it.
    void* font = Bridge::MakeGdiFont(Utf8ToUtf16(choice.File), choice.Strike ? choice.Cell : choice.Height,
                                     bold ? kBoldWeight : kNormalWeight, italic);
    if (!font)
        return nullptr;
    auto f = std::make_unique<GdiFace>(font);
    Bridge::FontFacts facts;
    if (!Bridge::GdiFontFacts(font, facts) || facts.Height <= 0)
        return nullptr;
    if (choice.Strike && (!facts.Raster || facts.Height != choice.Cell))
        return nullptr;
    f->Info.File = Utf16ToUtf8(Bridge::GdiFontFace(font));
    f->Info.Family = f->Info.File;
    f->Info.PixelSize = facts.Height - facts.InternalLeading;
    f->Info.CellHeight = facts.Height;
    f->Info.Bitmap = facts.Raster;
    f->Metrics.Ascent = facts.Ascent;
    f->Metrics.Descent = facts.Height - facts.Ascent;
    f->Metrics.Height = facts.Height;
    f->Metrics.InternalLeading = facts.InternalLeading;
    f->Metrics.AveCharWidth = facts.AveCharWidth;
    if (choice.Strike) {
        f->Info.SyntheticBold = choice.SyntheticBold;
        f->Info.SyntheticItalic = choice.SyntheticItalic;
        f->Metrics.AveCharWidth += choice.SyntheticBold ? 1 : 0;
        SetStrikeLines(*f, f->Info.PixelSize);
    } else if (facts.UnderlineSize > 0) {
        SetOutlineLines(*f, -facts.UnderlinePosition, facts.UnderlineSize, facts.StrikeoutPosition,
                        facts.StrikeoutSize);
    } else {
        SetStrikeLines(*f, f->Info.PixelSize);
    }
    return f;
}

} // namespace

std::unique_ptr<TGlyphSource> OpenGlyphSource(const TFaceChoice& choice, TFontStyles style)
{
    return Open(choice, style);
}

void SayNoUsableFont() { std::fputs("no usable font: the system made none, and text is drawn as boxes\n", stderr); }
