#include "tools/artgen_slide.h"

namespace artgen {

namespace {

constexpr int kW = 80;
constexpr int kH = 30;

// A green tick, two pixels thick, with its short stroke on the left.
const std::vector<std::string> kTick = {
    "..........gg",
    ".........ggg",
    "........ggg.",
    ".......ggg..",
    "gg....ggg...",
    "ggg..ggg....",
    ".gggggg.....",
    "..gggg......",
    "...gg.......",
};
constexpr int kTickW = 12;
constexpr int kTickH = 9;
constexpr int kTickGap = 4;

} // namespace

// A 1990 push button face on the bar: grey, with a two-pixel bevel when raised
// and a one-pixel shadow along the top and left when pressed, the caption then
// one pixel right and down. The right-most column is a black line that parts
// the button from its neighbour (the bar's own black lines run above, below
// and to the left).
Image DrawSlideButton(const BitmapFont& font, SlideButton which, bool pressed)
{
    Image img(kW, kH, kSilver);
    img.VLine(kW - 1, 0, kH - 1, kBlack);
    const int faceW = kW - 1;
    int shift = 0;
    if (!pressed) {
        for (int i = 0; i < 2; ++i) {
            img.HLine(i, faceW - 2 - i, i, kWhite);
            img.VLine(i, i, kH - 2 - i, kWhite);
            img.HLine(i, faceW - 1 - i, kH - 1 - i, kGrey);
            img.VLine(faceW - 1 - i, i, kH - 1 - i, kGrey);
        }
    } else {
        img.HLine(0, faceW - 1, 0, kGrey);
        img.VLine(0, 0, kH - 1, kGrey);
        shift = 1;
    }

    const std::string caption = which == SlideButton::Start ? "Start" : "Options";
    const int textW = font.TextWidth(caption, Weight::Bold);
    const int groupW = which == SlideButton::Start ? kTickW + kTickGap + textW : textW;
    int x = (faceW - groupW) / 2 + shift;
    const int textY = (kH - font.LineHeight()) / 2 + shift;
    if (which == SlideButton::Start) {
        img.Grid(x, (kH - kTickH) / 2 + shift, kTick);
        x += kTickW + kTickGap;
    }
    font.Draw(img, x, textY, caption, kBlack, Weight::Bold);
    return img;
}

} // namespace artgen
