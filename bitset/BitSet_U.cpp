#include "bitset/BitSet_U.h"

#include <string>

#include "app/AboutUnit.h"
#include "platform/vcl/SysUtils.h"

std::uint8_t BitSetValue = 0;

namespace {

// Column width of the last drawing: the picture is 17 columns wide.
int ColumnWidth = 0;

} // namespace

bool BitIsSet(int Value, int Bit) { return (Value & (1 << Bit)) != 0; }

int SetBit(int Value, int Bit) { return Value | (1 << Bit); }

int ClearBit(int Value, int Bit)
{
    int result = 0;
    for (int b = 0; b <= 7; ++b)
        if (b != Bit && BitIsSet(Value, b))
            result |= 1 << b;
    return result;
}

void DrawBitSet(std::uint8_t Value)
{
    TImage* image = AboutWindow->ImgBitSet;
    TCanvas& canvas = image->Canvas();
    const TColor panelColor = AboutWindow->PnlBitSet->Color();

    // 1. Columns and levels, all derived from the column width.
    const int W = image->ClientWidth();
    const int c = W / 17;
    ColumnWidth = c;
    BitSetValue = Value;
    const int high = c, low = 2 * c;
    const int discTop = 2 * c + 15, discBottom = 3 * c + 15;
    const int digitTop = 3 * c + 30, separator = 4 * c + 50, valueTop = 4 * c + 65;

    // 2. A clean picture in the brush colour.
    canvas.FillRect({0, 0, image->Width(), image->Height()});

    // 3. The low-level margin at the right.
    canvas.MoveTo(W, low);
    canvas.LineTo(W - c, low);

    // 4. Each bit, least significant first, right to left.
    for (int i = 1; i <= 8; ++i) {
        const int bit = i - 1;
        const int x = W + c - 2 * i * c;
        canvas.MoveTo(x, low);
        const bool on = BitIsSet(Value, bit);
        if (on) {
            canvas.LineTo(x, high);
            canvas.LineTo(x - c, high);
            canvas.LineTo(x - c, low);
            canvas.LineTo(x - 2 * c, low);
        } else {
            canvas.LineTo(x - 2 * c, low);
        }
        canvas.Brush.Color = on ? clRed : clYellow;
        canvas.Ellipse(x - c, discTop, x, discBottom);
        canvas.Brush.Color = panelColor;
        canvas.TextOut(x - c + 7, digitTop, on ? "1" : "0");
    }

    // 5. The trace closes at the left edge.
    canvas.MoveTo(c, low);
    canvas.LineTo(0, low);

    // 6. The red separator across the picture.
    canvas.Pen.Color = clRed;
    canvas.MoveTo(0, separator);
    canvas.LineTo(W, separator);
    canvas.Pen.Color = clBlack;

    // 7. The value and its character, at 14 points.
    canvas.Font.SetSize(14);
    canvas.TextOut(c + 90, valueTop, IntToStr(Value));
    canvas.TextOut(c + 215, valueTop, AnsiCharToUtf8(Value));
    canvas.Font.SetSize(8);

    // 8. Shown now, not at the next paint.
    image->Repaint();
}

void BitSetMouseDown(TObject*, TMouseButton, TShiftState, int X, int)
{
    const int W = AboutWindow->PnlBitSet->ClientWidth();
    const int c = ColumnWidth;
    int bit = -1;
    for (int b = 0; b <= 7; ++b) {
        const int right = W - (2 * b + 1) * c;
        if (right - c < X && X < right)
            bit = b;
    }
    if (bit < 0)
        return;
    if (BitIsSet(BitSetValue, bit))
        DrawBitSet(static_cast<std::uint8_t>(ClearBit(BitSetValue, bit)));
    else
        DrawBitSet(static_cast<std::uint8_t>(SetBit(BitSetValue, bit)));
}
