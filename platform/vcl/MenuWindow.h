#pragma once
// The window of an open popup menu, in the Windows 3.x menu look: a white box
// in a one-pixel black frame casting a two-pixel shadow to the right and
// below, one row per item with a check-mark column, the caption with its
// underlined accelerator, and the highlighted row in the selection colours.
// TPopupMenu runs it; the window draws and tells where things are.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Backend.h"
#include "platform/vcl/MenuRow.h"
#include "platform/vcl/PixelBuffer.h"

class TForm;

class TMenuWindow {
public:
    TMenuWindow(std::vector<const TMenuRow*> rows, int x, int y, TForm* ownerForm);
    ~TMenuWindow();

    TNativeWindow* Native() const { return m_Native.get(); }
    TRect ScreenBox() const { return m_Box.Offset(m_Screen.Left, m_Screen.Top); }
    TRect ClientRect() const { return {0, 0, m_Screen.Width(), m_Screen.Height()}; }

    // A mouse event's point in the menu window's coordinates, whichever window
    // the event came through (with the pointer captured, events over the menu
    // may be reported to the window that holds the capture).
    TPoint ToMenu(const TNativeEvent& e) const;

    bool InBox(TPoint p) const { return m_Box.Contains(p.X, p.Y); }

    // The enabled row under the point; -1 for none.
    int RowAt(TPoint p) const;

    int Highlight() const { return m_Highlight; }
    void SetHighlight(int row);

    // The next enabled row up (step -1) or down (step 1) from the highlight,
    // round the end; from no highlight, Down starts at the top and Up at the bottom.
    void MoveHighlight(int step);

    // The enabled rows whose accelerator is the typed character.
    std::vector<int> RowsWithAccel(char32_t typed) const;

    void Redraw();
    void Expose() { m_Native->Present(m_Frame, {ClientRect()}); }

    std::vector<const TMenuRow*> Rows;

private:
    // Where the menu's edge goes on one axis: at the point when it fits, else
    // flipped to end at the point, else against the screen's far edge.
    static int FitOnScreen(int at, int size, int screen);

    TRect RowRect(int row) const;

    // The shadow is offset, so two corners of the window, above the right
    // band and left of the bottom one, show what lies beneath it.
    std::array<TRect, 2> UncoveredCorners() const;

    // Those corners' pixels, taken from the owner form where it lies beneath
    // them (elsewhere the shadow's colour stands in).
    void TakeUnderlay(TForm* ownerForm);

    void PaintAll();
    void PaintRow(int row);

    std::unique_ptr<TNativeWindow> m_Native;
    TPixelBuffer m_Frame;
    TRect m_Screen; // the window on the screen, shadow included
    TRect m_Box;    // the menu in the window, frame included
    std::vector<std::uint32_t> m_Underlay;
    int m_Cell = 0;
    int m_Ascent = 0;
    int m_RowHeight = 0;
    int m_Highlight = -1;
};
