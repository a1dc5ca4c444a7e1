#include "platform/vcl/FontEngine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/vcl/FontMatch.h"
#include "platform/vcl/GlyphSource.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/CodePage.h"

namespace {

std::string Lower(std::string s) { return LowerCaseAscii(std::move(s)); }

// --- UTF-8 ---------------------------------------------------------------------

// The code point at text[i], advancing i. A byte that does not start a valid
// UTF-8 sequence stands for its Windows-1252 character.
char32_t NextCodePoint(std::string_view text, size_t& i)
{
    // Most text is ASCII: its bytes are their own code points.
    if (const auto c = static_cast<unsigned char>(text[i]); c < 0x80) {
        ++i;
        return c;
    }
    char32_t cp = 0;
    DecodeUtf8(text, i, cp);
    return cp;
}

// --- Glyphs and sized faces ----------------------------------------------------

// A glyph as the face gave it, trimmed, with what the blit needs to know.
struct Glyph : TGlyphImage {
    bool Binary = true;  // every coverage value is 0 or 255
    // For a one-bit glyph no wider than 64, bit x of a row's word is set where
    // the row is inked, so that a blit writes only those pixels; else empty.
    std::vector<std::uint64_t> RowInk;
};

void NoteInk(Glyph& g)
{
    g.RowInk.clear();
    if (!g.Binary || g.Width > 64)
        return;
    g.RowInk.assign(static_cast<size_t>(g.Rows), 0);
    for (int y = 0; y < g.Rows; ++y)
        for (int x = 0; x < g.Width; ++x)
            if (g.Coverage[static_cast<size_t>(y * g.Width + x)] != 0)
                g.RowInk[static_cast<size_t>(y)] |= std::uint64_t{1} << x;
}

// Cuts the empty rows and columns off a glyph's bitmap (a bitmap font's glyphs
// span the whole cell) and notes whether it needs blending.
void TrimGlyph(Glyph& g)
{
    int left = g.Width, right = 0, top = g.Rows, bottom = 0;
    g.Binary = true;
    for (int y = 0; y < g.Rows; ++y)
        for (int x = 0; x < g.Width; ++x) {
            const std::uint8_t c = g.Coverage[static_cast<size_t>(y * g.Width + x)];
            if (c == 0)
                continue;
            g.Binary = g.Binary && c == 255;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    if (left >= right) {
        g.Width = g.Rows = 0;
        g.Coverage.clear();
        return;
    }
    if (left == 0 && top == 0 && right == g.Width && bottom == g.Rows)
        return;
    std::vector<std::uint8_t> cut(static_cast<size_t>((right - left) * (bottom - top)));
    for (int y = top; y < bottom; ++y)
        std::copy_n(g.Coverage.begin() + y * g.Width + left, right - left, cut.begin() + (y - top) * (right - left));
    g.Coverage = std::move(cut);
    g.Left += left;
    g.Top -= top;
    g.Width = right - left;
    g.Rows = bottom - top;
}

// One face at one pixel size and style, with its metrics and rendered glyphs.
class FaceSize : public TFaceFacts {
public:
    FaceSize() = default;
    FaceSize(const FaceSize&) = delete;
    FaceSize& operator=(const FaceSize&) = delete;
    ~FaceSize() = default;

    const Glyph& GetGlyph(char32_t cp)
    {
        if (cp < 256) {
            if (!m_LowReady[cp]) {
                m_Low[cp] = Render(cp);
                m_LowReady[cp] = true;
            }
            return m_Low[cp];
        }
        auto it = m_High.find(cp);
        if (it == m_High.end())
            it = m_High.emplace(cp, Render(cp)).first;
        return it->second;
    }

    std::unique_ptr<TGlyphSource> Source;  // none: boxes stand for the glyphs

private:
    Glyph Render(char32_t cp) const
    {
        Glyph g = Source ? RenderFace(cp) : RenderBox(cp);
        TrimGlyph(g);
        NoteInk(g);
        return g;
    }
    Glyph RenderFace(char32_t cp) const;
    Glyph RenderBox(char32_t cp) const;

    std::vector<Glyph> m_Low = std::vector<Glyph>(256);
    std::vector<bool> m_LowReady = std::vector<bool>(256, false);
    std::unordered_map<char32_t, Glyph> m_High;
};

Glyph FaceSize::RenderBox(char32_t cp) const
{
    Glyph g;
    const int em = std::max(1, Info.PixelSize);
    if (cp == ' ' || cp == 0xA0) {
        g.Advance = std::max(1, em / 3);
        return g;
    }
    g.Width = std::max(2, em / 2);
    g.Rows = std::max(2, Metrics.Ascent - Metrics.InternalLeading);
    g.Top = g.Rows;
    g.Left = 1;
    g.Advance = g.Width + 2;
    g.Coverage.assign(static_cast<size_t>(g.Width * g.Rows), 0);
    for (int y = 0; y < g.Rows; ++y)
        for (int x = 0; x < g.Width; ++x)
            if (y == 0 || x == 0 || y == g.Rows - 1 || x == g.Width - 1)
                g.Coverage[static_cast<size_t>(y * g.Width + x)] = 255;
    return g;
}

Glyph FaceSize::RenderFace(char32_t cp) const
{
    Glyph g;
    static_cast<TGlyphImage&>(g) = Source->Render(cp);
    if (!Info.Bitmap)
        return g;

    // Bitmap fonts have no bold or italic faces: bold strikes each glyph twice,
    // one pixel apart, and italic shifts the rows above the baseline right.
    if (Info.SyntheticBold && g.Width > 0) {
        Glyph bold = g;
        bold.Width = g.Width + 1;
        bold.Coverage.assign(static_cast<size_t>(bold.Width * bold.Rows), 0);
        for (int y = 0; y < g.Rows; ++y)
            for (int x = 0; x < bold.Width; ++x) {
                const std::uint8_t a = x < g.Width ? g.Coverage[static_cast<size_t>(y * g.Width + x)] : 0;
                const std::uint8_t b = x > 0 ? g.Coverage[static_cast<size_t>(y * g.Width + x - 1)] : 0;
                bold.Coverage[static_cast<size_t>(y * bold.Width + x)] = std::max(a, b);
            }
        bold.Advance = g.Advance + 1;
        g = std::move(bold);
    }
    if (Info.SyntheticItalic && g.Width > 0) {
        // Shift of row y: one pixel for every four rows above the baseline.
        auto shiftOf = [&](int y) {
            const int above = g.Top - 1 - y;
            return above >= 0 ? above / 4 : -((-above + 3) / 4);
        };
        const int minShift = shiftOf(g.Rows - 1), maxShift = shiftOf(0);
        Glyph italic = g;
        italic.Width = g.Width + maxShift - minShift;
        italic.Left = g.Left + minShift;
        italic.Coverage.assign(static_cast<size_t>(italic.Width * italic.Rows), 0);
        for (int y = 0; y < g.Rows; ++y) {
            const int dx = shiftOf(y) - minShift;
            for (int x = 0; x < g.Width; ++x)
                italic.Coverage[static_cast<size_t>(y * italic.Width + x + dx)] =
                    g.Coverage[static_cast<size_t>(y * g.Width + x)];
        }
        g = std::move(italic);
    }
    return g;
}

// --- The engine: the caches -----------------------------------------------------

class Engine {
public:
    static Engine& Get()
    {
        // Never destroyed: canvases in static objects may still draw at exit.
        static Engine* engine = new Engine;
        return *engine;
    }

    FaceSize& Find(const TFont& font)
    {
        // Text is mostly drawn in runs of one font: the last answer is kept.
        const TFontStyles style = font.Style() & (fsBold | fsItalic);
        if (m_Last && font.Height() == m_LastHeight && style == m_LastStyle && font.Name() == m_LastName)
            return *m_Last;
        std::string key = Lower(font.Name());
        key += '\x1f';
        key += std::to_string(font.Height());
        key += '\x1f';
        key += static_cast<char>('0' + style);
        auto it = m_Requests.find(key);
        if (it == m_Requests.end())
            it = m_Requests.emplace(key, Resolve(font)).first;
        m_LastName = font.Name();
        m_LastHeight = font.Height();
        m_LastStyle = style;
        m_Last = it->second;
        return *m_Last;
    }

private:
    // The first face that matching offers and the platform opens, or the boxes.
    FaceSize* Resolve(const TFont& font);
    FaceSize* Share(std::unique_ptr<FaceSize> face, TFontStyles style);
    std::unique_ptr<FaceSize> NoFont(int height);

    // Faces by what they are (Share); requests by font.
    std::unordered_map<std::string, std::unique_ptr<FaceSize>> m_Faces;
    std::unordered_map<std::string, FaceSize*> m_Requests;
    std::string m_LastName;
    int m_LastHeight = 0;
    TFontStyles m_LastStyle = 0;
    FaceSize* m_Last = nullptr;
};

FaceSize* Engine::Resolve(const TFont& font)
{
    std::unique_ptr<TGlyphSource> source;
    MatchFont(font, [&](const TFaceChoice& choice) {
        if (!choice.File.empty())
            source = OpenGlyphSource(choice, font.Style());
        return choice.File.empty() || source;
    });
    if (!source) {
        // Boxes alone would leave the user guessing; one line says what is missing.
        static bool told = false;
        if (!told) {
            told = true;
            SayNoUsableFont();
        }
        return Share(NoFont(AskedFace(font).Height), 0);
    }
    auto face = std::make_unique<FaceSize>();
    static_cast<TFaceFacts&>(*face) = *source;
    face->Source = std::move(source);
    return Share(std::move(face), font.Style() & (fsBold | fsItalic));
}

// A face is known by its file, index, size and synthesis, and by the style
// asked: GDI names a face by its family alone, whose bold and italic it makes.
FaceSize* Engine::Share(std::unique_ptr<FaceSize> face, TFontStyles style)
{
    const TResolvedFont& i = face->Info;
    std::string key = std::to_string(style) + '\x1f' + i.File + '\x1f' + std::to_string(i.FaceIndex) + '\x1f' + std::to_string(i.PixelSize) + '\x1f' +
                      std::to_string(i.CellHeight) + '\x1f' + (i.SyntheticBold ? 'b' : '-') +
                      (i.SyntheticItalic ? 'i' : '-');
    auto it = m_Faces.find(key);
    if (it == m_Faces.end())
        it = m_Faces.emplace(std::move(key), std::move(face)).first;
    return it->second.get();
}

std::unique_ptr<FaceSize> Engine::NoFont(int height)
{
    auto f = std::make_unique<FaceSize>();
    const int em = height < 0 ? -height : std::max(1, height * 7 / 8);
    f->Info.PixelSize = em;
    f->Metrics.Ascent = std::max(1, em * 9 / 10);
    f->Metrics.Descent = std::max(1, em / 4);
    f->Metrics.Height = f->Metrics.Ascent + f->Metrics.Descent;
    f->Metrics.InternalLeading = std::max(0, f->Metrics.Height - em);
    f->Metrics.AveCharWidth = std::max(2, em / 2) + 2;
    f->Info.CellHeight = f->Metrics.Height;
    f->StrikeOffset = std::max(1, em * 3 / 10);
    return f;
}

// --- Drawing -------------------------------------------------------------------

// Each channel is (src * cover + dst * (255 - cover) + 127) / 255. Red and blue
// are worked in one word, 16 bits apart: no sum reaches 65,536, so neither
// spills into the other, and (t + (t >> 8)) >> 8 with t = x + 128 divides by
// 255 with that rounding for every x up to 255 * 255.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, std::uint32_t cover)
{
    const std::uint32_t inv = 255 - cover;
    std::uint32_t rb = (src & 0xFF00FFu) * cover + (dst & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = ((src >> 8) & 0xFFu) * cover + ((dst >> 8) & 0xFFu) * inv + 0x80u;
    g = (g + (g >> 8)) >> 8;
    return rb | (g << 8);
}

void BlitGlyph(TPixelBuffer& target, const TRect& clip, int gx, int gy, const Glyph& g, std::uint32_t rgb)
{
    const TRect r = TRect::FromBounds(gx, gy, g.Width, g.Rows).Intersect(clip);
    if (r.IsEmpty())
        return;
    if (!g.RowInk.empty()) {
        // The columns of the glyph inside the clip, as a mask of its row words.
        const int lo = r.Left - gx, n = r.Width();
        const std::uint64_t inside = (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1) << lo;
        for (int y = r.Top; y < r.Bottom; ++y) {
            const auto row = static_cast<size_t>(y - gy);
            std::uint32_t* d = target.Row(y) + r.Left;
            for (std::uint64_t ink = (g.RowInk[row] & inside) >> lo; ink; ink &= ink - 1)
                d[std::countr_zero(ink)] = rgb;
        }
        return;
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint8_t* cover =
            g.Coverage.data() + static_cast<size_t>(y - gy) * static_cast<size_t>(g.Width) + (r.Left - gx);
        std::uint32_t* d = target.Row(y) + r.Left;
        const int n = r.Width();
        if (g.Binary) {
            for (int i = 0; i < n; ++i)
                d[i] = cover[i] ? rgb : d[i];
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t c = cover[i];
            if (c == 255)
                d[i] = rgb;
            else if (c != 0)
                d[i] = Blend(d[i], rgb, c);
        }
    }
}

void FillBand(TPixelBuffer& target, const TRect& clip, const TRect& band, std::uint32_t rgb)
{
    const TRect r = band.Intersect(clip);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(target.Row(y) + r.Left, target.Row(y) + r.Right, rgb);
}

} // namespace

// --- Public functions ----------------------------------------------------------

void SetStrikeLines(TGlyphSource& face, int em)
{
    face.UnderlineOffset = std::min(1, std::max(0, face.Metrics.Descent - 1));
    face.UnderlineThickness = 1;
    face.StrikeOffset = std::max(1, (em * 3) / 10);
    face.StrikeThickness = 1;
}

void SetOutlineLines(TGlyphSource& face, double underlineCentre, double underlineThickness, double strikePosition,
                     double strikeThickness)
{
    const int thickness = std::max(1, static_cast<int>(std::lround(underlineThickness)));
    face.UnderlineThickness = thickness;
    face.UnderlineOffset = std::clamp(static_cast<int>(std::lround(underlineCentre - thickness / 2.0)), 0,
                                      std::max(0, face.Metrics.Descent - thickness));
    if (strikeThickness > 0) {
        face.StrikeThickness = std::max(1, static_cast<int>(std::lround(strikeThickness)));
        face.StrikeOffset = std::max(1, static_cast<int>(std::lround(strikePosition)));
    } else {
        face.StrikeThickness = thickness;
        face.StrikeOffset = std::max(1, face.Info.PixelSize * 3 / 10);
    }
}

TResolvedFont ResolveFont(const TFont& font) { return Engine::Get().Find(font).Info; }

TFontMetrics FontMetrics(const TFont& font) { return Engine::Get().Find(font).Metrics; }

TSize MeasureText(const TFont& font, std::string_view text)
{
    FaceSize& face = Engine::Get().Find(font);
    int width = 0;
    for (size_t i = 0; i < text.size();)
        width += face.GetGlyph(NextCodePoint(text, i)).Advance;
    // A bitmap face made bold by a second strike reaches one pixel past its last
    // advance; GDI counts that overhang in the string's extent.
    if (!text.empty() && face.Info.Bitmap && face.Info.SyntheticBold)
        width += 1;
    return {width, face.Metrics.Height};
}

void DrawText(TPixelBuffer& target, const TRect& clip, int x, int y, const TFont& font, std::string_view text,
              std::uint32_t rgb)
{
    const TRect c = clip.Intersect({0, 0, target.Width(), target.Height()});
    if (c.IsEmpty())
        return;
    FaceSize& face = Engine::Get().Find(font);
    const int baseline = y + face.Metrics.Ascent;
    int pen = x;
    for (size_t i = 0; i < text.size();) {
        const Glyph& g = face.GetGlyph(NextCodePoint(text, i));
        BlitGlyph(target, c, pen + g.Left, baseline - g.Top, g, rgb);
        pen += g.Advance;
    }
    if (font.Style() & fsUnderline)
        FillBand(target, c, {x, baseline + face.UnderlineOffset, pen, baseline + face.UnderlineOffset + face.UnderlineThickness},
                 rgb);
    if (font.Style() & fsStrikeOut)
        FillBand(target, c, {x, baseline - face.StrikeOffset, pen, baseline - face.StrikeOffset + face.StrikeThickness}, rgb);
}
