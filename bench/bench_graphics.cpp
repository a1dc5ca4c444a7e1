// Canvas costs: a full repaint of a 430 x 568 about window (framing panels, a
// page of memo and list text, the title), the byte editor's picture, and single
// lines of bitmap and antialiased text. Fonts and glyphs are warmed up before
// timing: these are the costs of every repaint after the first.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace {

TFont MakeFont(const char* name, int height, TFontStyles style = 0, TColor color = clBlack)
{
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    f.SetColor(color);
    return f;
}

const std::vector<std::string> kMemoLines = {
    "This is the key to understanding how computers work.  A byte ",
    "is eight bits.  It can contain any number from 0 to 255. ",
    "",
    "Click or keyboard to change the bits in the byte.  Search the ",
    "internet for \"boolean,\" then come back here.  It shouldn't be ",
    "hard to understand the concept of a byte.",
    " ",
    "The \"state\" of each bit is represented above in three ways.",
};

const std::vector<std::string> kListRows = {
    "CompanyName ........ Quillmere", "FileDescription .... About window", "FileVersion ........ 1.0.0.0",
    "InternalName ....... quillmere",  "LegalCopyright ..... (c) 1990",     "OriginalFilename ... quillmere",
    "ProductName ........ Quillmere", "ProductVersion ..... 1.0",          "Comments ........... none",
};

// Paints what the about window shows on a text page, each control through its
// own clipped canvas as the paint cycle does.
void PaintWindow(TPixelBuffer& frame)
{
    auto panel = [&](int x, int y, int w, int h, TColor color) {
        TCanvas c(&frame, {x, y}, TRect::FromBounds(x, y, w, h));
        c.Brush.Color = color;
        c.FillRect({0, 0, w, h});
    };
    // Hairlines, sizing band with notches, inner hairlines, title bar, page, tab bar.
    panel(0, 0, 430, 568, clBlack);
    panel(2, 2, 426, 564, 13353927);
    for (int x : {46, 382})
        for (int y : {2, 560})
            panel(x, y, 2, 6, clBlack);
    for (int x : {2, 422})
        for (int y : {46, 516})
            panel(x, y, 6, 2, clBlack);
    panel(8, 8, 414, 552, clBlack);
    panel(10, 10, 410, 38, 12198948);
    panel(10, 46, 410, 2, clBlack);
    panel(10, 48, 410, 468, clWhite);
    panel(10, 516, 410, 42, clWhite);
    panel(10, 516, 410, 2, clBlack);
    for (int i = 0; i < 4; ++i)  // tab pictures
        panel(20 + i * 100, 522, 90, 32, clSilver);
    for (int i = 0; i < 4; ++i)  // title-bar pictures
        panel(i < 2 ? 10 + i * 38 : 344 + (i - 2) * 38, 10, 38, 36, clSilver);

    {  // title
        TCanvas c(&frame, {86, 10}, TRect::FromBounds(86, 10, 258, 36));
        c.Font = MakeFont("Arial", -24, fsBold, clWhite);
        c.Brush.Style = TBrushStyle::Clear;
        const std::string caption = "About Quillmere";
        c.TextOut((258 - c.TextWidth(caption)) / 2, (36 - c.TextHeight(caption)) / 2, caption);
    }
    {  // page header
        TCanvas c(&frame, {10, 48}, TRect::FromBounds(10, 48, 410, 30));
        c.Font = MakeFont("Comic Sans MS", -13);
        c.TextOut(40, 6, "This is KOOL!  Bits & Bytes is all computers know!");
    }
    {  // a memo of two hundred characters' lines, twice
        TCanvas c(&frame, {30, 90}, TRect::FromBounds(30, 90, 370, 260));
        c.Font = MakeFont("MS Sans Serif", -13);
        int y = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& line : kMemoLines) {
                c.TextOut(0, y, line);
                y += c.Metrics().Height;
            }
    }
    {  // a list box
        TCanvas c(&frame, {30, 350}, TRect::FromBounds(30, 350, 370, 160));
        c.Font = MakeFont("Courier New", -13);
        for (size_t i = 0; i < kListRows.size(); ++i)
            c.TextOut(2, static_cast<int>(i) * 16, kListRows[i]);
    }
}

// The byte editor's picture: square wave with a 4-pixel pen, eight discs, digits, value.
void PaintBitSet(TCanvas& c, int value)
{
    const int w = 370, k = w / 17;
    c.Brush.Color = clWhite;
    c.FillRect({0, 0, w, 179});
    c.MoveTo(w, 2 * k);
    c.LineTo(w - k, 2 * k);
    for (int i = 1; i <= 8; ++i) {
        const int x = w + k - 2 * i * k;
        const bool set = (value >> (i - 1)) & 1;
        c.MoveTo(x, 2 * k);
        if (set) {
            c.LineTo(x, k);
            c.LineTo(x - k, k);
            c.LineTo(x - k, 2 * k);
        }
        c.LineTo(x - 2 * k, 2 * k);
        c.Brush.Color = set ? clRed : clYellow;
        c.Ellipse(x - k, 2 * k + 15, x, 3 * k + 15);
        c.Brush.Color = clWhite;
        c.TextOut(x - k + 7, 3 * k + 30, set ? "1" : "0");
    }
    c.MoveTo(k, 2 * k);
    c.LineTo(0, 2 * k);
    c.Pen.Color = clRed;
    c.MoveTo(0, 4 * k + 50);
    c.LineTo(w, 4 * k + 50);
    c.Pen.Color = clBlack;
    c.Font.SetSize(14);
    c.TextOut(k + 90, 4 * k + 65, std::to_string(value));
    c.TextOut(k + 215, 4 * k + 65, "A");
    c.Font.SetSize(8);
}

void BM_WindowRepaint(benchmark::State& state)
{
    TPixelBuffer frame(430, 568);
    PaintWindow(frame);
    for (auto _ : state) {
        PaintWindow(frame);
        benchmark::DoNotOptimize(frame.Row(300)[200]);
    }
}
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMicrosecond);

void BM_BitSetPicture(benchmark::State& state)
{
    TBitmap picture(370, 179);
    picture.Canvas().Pen.Width = 4;
    PaintBitSet(picture.Canvas(), 255);
    int value = 0;
    for (auto _ : state) {
        PaintBitSet(picture.Canvas(), value);
        value = (value + 37) & 255;
        benchmark::DoNotOptimize(picture.Pixels().Row(50)[50]);
    }
}
BENCHMARK(BM_BitSetPicture)->Unit(benchmark::kMicrosecond);

void TextLine(benchmark::State& state, const char* family)
{
    TPixelBuffer frame(430, 40);
    TCanvas c(&frame, {0, 0}, {0, 0, 430, 40});
    c.Font = MakeFont(family, -13);
    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789";
    c.TextOut(2, 2, line);
    for (auto _ : state) {
        c.TextOut(2, 2, line);
        benchmark::DoNotOptimize(frame.Row(10)[10]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(line.size()));
}
BENCHMARK_CAPTURE(TextLine, BitmapFace, "MS Sans Serif")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TextLine, OutlineFace, "Arial")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
