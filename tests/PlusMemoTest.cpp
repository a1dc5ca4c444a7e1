// The help pages' memo: scrolling by arrow, track, thumb and wheel, with
// auto-repeat; wrapping at the width left beside the scroll bar; the view
// when lines are cleared or appended; selection; and the 1990 look at the pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/PlusMemo.h"
#include "tests/AboutTestSupport.h"
#include "tests/NativeEvents.h"

namespace {

// Drives a real memo with synthetic native events on a headless backend and checks how it scrolls,
// wraps, selects and draws. The fixture's helpers push an event at the form's window and pump the
// message queue before they return, so a test can read the memo's state on its next line. Time
// moves by hand through Wait, which makes the auto-repeat tests exact to the millisecond. Tests
// that read pixels pump messages first, so that the painting is done. The last test leaves the
// fixture and looks at the memos the about window builds for itself.
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kShadow = 0x808080,
                        kHighlight = 0x000080;

// A form of 200 x 130 with one memo at 20, 10, 160 x 100 in the help pages'
// font and colours.
class PlusMemoTest : public ::testing::Test {
protected:
    // Application, form and memo are built in this order because each is created with the one
    // before it as its owner. Nothing here deletes Form or Memo directly.
    void SetUp() override
    {
        auto backend = std::make_unique<THeadlessBackend>();
        // Taken before the move on the next line, which leaves the local unique_ptr null. From
        // then on App holds the backend and this pointer only borrows it.
        Backend = backend.get();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        Form = CreateForm<TForm>(App.get());
        Form->SetBorderStyle(TFormBorderStyle::bsNone);
        Form->SetBounds(0, 0, 200, 130);
        Form->SetColor(clWhite);
        Memo = new TPlusMemo(Form);
        Memo->SetParent(Form);
        Memo->SetBounds(20, 10, 160, 100);
        Memo->SetColor(clWhite);
        TFont font;
        font.SetName("Arial");
        // In the VCL a negative height is the height of the characters without the extra leading,
        // so rows come out a little taller than 13 pixels.
        font.SetHeight(-13);
        font.SetColor(clBlack);
        Memo->SetFont(font);
        Form->Show();
        App->ProcessMessages();
    }
    // Ends the application and the backend moved into it, so Backend, Form and Memo must not be
    // used after this.
    void TearDown() override { App.reset(); }

    // Appends without clearing, so a second call adds to what is there. The lines are short enough
    // to take one row each, which lets tests treat lines and rows as the same count.
    void Fill(int count)
    {
        for (int i = 1; i <= count; ++i)
            Memo->Lines().Add("Line " + std::to_string(i));
    }

    // Takes form coordinates, not the memo's: the event goes to the form's window, which has to
    // find the control under the pointer. The wheel value stays 0 for events that are not wheel
    // turns.
    void Send(TNativeEvent::Kind kind, int x, int y, int wheel = 0)
    {
        TNativeEvent e = NativeEvents::Mouse(kind, x, y);
        e.WheelDelta = wheel;
        Backend->Push(NativeEvents::At(Form->NativeWindow(), e));
        App->ProcessMessages();
    }
    void Press(TPoint p) { Send(TNativeEvent::Kind::MouseDown, p.X, p.Y); }
    void Release(TPoint p) { Send(TNativeEvent::Kind::MouseUp, p.X, p.Y); }
    void Move(TPoint p) { Send(TNativeEvent::Kind::MouseMove, p.X, p.Y); }
    void Click(TPoint p)
    {
        Press(p);
        Release(p);
    }
    // The point lies over the memo's text. Positive notches scroll towards the first line,
    // negative ones towards the last.
    void Wheel(int notches) { Send(TNativeEvent::Kind::MouseWheel, 80, 50, notches); }
    // Moves the backend's clock without sleeping, then pumps messages so that timers which have
    // come due reach the memo.
    void Wait(int ms)
    {
        Backend->Advance(ms);
        App->ProcessMessages();
    }

