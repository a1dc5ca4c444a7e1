#pragma once

// Metrics of a font as GDI reports them; the cell of a line of text is Height
// pixels tall (Ascent + Descent), and TextOut places the cell's top-left corner.
struct TFontMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;
    int InternalLeading = 0;
    int AveCharWidth = 0;
};
