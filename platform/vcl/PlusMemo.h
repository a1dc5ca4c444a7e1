#pragma once
// The read-only rich-text memo of the help pages. Its lines are wrapped at the
// width of the text area and shown from a top line that a vertical scroll bar
// in the Windows 3.x look moves: arrows (by a line), the track (by a page), a
// square thumb that can be dragged, and the mouse wheel (three lines a notch).
// Display only: no caret and no editing; a drag with the left button selects
// text, drawn in the system highlight colours.
//
// Wrapping is done when the text, the width or the font has changed, at the
// first paint or question that needs it, never on every paint; appending lines
// wraps only the new ones.
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

class TTimer;

class TPlusMemo : public TCustomControl {
public:
    explicit TPlusMemo(TComponent* owner);
    const char* ClassName() const override { return "TPlusMemo"; }

    // Appending keeps the view where it is; any other change of the lines (a
    // clear, above all, even one followed at once by the same text) shows the
    // text from its first line again. Of a clear and refill inside one
    // BeginUpdate/EndUpdate the memo sees only the result: new lines that
    // begin with the old ones read as an append.
    TStrings& Lines() { return m_Lines; }
    const TStrings& Lines() const { return m_Lines; }

    // ssVertical and ssBoth show the vertical bar, always, greyed and without
    // a thumb while everything fits. The text wraps, so there is never a
    // horizontal bar.
    TScrollStyle ScrollBars() const { return m_ScrollBars; }
    void SetScrollBars(TScrollStyle style);

    // Display lines: the lines after wrapping.
    int LineCount() const;
    // The text of a display line; empty outside 0 to LineCount - 1.
    std::string DisplayLine(int index) const;
    // Display lines that fit the height whole.
    int VisibleLines() const;
    // The first display line shown, 0 to LineCount - VisibleLines.
    int TopLine() const;
    // Clamped to the range TopLine keeps.
    void SetTopLine(int line);

    bool HasSelection() const;
    // The selected text; lines that were wrapped read as they are in Lines,
    // separate lines are joined with "\n".
    std::string SelText() const;
    void ClearSelection();

    // The text area: the width without the scroll bar.
    int ClientWidth() const override;
    void SetClientSize(int width, int height) override;
    bool MouseWheel(int delta, int x, int y) override;
    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }

    static constexpr int ScrollBarWidth = 16;
    // Auto-repeat of a held arrow or track: the first repeat, then the rest.
    static constexpr unsigned RepeatDelayMs = 400;
    static constexpr unsigned RepeatIntervalMs = 50;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    // Presses on the bar are not the client area's: they raise no click.
    void Click() override;
    void DblClick() override;

private:
    // What the left button holds down.
    enum class TPress { None, UpArrow, PageUp, Thumb, PageDown, DownArrow, Select };
    // A place in the text: a display line and a byte offset in it.
    struct TTextPos {
        int Line = 0;
        int Offset = 0;
        friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
    };
    // One display line: a piece of source line Source, starting at byte Start.
    struct TDisplayLine {
        int Source = 0;
        int Start = 0;
        std::string Text;
    };
    // Where the parts of the scroll bar are, with the thumb at the top line
    // (or where a drag holds it).
    struct TBarGeometry {
        TRect Bar, Up, Down, Thumb;
        bool Enabled = false;  // there is something to scroll
        bool HasThumb = false; // enabled, and the track has room for it
        int ThumbMin = 0, ThumbMax = 0;
    };

    bool BarShown() const;
    TRect TextArea() const;
    int WrapWidth() const;
    void EnsureLayout() const;
    void WrapLine(TCanvas& measure, int source, int width) const;
    int MaxTop() const;
    TBarGeometry Geometry() const;
    TPress BarPartAt(const TBarGeometry& g, int x, int y) const;
    TTextPos PosAt(int x, int y) const;
    void ScrollBy(int lines);
    // Does what a held part does: the press and every repeat.
    void Step();
    void StartRepeat(unsigned delayMs);
    void RepeatTick();
    void EndPress();
    // Marks only the bar for repainting: its parts' pressed looks.
    void InvalidateBar();
    bool PressOnBar() const { return m_Press != TPress::None && m_Press != TPress::Select; }
    void PaintText(TCanvas& canvas);
    void PaintLine(TCanvas& canvas, int line, int x, int y, const TRect& clip);
    void PaintScrollBar(TCanvas& canvas);

    TStrings m_Lines;
    TScrollStyle m_ScrollBars = TScrollStyle::ssVertical;
    TTimer* m_Repeat = nullptr;  // owned as a component

    // The wrapped text and what it was wrapped for. The memo's answers are the
    // same whether or not the cache is current, so it may be brought up to date
    // from const members.
    mutable std::vector<TDisplayLine> m_Display;
    mutable std::vector<std::string> m_WrappedSource;
    mutable int m_WrappedWidth = -1;
    mutable TFont m_WrappedFont;
    mutable int m_LineHeight = 0;
    mutable bool m_TextChanged = true;
    mutable bool m_LinesRemoved = false;  // lines went since the last wrap: not an append
    int m_SeenCount = 0;                  // the line count at the last change
    mutable int m_Top = 0;
    mutable TTextPos m_Anchor, m_Caret;  // the selection runs between them

    TPress m_Press = TPress::None;
    TPoint m_Pointer;         // last mouse position while the button is down
    int m_DragOffset = 0;     // pointer y minus thumb top when the drag began
    int m_DragThumbTop = 0;   // where the dragged thumb is drawn
};