    // Form coordinates of the bar's parts while the thumb is at the top.
    int BarX() const { return 20 + 160 - TPlusMemo::ScrollBarWidth; }
    // The arrow button is 16 pixels high, from y 10 to its bottom frame at y 25, so 8 pixels in is
    // its middle.
    TPoint UpArrow() const { return {BarX() + 8, 10 + 8}; }
    TPoint DownArrow() const { return {BarX() + 8, 110 - 8}; }
    // The offset is 15 and not 16 because the thumb shares the arrow's bottom frame row: at the
    // top it covers y 25 to 40, and 33 is its middle.
    TPoint ThumbAtTop() const { return {BarX() + 8, 10 + 15 + 8}; }
    // At y 90 this is below a thumb at the top, which ends at 40, and above the down arrow, which
    // begins at 94.
    TPoint TrackNearBottom() const { return {BarX() + 8, 110 - 20}; }
    // The largest top line that still fills the view. With fewer lines than fit it goes negative,
    // so it is of use only when the text is longer than the memo.
    int MaxTop() const { return Memo->LineCount() - Memo->VisibleLines(); }

    // Reads the window's screen as last drawn, so pump messages after a change before calling it.
    // The cast holds because the fixture's backend is the headless one.
    std::uint32_t Pixel(int x, int y) const
    {
        return static_cast<THeadlessWindow*>(Form->NativeWindow())->Screen.Pixel(x, y);
    }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    TForm* Form = nullptr;
    TPlusMemo* Memo = nullptr;
};

// --- Scrolling ---------------------------------------------------------------------

TEST_F(PlusMemoTest, ArrowsTrackThumbAndWheelScrollWithinTheEnds)
{
    Fill(40);
    ASSERT_EQ(Memo->LineCount(), 40);
    // A press on the track moves by this many lines, so it is kept as the step for the paging
    // checks below.
    const int page = Memo->VisibleLines();
    ASSERT_GE(page, 3) << "a line of this font should be about 15 pixels high";
    ASSERT_EQ(Memo->TopLine(), 0);

    Click(UpArrow());
    EXPECT_EQ(Memo->TopLine(), 0) << "the up arrow at the top must not scroll past the first line";
    Click(DownArrow());
    EXPECT_EQ(Memo->TopLine(), 1) << "expected one line down, got top line " << Memo->TopLine();
    Click(UpArrow());
    EXPECT_EQ(Memo->TopLine(), 0);

    Click(TrackNearBottom());
    EXPECT_EQ(Memo->TopLine(), page) << "a press on the track below the thumb scrolls one page";

    // The thumb sits where the top line puts it; drag it to the bottom and past.
    Memo->SetTopLine(0);
    App->ProcessMessages();
    // The press at y 33 grabs the thumb and the move to y 60 drags it 27 pixels, enough to leave
    // the top without reaching the bottom.
    Press(ThumbAtTop());
    Move({ThumbAtTop().X, 60});
    const int midway = Memo->TopLine();
    EXPECT_GT(midway, 0) << "dragging the thumb scrolls while it moves";
    EXPECT_LT(midway, MaxTop());
    // Far below the form, which is 130 high: the drag must go on outside the window and stop at
    // the last top line.
    Move({ThumbAtTop().X, 400});
    Release({ThumbAtTop().X, 400});
    EXPECT_EQ(Memo->TopLine(), MaxTop()) << "the thumb at the bottom shows the last line";
    EXPECT_EQ(Memo->TopLine() + Memo->VisibleLines(), Memo->LineCount());

    Click(DownArrow());
    EXPECT_EQ(Memo->TopLine(), MaxTop()) << "the down arrow at the end must not scroll past the last line";
    Click(TrackNearBottom());
    EXPECT_EQ(Memo->TopLine(), MaxTop());

    // With the thumb at the bottom, y 30 is bare track just under the up arrow, whose last row is
    // 25.
    Click({BarX() + 8, 10 + 20});
    EXPECT_EQ(Memo->TopLine(), MaxTop() - page) << "a press on the track above the thumb scrolls one page up";

    // The rows run in order and each starts where the last one ended. One notch is three lines:
    // from 0, -1 gives 3, -2 gives 9, then +1 gives 6. The 100 notch rows check both ends.
    struct {
        int Notches, Expected;
    } wheel[] = {{100, 0}, {-1, 3}, {-2, 9}, {1, 6}, {-100, MaxTop()}, {2, MaxTop() - 6}};
    for (const auto& w : wheel) {
        Wheel(w.Notches);
        EXPECT_EQ(Memo->TopLine(), w.Expected) << "after " << w.Notches << " notches";
    }
}

TEST_F(PlusMemoTest, HeldArrowRepeatsAfterItsDelayAndPausesOffTheArrow)
{
    Fill(40);
    Press(DownArrow());
    EXPECT_EQ(Memo->TopLine(), 1);
    // Stops one millisecond short of the delay, so that the next Wait(1) lands exactly on it.
    Wait(TPlusMemo::RepeatDelayMs - 1);
    EXPECT_EQ(Memo->TopLine(), 1) << "no repeat before the first delay";
    Wait(1);
    EXPECT_EQ(Memo->TopLine(), 2);
    // One wait for each interval, so messages are pumped between ticks and the count does not hang
    // on how several overdue ticks would be delivered: 2 + 4 = 6.
    for (int i = 0; i < 4; ++i)
        Wait(TPlusMemo::RepeatIntervalMs);
    EXPECT_EQ(Memo->TopLine(), 6) << "one line each interval once repeating";

    // Off the arrow the repeat pauses; back on it, it goes on.
    Move({60, 50});
    for (int i = 0; i < 5; ++i)
        Wait(TPlusMemo::RepeatIntervalMs);
    EXPECT_EQ(Memo->TopLine(), 6);
    // Coming back costs no second start delay: one interval is enough for the next line.
    Move(DownArrow());
    Wait(TPlusMemo::RepeatIntervalMs);
    EXPECT_EQ(Memo->TopLine(), 7);

    // Held long enough it stops at the end, and the release ends the repeat.
    for (int i = 0; i < 100; ++i)
        Wait(TPlusMemo::RepeatIntervalMs);
    // 100 intervals are far more than the lines left, so this shows the repeat stops at the end.
    EXPECT_EQ(Memo->TopLine(), MaxTop());
    Release(DownArrow());
    // Back to the top by code, because a repeat still running at the end would be hidden by the
    // limit there, while from 0 it would show.
    Memo->SetTopLine(0);
    Wait(1000);
    EXPECT_EQ(Memo->TopLine(), 0) << "the arrow went on scrolling after its release";
}

TEST_F(PlusMemoTest, HeldTrackPagesUntilTheThumbReachesThePointer)
{
    // Many lines make one page a small step for the thumb, so it takes several pages to reach the
    // pointer in the middle.
    Fill(200);
    const TPoint middle{BarX() + 8, 60};
    Press(middle);
    EXPECT_EQ(Memo->TopLine(), Memo->VisibleLines());
    for (int i = 0; i < 100; ++i)
        Wait(TPlusMemo::RepeatIntervalMs);
    const int stopped = Memo->TopLine();
    EXPECT_GT(stopped, Memo->VisibleLines()) << "the held track repeats";
    EXPECT_LT(stopped, MaxTop()) << "paging should stop once the thumb is under the pointer, in the middle";
    Release(middle);
}

TEST_F(PlusMemoTest, RepeatEndsWhenTheCaptureIsTakenAway)
{
    Fill(40);
    Press(DownArrow());
    // No release is sent. Losing the capture alone has to end the repeat, and the one line from
    // the press itself stays.
    Form->ReleaseMouseCapture();
    Wait(TPlusMemo::RepeatDelayMs);
    for (int i = 0; i < 10; ++i)
        Wait(TPlusMemo::RepeatIntervalMs);
    EXPECT_EQ(Memo->TopLine(), 1) << "a press whose release can no longer arrive must not scroll for ever";
}

TEST_F(PlusMemoTest, EverythingFitsSoNothingScrolls)
{
    Fill(3);
    // MaxTop would be negative here, so this also guards against a top line below 0, from the
    // mouse or from SetTopLine.
    ASSERT_LT(Memo->LineCount(), Memo->VisibleLines());
    Click(DownArrow());
    Click(TrackNearBottom());
    Wheel(-5);
    Memo->SetTopLine(2);
    EXPECT_EQ(Memo->TopLine(), 0);
}

TEST_F(PlusMemoTest, PressesOnTheBarRaiseNoClientEvents)
{
    Fill(40);
    int clicks = 0, downs = 0;
    Memo->OnClick = [&](TObject*) { ++clicks; };
    Memo->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    Click(DownArrow());
    Click(TrackNearBottom());
    EXPECT_EQ(clicks, 0) << "the scroll bar is outside the client area";
    EXPECT_EQ(downs, 0);
    // The same handlers must fire for a press on the text, which shows that the zeros above are
    // not due to handlers that were never connected.
    Click({60, 50});
    EXPECT_EQ(clicks, 1) << "a click on the text is the memo's";
    EXPECT_EQ(downs, 1);
}

// --- Text and view -------------------------------------------------------------------

TEST_F(PlusMemoTest, LongLinesWrapAtTheWidthBesideTheScrollBar)
{
    // Every display line fits the client width (the memo without its bar),
    // and none could have taken the next word as well.
    const std::string paragraph =
        "Help text is wrapped at the width of the memo that the scroll bar leaves, breaking between words, "
        "so that a reader never has to scroll sideways to read the end of a sentence in these pages.";
    Memo->Lines().Add(paragraph);
    ASSERT_EQ(Memo->ClientWidth(), 160 - TPlusMemo::ScrollBarWidth);
    TCanvas measure;
    // Widths depend on the font, so the measuring canvas must use the memo's own.
    measure.Font = Memo->Font();
    std::string joined;
    ASSERT_GE(Memo->LineCount(), 4);
    for (int i = 0; i < Memo->LineCount(); ++i) {
        const std::string line = Memo->DisplayLine(i);
        EXPECT_LE(measure.TextWidth(line), Memo->ClientWidth()) << "line " << i << " '" << line << "' is too wide";
        if (i + 1 < Memo->LineCount()) {
            const std::string next = Memo->DisplayLine(i + 1);
            // When the next row is a single word, find gives npos and substr takes the whole row,
            // so the last row needs no special case.
            const std::string withNextWord = line + " " + next.substr(0, next.find(' '));
            // Adding the next word must go past the width, with 4 pixels of tolerance.
            EXPECT_GT(measure.TextWidth(withNextWord), Memo->ClientWidth() - 4)
                << "line " << i << " '" << line << "' was broken too early";
        }
        // The blank at a break belongs to neither row, so it is put back here. Equality with the
        // paragraph then shows that no character was lost or doubled.
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, paragraph);

    // A word wider than the memo is broken, not cut off.
    Memo->Lines().Clear();
    // There is no blank to break at, so the pieces are joined below without one.
    const std::string word(40, 'W');
    Memo->Lines().Add(word);
    ASSERT_GE(Memo->LineCount(), 2);
    joined.clear();
    for (int i = 0; i < Memo->LineCount(); ++i) {
        EXPECT_LE(measure.TextWidth(Memo->DisplayLine(i)), Memo->ClientWidth()) << "piece " << i;
        joined += Memo->DisplayLine(i);
    }
    EXPECT_EQ(joined, word);
}

TEST_F(PlusMemoTest, NewWidthRewrapsAndKeepsTheLineOnTop)
{
    // Two-digit numbers keep the paragraphs equally long, so each one takes the same number of
    // rows.
    for (int i = 10; i < 30; ++i)
        Memo->Lines().Add(std::to_string(i) + " The quick brown fox jumps over the lazy dog.");
    const int narrow = Memo->LineCount();
    ASSERT_EQ(narrow % 20, 0) << "lines of equal length wrap alike";
    const int perLine = narrow / 20;
    ASSERT_GE(perLine, 2);
    // The first row of the sixth paragraph, the one numbered 15. If each took 3 rows this would be
    // row 15, and after the widening it must become row 5.
    Memo->SetTopLine(5 * perLine);
    ASSERT_EQ(Memo->DisplayLine(Memo->TopLine()).substr(0, 3), "15 ");

    Memo->SetWidth(600);
    EXPECT_EQ(Memo->LineCount(), 20) << "each line fits at 600 pixels";
    EXPECT_EQ(Memo->DisplayLine(Memo->TopLine()).substr(0, 3), "15 ")
        << "the line on top before the new width should stay on top, got top line " << Memo->TopLine();
}

TEST_F(PlusMemoTest, ClearingStartsAtTheTopAndAppendingKeepsTheView)
{
    Fill(40);
    Memo->SetTopLine(10);
    Memo->Lines().Add("one more");
    EXPECT_EQ(Memo->TopLine(), 10) << "appending should not move the view";
    App->ProcessMessages();

    Memo->Lines().Clear();
    EXPECT_EQ(Memo->LineCount(), 0);
    EXPECT_EQ(Memo->TopLine(), 0);
    App->ProcessMessages();
    Fill(40);
    EXPECT_EQ(Memo->TopLine(), 0) << "refilled after a clear, the text shows from its first line";

    // Cleared and refilled with the same lines before anything was drawn again,
    // as a help page filled twice with its text.
    Memo->SetTopLine(10);
    // Draws the scrolled view, so that the clear and refill below happen with no drawing between
    // them.
    App->ProcessMessages();
    Memo->Lines().Clear();
    Fill(40);
    EXPECT_EQ(Memo->TopLine(), 0) << "a clear must reset the view even when the same text follows, got "
                                  << Memo->TopLine();

    // Replaced within one update, as a form description does.
    Memo->SetTopLine(10);
    // Inside the update the memo may hear of the change only at EndUpdate, when the new count
    // equals the old one, so the reset cannot rest on seeing an empty list.
    Memo->Lines().BeginUpdate();
    Memo->Lines().Clear();
    for (int i = 0; i < 40; ++i)
        Memo->Lines().Add("Other " + std::to_string(i));
    Memo->Lines().EndUpdate();
    EXPECT_EQ(Memo->TopLine(), 0) << "replaced text should show from its first line, got " << Memo->TopLine();
    App->ProcessMessages();
}

TEST_F(PlusMemoTest, DragSelectsTextAcrossWrappedLines)
{
    const std::string line = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    Memo->Lines().Add(line);
    Memo->Lines().Add("second");
    // More than two rows for two lines means the first one wrapped, which the selection has to
    // cross.
    ASSERT_GT(Memo->LineCount(), 2);

    // From the left of the first row to beyond the last row's end: all of it.
    Press({21, 12});
    Move({170 - 20, 105});
    // A row break made by wrapping adds nothing to the text; only the break between the two real
    // lines gives a newline.
    EXPECT_EQ(Memo->SelText(), line + "\nsecond");
    Release({170 - 20, 105});
    App->ProcessMessages();
    bool highlighted = false, highlightText = false;
    // Scans inside the first row only, a little in from the memo's edges.
    for (int y = 11; y < 26; ++y)
        for (int x = 22; x < 80; ++x) {
            highlighted |= Pixel(x, y) == kHighlight;
            highlightText |= Pixel(x, y) == kWhite;
        }
    EXPECT_TRUE(highlighted) << "the selection is drawn on the highlight colour";
    EXPECT_TRUE(highlightText);

    // A press without a drag leaves nothing selected.
    Click({40, 12});
    EXPECT_FALSE(Memo->HasSelection());
    EXPECT_EQ(Memo->SelText(), "");
    // The whole text area, without the bar, must be free of the highlight colour after the
    // selection is dropped.
    for (int y = 10; y < 110; ++y)
        for (int x = 20; x < BarX(); ++x)
            ASSERT_NE(Hex(Pixel(x, y)), Hex(kHighlight)) << x << "," << y;
}

// --- The look -------------------------------------------------------------------------

TEST_F(PlusMemoTest, RendersBlackTextOnWhiteAndTheWindows3ScrollBar)
{
    Memo->Lines().Add("Hello");
    App->ProcessMessages();
    // The bar is always there; while everything fits its arrows are grey and it has no thumb.
    const int x0 = BarX(), yTop = 10, yBottom = 110;
    EXPECT_EQ(Hex(Pixel(x0 + 7, yTop + 6)), Hex(kShadow)) << "greyed up arrow tip";
    EXPECT_EQ(Hex(Pixel(x0 + 7, yBottom - 16 + 9)), Hex(kShadow)) << "greyed down arrow tip";
    // This column is the thumb's white highlight once there is a thumb, as the probes below show,
    // so the face colour here means there is none.
    EXPECT_EQ(Hex(Pixel(x0 + 1, yTop + 20)), Hex(kFace)) << "no thumb while everything fits";

    Fill(40);
    App->ProcessMessages();
    // Text: black ink on white, from the top left of the text area.
    int ink = 0;
    for (int y = yTop; y < yTop + 15; ++y)
        for (int x = 20; x < 60; ++x)
            ink += Pixel(x, y) == kBlack;
    EXPECT_GT(ink, 10) << "expected black glyph pixels in the first line";
    EXPECT_EQ(Hex(Pixel(20, yBottom - 1)), Hex(kWhite)) << "white below the text's left margin";
    EXPECT_EQ(Hex(Pixel(x0 - 1, yTop + 50)), Hex(kWhite));

    // Offsets count from the bar's top left corner. A raised button has a black frame, one pixel
    // of highlight and two of shadow. The up arrow widens from one pixel on row 6 to seven on row
    // 9, x0 + 4 to x0 + 10; the down arrow is the same shape upside down, so its tip is on row 9
    // of its button.
    struct Probe {
        const char* What;
        int X, Y;
        std::uint32_t Expected;
    } probes[] = {
        {"bar frame, left", x0, yTop + 50, kBlack},
        {"bar frame, right", x0 + 15, yTop + 50, kBlack},
        {"track", x0 + 8, yTop + 50, kFace},
        {"up arrow frame", x0 + 8, yTop, kBlack},
        {"up arrow frame, bottom", x0 + 8, yTop + 15, kBlack},
        {"up arrow highlight", x0 + 1, yTop + 8, kWhite},
        {"up arrow face", x0 + 3, yTop + 3, kFace},
        {"up arrow shadow", x0 + 14, yTop + 8, kShadow},
        {"up arrow shadow, inner", x0 + 13, yTop + 8, kShadow},
        {"up arrow face beside the shadow", x0 + 12, yTop + 8, kFace},
        {"up arrow shadow, bottom", x0 + 8, yTop + 13, kShadow},
        {"up arrow tip", x0 + 7, yTop + 6, kBlack},
        {"up arrow left of tip", x0 + 6, yTop + 6, kFace},
        {"up arrow base", x0 + 4, yTop + 9, kBlack},
        {"up arrow base end", x0 + 10, yTop + 9, kBlack},
        {"up arrow past the base", x0 + 11, yTop + 9, kFace},
        {"down arrow frame", x0 + 8, yBottom - 1, kBlack},
        {"down arrow tip", x0 + 7, yBottom - 16 + 9, kBlack},
        {"down arrow base", x0 + 4, yBottom - 16 + 6, kBlack},
        {"thumb highlight", x0 + 1, yTop + 20, kWhite},
        {"thumb face", x0 + 7, yTop + 22, kFace},
        {"thumb frame, bottom", x0 + 8, yTop + 30, kBlack},
        {"track below the thumb", x0 + 8, yTop + 32, kFace},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Hex(Pixel(p.X, p.Y)), Hex(p.Expected)) << p.What << " at " << p.X << "," << p.Y;

    // Held, the arrow looks pressed: its tip moves one pixel right and down.
    Press(DownArrow());
    EXPECT_EQ(Hex(Pixel(x0 + 8, yBottom - 16 + 10)), Hex(kBlack)) << "pressed down arrow tip";
    // While raised this column is the white highlight, so the shadow colour tells the pressed face
    // from the raised one.
    EXPECT_EQ(Hex(Pixel(x0 + 1, yBottom - 16 + 8)), Hex(kShadow)) << "pressed arrow's shadow on the left";
    Release(DownArrow());
    EXPECT_EQ(Hex(Pixel(x0 + 7, yBottom - 16 + 9)), Hex(kBlack)) << "released down arrow tip";
}

// --- On the about window ----------------------------------------------------------------

class HelpMemoOnAboutWindow : public AboutWindowTest {};

TEST_F(HelpMemoOnAboutWindow, FormDescriptionGivesTheHelpMemosTheirLook)
{
    // The name's number and the Tag must agree for all five memos.
    for (int i = 0; i < 5; ++i) {
        auto* memo = dynamic_cast<TPlusMemo*>(AboutWindow->FindComponent("PlusMemoHelp" + std::to_string(i)));
        ASSERT_NE(memo, nullptr) << "PlusMemoHelp" << i;
        EXPECT_EQ(memo->Tag(), i);
        EXPECT_EQ(memo->Font().Name(), "Arial");
        EXPECT_EQ(memo->Font().Height(), -13);
        EXPECT_EQ(memo->Color(), clWhite);
        EXPECT_EQ(memo->ScrollBars(), TScrollStyle::ssVertical);
        EXPECT_EQ(memo->Width(), 370);
        EXPECT_EQ(memo->Height(), 398);
        EXPECT_EQ(memo->Cursor(), TCursor::crArrow);
    }
    auto* memo = static_cast<TPlusMemo*>(AboutWindow->FindComponent("PlusMemoHelp0"));
    ASSERT_EQ(memo->Lines().Count(), 1);
    EXPECT_EQ(memo->Lines()[0], "No help was included with this program.");

    // On the help page: the text in black, the greyed bar at the memo's right edge.
    static_cast<TNotebook*>(AboutWindow->FindComponent("Notebook1"))->SetPageIndex(7);
    App->ProcessMessages();
    const TRect r = memo->RectInForm();
    int ink = 0;
    for (int y = r.Top; y < r.Top + 16; ++y)
        for (int x = r.Left; x < r.Left + 100; ++x)
            ink += ScreenPixel(x, y) == kBlack;
    EXPECT_GT(ink, 10) << "the help text is drawn";
    const int x0 = r.Right - TPlusMemo::ScrollBarWidth;
    EXPECT_EQ(Hex(ScreenPixel(x0, r.Top + 100)), Hex(kBlack)) << "bar frame";
    EXPECT_EQ(Hex(ScreenPixel(x0 + 7, r.Top + 6)), Hex(kShadow)) << "greyed up arrow";

    // Help text longer than the page scrolls with the wheel over it.
    memo->Lines().Clear();
    for (int i = 0; i < 100; ++i)
        memo->Lines().Add("Help line " + std::to_string(i));
    // One notch towards the user, sent at a point inside the memo's text, scrolls three lines as
    // it does on the plain form.
    Send(NativeEvents::Wheel(r.Left + 50, r.Top + 50, -1));
    App->ProcessMessages();
    EXPECT_EQ(memo->TopLine(), 3);
}

} // namespace
