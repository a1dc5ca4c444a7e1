// The toolkit's own rules that the program's pages and games lean on: update
// scopes, the Align order, timers and mouse dispatch.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/ClickSequence.h"
#include "platform/vcl/Hints.h"
#include "platform/win32/User.h"
#include "tests/ToolkitTestSupport.h"

namespace {

// The scope's destructor ends the update while the exception unwinds the block, so the count is
// already back to 0 and the one pending change already reported when the checks run. Both Add
// calls together make that single report.
TEST(StringsUpdateScope, AnExceptionInsideTheScopeStillEndsTheUpdate)
{
    TStrings lines;
    int changes = 0;
    lines.OnChange = [&] { ++changes; };
    try {
        TStrings::UpdateScope update(lines);
        lines.Add("a");
        lines.Add("b");
        // Only indexes 0 and 1 exist after the two Add calls, so index 5 raises the exception that
        // leaves the scope early.
        lines.SetStrings(5, "out of bounds");
    } catch (const std::exception&) {
    }
    EXPECT_EQ(lines.UpdateCount(), 0);
    EXPECT_EQ(changes, 1) << "the changes made before the exception are reported once";
    // With no scope open, one Add gives one report, from 1 to 2. An update count left above 0
    // would hold this change back.
    lines.Add("c");
    EXPECT_EQ(changes, 2) << "later changes are reported again";
}

} // namespace

namespace {

// --- Double clicks --------------------------------------------------------------

struct PressCase {
    // The defaults let a case spell out only what matters to it: {0} is a left press at 10,10 in
    // window 0, and {100, 12, 8} is one at 100 ms at another place. The initialisers are
    // positional, so the order of the fields must stay.
    const char* Name;
    struct Press {
        std::int64_t Time;
        int X = 10, Y = 10;
        TMouseButton Button = TMouseButton::mbLeft;
        // An index into the test's windowTags, so only 0 and 1 are valid.
        int Window = 0;
    };
    std::vector<Press> Presses;
    // It has to be as long as Presses, because the whole vectors are compared.
    std::vector<int> Clicks; // what each press reports
};

// A press counts as the second one only if button and window match the press before it, it comes
// at most 500 ms later and it lies at most two pixels away on each axis. After a 2 the count
// starts over, so a third quick press gives 1.
TEST(ClickSequence, PressTimingsAndPlaces)
{
    using B = TMouseButton;
    // In "slow then quick" the press at 700 comes too late for the one at 0 and becomes a new
    // first press, and the one at 900 is 200 ms after it, which gives 1, 1, 2. A button pressed in
    // between also replaces the remembered press, so the left press at 200 finds a right one
    // before it. A clock that goes back by 100 ms gives no double click, although the difference
    // is below 500.
    const PressCase cases[] = {
        {"one press", {{0}}, {1}},
        {"two quick presses", {{0}, {300}}, {1, 2}},
        {"four presses 0.3 s apart", {{0}, {300}, {600}, {900}}, {1, 2, 1, 2}},
        {"six quick presses", {{0}, {10}, {20}, {30}, {40}, {50}}, {1, 2, 1, 2, 1, 2}},
        {"at the double-click time", {{0}, {500}}, {1, 2}},
        {"past the double-click time", {{0}, {501}}, {1, 1}},
        {"slow then quick", {{0}, {700}, {900}}, {1, 1, 2}},
        {"two pixels off", {{0, 10, 10}, {100, 12, 8}}, {1, 2}},
        {"three pixels off", {{0, 10, 10}, {100, 13, 10}}, {1, 1}},
        {"another button between", {{0}, {100, 10, 10, B::mbRight}, {200}}, {1, 1, 1}},
        {"right double click", {{0, 10, 10, B::mbRight}, {100, 10, 10, B::mbRight}}, {1, 2}},
        {"another window", {{0}, {100, 10, 10, B::mbLeft, 1}}, {1, 1}},
        {"clock going back", {{1000}, {900}}, {1, 1}},
    };
    // Two different addresses stand in for two windows. There is no window object behind them, so
    // Press may compare these pointers but not read through them.
    const int windowTags[2] = {};
    for (const PressCase& c : cases) {
        // A new sequence for each case, or the last press of one case could pair with the first
        // press of the next.
        TClickSequence sequence;
        std::vector<int> got;
        for (const auto& p : c.Presses)
            got.push_back(sequence.Press(reinterpret_cast<const TNativeWindow*>(&windowTags[p.Window]), p.Button,
                                         p.X, p.Y, p.Time));
        EXPECT_EQ(got, c.Clicks) << c.Name;
    }
}

// It adds nothing to the toolkit fixture and only gives the tests a suite name; the tests of
// alignment, form position and the user32 calls use it too.
class DispatchTest : public ToolkitTest {};

TEST_F(DispatchTest, FourQuickClicksAreClickDoubleClickClickDoubleClick)
{
    TPanel* panel = AddPanel(10, 10, 100, 40);
    std::string seen;
    panel->OnClick = [&](TObject*) { seen += 'C'; };
    panel->OnDblClick = [&](TObject*) { seen += 'D'; };
    // The press is recorded as w when the shift state carries ssDouble and as v when it does not,
    // so the string shows both the order of the events and how each press was classified.
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) { seen += (shift & ssDouble) ? 'w' : 'v'; };
    for (int i = 0; i < 4; ++i) {
        Send(TNativeEvent::Kind::MouseDown, 50, 30, TMouseButton::mbLeft, 0);
        App->ProcessMessages();
        Release(50, 30);
        // Each press comes 300 ms after the one before, inside the 500 ms limit. Even so the third
        // press starts a new pair, because the second one completed the first pair.
        Backend->Advance(300);
    }
    // The second press of a double click reports mouse-down and double click, not click.
    EXPECT_EQ(seen, "vCwDvCwD");
}

} // namespace

namespace {

// --- Align ----------------------------------------------------------------------

struct AlignChild {
    TAlign Align;
    int Left, Top, Width, Height;
    bool Visible = true;
};

struct AlignCase {
    const char* Name;
    std::vector<AlignChild> Children; // in creation (z) order
    // Matched to Children by index, so the two lists of a case need the same length and order.
    std::vector<TRect> Expected;      // left, top, width, height of each, in the same order
};

// The last two values are a width and a height, unlike those of a brace-initialised TRect, which
// are the right and bottom edges: B(160, 10, 40, 80) reaches from x 160 to 200 and from y 10 to
// 90.
TRect B(int left, int top, int width, int height) { return TRect::FromBounds(left, top, width, height); }

// The sizes come from a 200 by 100 parent. Top and bottom strips take its full width first, left
// and right strips share the height that remains, and the client control gets the rest. A strip
// keeps its own thickness and loses its other design size.
TEST_F(DispatchTest, AlignPlacesTopBottomLeftRightThenClient)
{
    using A = TAlign;
    // Two cases worked out: with bottom strips 10 and 15 high, the one designed lower lands at 100
    // - 15 = 85 and the other above it at 85 - 10 = 75. With sides 150 and 80 wide, the right one
    // starts at 200 - 80 = 120 and overlaps the left one, so the client at 150 gets width 0, not
    // 120 - 150 = -30.
    const AlignCase cases[] = {
        {"top strips by position, not creation",
         {{A::alTop, 0, 50, 10, 10}, {A::alTop, 0, 0, 10, 20}},
         {B(0, 20, 200, 10), B(0, 0, 200, 20)}},
        {"top strips at the same position keep z-order",
         {{A::alTop, 0, 5, 10, 10}, {A::alTop, 0, 5, 10, 20}},
         {B(0, 0, 200, 10), B(0, 10, 200, 20)}},
        {"bottom strips: the lowest goes to the bottom",
         {{A::alBottom, 0, 10, 10, 10}, {A::alBottom, 0, 80, 10, 15}},
         {B(0, 75, 200, 10), B(0, 85, 200, 15)}},
        {"sides fill the height between top and bottom strips",
         {{A::alLeft, 0, 0, 30, 5}, {A::alBottom, 0, 0, 5, 10}, {A::alTop, 0, 0, 5, 10}, {A::alRight, 0, 0, 40, 5}},
         {B(0, 10, 30, 80), B(0, 90, 200, 10), B(0, 0, 200, 10), B(160, 10, 40, 80)}},
        {"left strips by position, right strips the rightmost first",
         {{A::alLeft, 50, 0, 20, 5}, {A::alLeft, 0, 0, 10, 5}, {A::alRight, 100, 0, 30, 5}, {A::alRight, 150, 0, 25, 5}},
         {B(10, 0, 20, 100), B(0, 0, 10, 100), B(145, 0, 30, 100), B(175, 0, 25, 100)}},
        {"the client control takes what is left, wherever it was created",
         {{A::alClient, 7, 7, 7, 7}, {A::alTop, 0, 0, 5, 10}, {A::alLeft, 0, 0, 20, 5}},
         {B(20, 10, 180, 90), B(0, 0, 200, 10), B(0, 10, 20, 90)}},
        {"a hidden strip takes no room",
         {{A::alTop, 0, 0, 5, 30, false}, {A::alTop, 0, 40, 5, 10}, {A::alClient, 0, 0, 5, 5}},
         {B(0, 0, 5, 30), B(0, 0, 200, 10), B(0, 10, 200, 90)}},
        {"strips wider than the space leave the client empty",
         {{A::alLeft, 0, 0, 150, 5}, {A::alRight, 0, 0, 80, 5}, {A::alClient, 0, 0, 5, 5}},
         {B(0, 0, 150, 100), B(120, 0, 80, 100), B(150, 0, 0, 100)}},
        {"unaligned controls stay put",
         {{A::alNone, 3, 4, 5, 6}, {A::alTop, 0, 0, 5, 10}},
         {B(3, 4, 5, 6), B(0, 0, 200, 10)}},
    };
    for (const AlignCase& c : cases) {
        TPanel* parent = AddPanel(0, 0, 200, 100);
        // The expected rectangles use all of the 200 by 100 area and leave no room for an outer
        // bevel.
        parent->SetBevelOuter(TBevelCut::bvNone);
        // Laid out once with every design position known, as a form description loads.
        parent->DisableAlign();
        std::vector<TPanel*> panels;
        for (const AlignChild& a : c.Children) {
            TPanel* p = AddPanel(a.Left, a.Top, a.Width, a.Height, parent);
            p->SetVisible(a.Visible);
            p->SetAlign(a.Align);
            panels.push_back(p);
        }
        // The layout has to wait until here. Aligned one at a time, the first strip of the first
        // case would move from top 50 to top 0 before the second one, designed at top 0, existed,
        // and the order by design position would be lost.
        parent->EnableAlign();
        for (size_t i = 0; i < panels.size(); ++i) {
            const TRect got = panels[i]->BoundsRect();
            const TRect& want = c.Expected[i];
            EXPECT_EQ(got, want) << c.Name << ": child " << i << " is at " << got.Left << "," << got.Top << " "
                                 << got.Width() << "x" << got.Height() << ", expected " << want.Left << ","
                                 << want.Top << " " << want.Width() << "x" << want.Height();
        }
        delete parent;
    }
}

// --- Timers ---------------------------------------------------------------------

class TimerTest : public ToolkitTest {
protected:
    // The handler keeps a reference to the counter, so the counter has to live for as long as the
    // timer can fire. The form is the timer's owner, which is why the tests here don't delete it
    // at their end.
    TTimer* MakeTimer(unsigned interval, int& fired)
    {
        auto* t = new TTimer(Form);
        t->SetInterval(interval);
        t->OnTimer = [&fired](TObject*) { ++fired; };
        return t;
    }
    // The clock jumps by the whole amount before the loop runs once, so a long run is seen as one
    // late pass, not as many small steps.
    void Run(std::int64_t ms)
    {
        Backend->Advance(ms);
        App->ProcessMessages();
    }
};

TEST_F(TimerTest, EnablingAndChangingTheIntervalRestartIt)
{
    int fired = 0;
    TTimer* t = MakeTimer(100, fired);
    Run(60);
    t->SetEnabled(false);
    Run(100);
    EXPECT_EQ(fired, 0) << "a disabled timer does not fire";
    t->SetEnabled(true);
    // 60 ms had already passed before the timer was disabled. If they still counted, it would be
    // due after 40 ms here and would fire in this run.
    Run(60);
    EXPECT_EQ(fired, 0) << "enabling restarts the interval";
    Run(40);
    EXPECT_EQ(fired, 1);

    Run(60);
    // 60 ms have passed since the last event, more than the new interval of 50, so a timer that
    // counted from that event would fire at once. Counted from the change, it is due at exactly
    // 50.
    t->SetInterval(50);
    Run(49);
    EXPECT_EQ(fired, 1) << "a new interval counts from the change";
    Run(1);
    EXPECT_EQ(fired, 2);
    t->SetInterval(50);
    Run(50);
    EXPECT_EQ(fired, 3) << "setting the same interval changes nothing";

    // The timer stays enabled here; the interval alone stops it.
    t->SetInterval(0);
    Run(1000);
    EXPECT_EQ(fired, 3) << "interval 0 stops it";
}

// At 350 ms three intervals have passed, yet one event comes. The next is due at 350 + 100 = 450,
// not at the missed grid point of 400, which would fall inside the 99 ms run.
TEST_F(TimerTest, ALateTimerFiresOnceAndCountsOnFromThen)
{
    int fired = 0;
    MakeTimer(100, fired);
    Run(350);
    EXPECT_EQ(fired, 1);
    Run(99);
    EXPECT_EQ(fired, 1);
    Run(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, ATimerFreedInItsOwnEventOrByAnotherIsNotFiredAgain)
{
    int first = 0, second = 0;
    TTimer* a = MakeTimer(100, first);
    TTimer* b = MakeTimer(100, second);
    // Both timers are due in the same pass, and this event frees the other one before its turn.
    // The delete of a stands last because a owns this handler and the captured references in it,
    // so nothing may use them afterwards.
    a->OnTimer = [&](TObject*) {
        ++first;
        delete b;
        delete a;
    };
    Run(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "freed before its turn in the same pass";
    int third = 0;
    // A fresh timer has to fire normally, which shows that the two deletions inside the pass left
    // the loop able to serve timers.
    MakeTimer(10, third);
    Run(10);
    EXPECT_EQ(third, 1) << "the loop goes on";
}

TEST(TimerBeforeApplication, RunsOnceTheApplicationExistsWithItsWholeInterval)
{
    int fired = 0;
    // It has no owner, so the test deletes it itself, and it is made while no application exists.
    auto* t = new TTimer(nullptr);
    t->SetInterval(100);
    t->OnTimer = [&](TObject*) { ++fired; };
    {
        auto backend = std::make_unique<THeadlessBackend>();
        // The pointer is taken before the backend moves into the application, and it is good only
        // inside this block, where the application that owns the backend lives.
        THeadlessBackend* clock = backend.get();
        // With the clock at 5000, a timer that had noted 0 as its start would be 4900 ms overdue
        // and would fire in the first pass.
        clock->Advance(5000);
        THeadlessApplication app(std::move(backend));
        // The interval counts from the application's start, not from a clock
        // that did not run yet when the timer was made.
        app.ProcessMessages();
        EXPECT_EQ(fired, 0) << "fired at once";
        clock->Advance(99);
        app.ProcessMessages();
        EXPECT_EQ(fired, 0) << "fired before its interval";
        clock->Advance(1);
        app.ProcessMessages();
        EXPECT_EQ(fired, 1);
        // Freed while the application still runs, so the next 100 ms also show that a deleted
        // timer is no longer served.
        delete t;
        clock->Advance(100);
        app.ProcessMessages();
    }
    EXPECT_EQ(fired, 1);
}

// --- Mouse dispatch ---------------------------------------------------------------

TEST_F(DispatchTest, APressCapturesTheMouseForItsControlUntilRelease)
{
    TPanel* a = AddPanel(10, 10, 100, 40);
    TPanel* b = AddPanel(150, 10, 100, 40);
    std::string seen;
    // The handlers outlive this call, so they copy the tag and hold a reference only to seen,
    // which belongs to the test. The coordinates they record are relative to their own panel.
    auto record = [&](TPanel* p, char tag) {
        p->OnMouseDown = [&seen, tag](TObject*, TMouseButton, TShiftState, int x, int y) {
            seen += std::string(1, tag) + "down " + std::to_string(x) + "," + std::to_string(y) + ";";
        };
        p->OnMouseMove = [&seen, tag](TObject*, TShiftState, int x, int y) {
            seen += std::string(1, tag) + "move " + std::to_string(x) + "," + std::to_string(y) + ";";
        };
        p->OnMouseUp = [&seen, tag](TObject*, TMouseButton, TShiftState, int x, int y) {
            seen += std::string(1, tag) + "up " + std::to_string(x) + "," + std::to_string(y) + ";";
        };
        p->OnClick = [&seen, tag](TObject*) { seen += std::string(1, tag) + "click;"; };
    };
    record(a, 'a');
    record(b, 'b');

    Press(20, 20);
    EXPECT_TRUE(static_cast<THeadlessWindow*>(Form->NativeWindow())->Captured);
    // The point lies over b, but a holds the mouse: 160 in the form is 160 - 10 = 150 in a, beyond
    // its width of 100. For b the same point would be 10,10.
    Send(TNativeEvent::Kind::MouseMove, 160, 20);
    App->ProcessMessages();
    Release(160, 20);
    EXPECT_EQ(seen, "adown 10,10;amove 150,10;aup 150,10;") << "a release outside the pressed control is no click";
    EXPECT_FALSE(static_cast<THeadlessWindow*>(Form->NativeWindow())->Captured);

    seen.clear();
    Press(20, 20);
    Send(TNativeEvent::Kind::MouseMove, 160, 20);
    Send(TNativeEvent::Kind::MouseMove, 30, 20);
    App->ProcessMessages();
    Release(30, 20);
    EXPECT_EQ(seen, "adown 10,10;amove 150,10;amove 20,10;aclick;aup 20,10;")
        << "back over the control the release clicks it, before the release is reported";

    seen.clear();
    Send(TNativeEvent::Kind::MouseMove, 160, 20);
    App->ProcessMessages();
    EXPECT_EQ(seen, "bmove 10,10;") << "without a press the move goes to the control under the pointer";
}

TEST_F(DispatchTest, ADisabledControlPassesThePressToItsParent)
{
    TPanel* parent = AddPanel(10, 10, 200, 100);
    TPanel* child = AddPanel(20, 20, 50, 30, parent);
    TPanel* grandchild = AddPanel(5, 5, 10, 10, child);
    std::string seen;
    parent->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        seen += "parent " + std::to_string(x) + "," + std::to_string(y) + ";";
    };
    parent->OnClick = [&](TObject*) { seen += "parent click;"; };
    child->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { seen += "child;"; };
    grandchild->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { seen += "grandchild;"; };

    // The grandchild is still enabled itself. The point is 7,7 in the child and so inside the
    // grandchild, which covers 5 to 15, yet the press goes past both and reaches the parent as 20
    // + 7 = 27 on each axis.
    child->SetEnabled(false);
    Click(10 + 20 + 7, 10 + 20 + 7);
    EXPECT_EQ(seen, "parent 27,27;parent click;") << "the disabled child and what it holds are transparent";
    child->SetEnabled(true);
    seen.clear();
    Click(10 + 20 + 7, 10 + 20 + 7);
    EXPECT_EQ(seen, "grandchild;");
}

// --- Drawing on a hidden page --------------------------------------------------------

TEST_F(DispatchTest, AFormDockedOnAHiddenPageDrawsNothing)
{
    auto* notebook = new TNotebook(Form);
    notebook->SetParent(Form);
    notebook->SetBounds(0, 0, 300, 200);
    TPage* pages[2];
    for (TPage*& page : pages) {
        page = new TPage(Form);
        page->SetParent(notebook);
    }
    notebook->SetPageIndex(0);
    auto* docked = new TForm(Form);
    docked->SetBorderStyle(TFormBorderStyle::bsNone);
    docked->SetParent(pages[1]);
    docked->SetBounds(20, 20, 40, 40);
    // Plain new runs only the constructors, so the step that the VCL takes once an object is
    // complete is called by hand, before the form is shown.
    docked->AfterConstruction();
    docked->Show();
    App->ProcessMessages();

    // The docked form's drawing ends up in the frame of the top-level form. The reference stays
    // bound to that frame, so later reads see later drawing.
    const TPixelBuffer& frame = Form->Frame();
    const std::uint32_t before = frame.Pixel(30, 30);
    // It draws straight through the docked form's canvas, outside a paint event, so being on a
    // hidden page has to suppress this path as well. The fill covers the form's whole 40 by 40
    // area.
    auto draw = [&] {
        TCanvas& canvas = docked->Canvas();
        canvas.Brush.Color = clRed;
        canvas.FillRect({0, 0, 40, 40});
        App->ProcessMessages();
    };
    draw();
    EXPECT_EQ(frame.Pixel(30, 30), before) << "page 1 is hidden";
    notebook->SetPageIndex(1);
    App->ProcessMessages();
    draw();
    EXPECT_EQ(frame.Pixel(30, 30), 0xFF0000u & 0xFFFFFFu);
    // The docked form covers x from 20 to 59, so 19 and 70 lie on either side of it and should
    // show the same background.
    EXPECT_EQ(frame.Pixel(19, 30), frame.Pixel(70, 30)) << "nothing outside the docked form";
}

} // namespace

namespace {

// --- Form position ------------------------------------------------------------------

TEST_F(DispatchTest, PositionPlacesATopLevelFormWhenItIsFirstShown)
{
    TForm* main = nullptr;
    // poMainFormCenter centres on the form made through CreateForm, so its bounds enter the last
    // expected position. The forms under test are made with new instead.
    App->CreateForm(main);
    main->SetBorderStyle(TFormBorderStyle::bsNone);
    main->SetBounds(100, 100, 300, 200);
    main->Show();
    // For a 100 by 50 form on a 1920 by 1080 screen the centre position is 910,515. Over the main
    // form it is 100 + 100 = 200 and 100 + 75 = 175. Both differ from the design position 7,9, so
    // a form that was not placed shows up.
    struct Case {
        TPosition Position;
        TPoint Expected;
    } cases[] = {
        {TPosition::poDesigned, {7, 9}},
        {TPosition::poDefault, {7, 9}},
        {TPosition::poScreenCenter, {(1920 - 100) / 2, (1080 - 50) / 2}},
        {TPosition::poMainFormCenter, {100 + (300 - 100) / 2, 100 + (200 - 50) / 2}},
    };
    for (const Case& c : cases) {
        auto* form = new TForm(App.get());
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(7, 9, 100, 50);
        form->SetPosition(c.Position);
        form->AfterConstruction();
        form->Show();
        EXPECT_EQ((TPoint{form->Left(), form->Top()}), c.Expected) << static_cast<int>(c.Position);
        EXPECT_EQ(form->NativeWindow()->Bounds().Left, c.Expected.X);
        // Moved and shown again, it stays where it was put.
        form->Hide();
        // Placement belongs to the first showing only. If the second Show centred the form again,
        // it would overwrite 1,2.
        form->SetBounds(1, 2, 100, 50);
        form->Show();
        EXPECT_EQ((TPoint{form->Left(), form->Top()}), (TPoint{1, 2}));
        delete form;
    }
}

} // namespace

namespace {

// --- Hints ------------------------------------------------------------------------

class HintTest : public ToolkitTest {
protected:
    // The hint code goes by the move event and also by the backend's cursor position when the
    // pause ends, so the two have to agree. Moving only the cursor makes a pending hint lapse.
    void MoveTo(int x, int y)
    {
        Backend->SetCursorPos(Form->ClientToScreen({x, y}));
        Send(TNativeEvent::Kind::MouseMove, x, y);
        App->ProcessMessages();
    }
    void Run(std::int64_t ms)
    {
        Backend->Advance(ms);
        App->ProcessMessages();
    }
    // Null while no hint shows, so most checks compare the pointer itself before anything reads
    // the window.
    THeadlessWindow* HintWindow() const { return static_cast<THeadlessWindow*>(Hints::Window()); }
};

TEST_F(HintTest, AHintShowsAfterThePauseBelowThePointerAndGoesAfterTheHidePause)
{
    TPanel* button = AddPanel(10, 10, 60, 20);
    button->SetHint("Start game");
    button->SetShowHint(true);
    TPanel* other = AddPanel(100, 10, 60, 20);

    MoveTo(20, 15);
    Run(Hints::HintPauseMs - 1);
    EXPECT_EQ(HintWindow(), nullptr);
    MoveTo(25, 16); // moving inside the control does not restart the pause
    // This millisecond completes the pause begun at the first move. If the second move had
    // restarted it, nearly the whole pause would still be left and no window would exist.
    Run(1);
    ASSERT_NE(HintWindow(), nullptr);
    EXPECT_EQ(Hints::Text(), "Start game");
    const TRect r = HintWindow()->Bounds();
    EXPECT_EQ((TPoint{r.Left, r.Top}), (TPoint{100 + 20, 100 + 15 + Hints::CursorHeight}))
        << "the pointer where the control was entered, one cursor height down";
    EXPECT_TRUE(HintWindow()->Params.Popup);
    EXPECT_EQ(HexPixel(HintWindow()->Screen.Pixel(0, 0)), "000000") << "frame";
    EXPECT_EQ(HexPixel(HintWindow()->Screen.Pixel(1, 1)), "FFFFE1") << "info background";

    Run(Hints::HintHidePauseMs);
    EXPECT_EQ(HintWindow(), nullptr) << "hidden after the hide pause";
    MoveTo(30, 15);
    Run(Hints::HintPauseMs * 4);
    EXPECT_EQ(HintWindow(), nullptr) << "not again while the pointer stays on the control";

    // Leaving the control is what lets its hint show again. Moves that stay inside it, such as the
    // one to 30,15, do not.
    MoveTo(110, 15); // another control, without a hint
    (void)other;
    MoveTo(20, 15);
    Run(Hints::HintPauseMs);
    ASSERT_NE(HintWindow(), nullptr) << "again once the pointer came back";
    Press(20, 15);
    EXPECT_EQ(HintWindow(), nullptr) << "a press hides it";
    Release(20, 15);
    // The pointer is still on the button, so a press ends the hint for this stay and does not just
    // interrupt it.
    Run(Hints::HintPauseMs * 4);
    EXPECT_EQ(HintWindow(), nullptr);
}

// What happens during the pause with no event to report it: the pointer
// leaving every window, or the control going from view. No hint comes.
TEST_F(HintTest, NoHintForAControlLeftOrHiddenDuringThePause)
{
    TPanel* button = AddPanel(10, 10, 60, 20);
    button->SetHint("Start game");
    button->SetShowHint(true);

    MoveTo(20, 15);
    Backend->SetCursorPos({900, 900});
    Run(Hints::HintPauseMs);
    EXPECT_EQ(HintWindow(), nullptr) << "the pointer left all windows";

    // The pointer is back on the button, so hiding the control is the only reason left for no hint
    // to come.
    MoveTo(25, 15);
    MoveTo(20, 15);
    button->SetVisible(false);
    Run(Hints::HintPauseMs);
    EXPECT_EQ(HintWindow(), nullptr) << "the control was hidden";
}

TEST_F(HintTest, WhoseHintShows)
{
    struct Case {
        const char* Name;
        // The order of these flags is the order of the values in the cases below. In the fourth
        // case the form shows hints but the parent is set not to, and the child, which follows its
        // parent, shows none.
        bool FormShowHint, ParentShows, ChildParentShowHint, ChildShowHint, ChildEnabled;
        const char* Hint;
        bool Shows;
    } cases[] = {
        {"own ShowHint", false, false, false, true, true, "x", true},
        {"own ShowHint off", true, true, false, false, true, "x", false},
        {"from the parent", false, true, true, false, true, "x", true},
        {"from the parent, which takes the form's", true, false, true, false, true, "x", false},
        {"nobody shows hints", false, false, true, false, true, "x", false},
        {"a disabled control still shows its hint", false, false, false, true, false, "x", true},
        {"an empty hint shows nothing", false, false, false, true, true, "", false},
    };
    for (const Case& c : cases) {
        Form->SetShowHint(c.FormShowHint);
        TPanel* parent = AddPanel(0, 0, 200, 100);
        parent->SetShowHint(c.ParentShows);
        TPanel* child = AddPanel(10, 10, 50, 50, parent);
        child->SetShowHint(c.ChildShowHint);
        // It has to come after SetShowHint: in the VCL, setting ShowHint turns ParentShowHint off,
        // and the cases that take the setting from the parent would then use the child's own
        // false.
        child->SetParentShowHint(c.ChildParentShowHint);
        child->SetEnabled(c.ChildEnabled);
        child->SetHint(c.Hint);
        // The pointer has to leave first, so that the move to 20,20 enters the new child and
        // starts a pause for it.
        MoveTo(250, 150); // off both
        MoveTo(20, 20);
        Run(Hints::HintPauseMs);
        EXPECT_EQ(HintWindow() != nullptr, c.Shows) << c.Name;
        delete child;
        EXPECT_EQ(HintWindow(), nullptr) << c.Name << ": the hint goes with its control";
        delete parent;
    }
}

// A control whose hint is pending or shown leaves its window in every way it
// can: the hint goes at once, and nothing is kept of it (the sanitizer build
// sees a pointer kept to a freed control when the pauses run on).
TEST_F(HintTest, TheHintGoesWithItsControlHoweverItLeaves)
{
    // FormFreed and OwnFormFreed both delete the form. They differ in whose hint is up at that
    // moment, the child's or the form's own.
    enum class Leaves { Freed, ParentTakenOut, FormFreed, OwnFormFreed };
    struct Case {
        const char* Name;
        Leaves How;
        bool Shown; // the hint showed (else it is pending)
    } cases[] = {
        {"the control freed", Leaves::Freed, true},
        {"the control freed during the pause", Leaves::Freed, false},
        {"its parent taken out of the form, the control freed there", Leaves::ParentTakenOut, true},
        {"the same during the pause", Leaves::ParentTakenOut, false},
        {"its form freed (the control owned elsewhere)", Leaves::FormFreed, true},
        {"the form's own hint, the form freed", Leaves::OwnFormFreed, true},
        {"the form's own hint, the form freed during the pause", Leaves::OwnFormFreed, false},
    };
    for (const Case& c : cases) {
        // Off every hint for longer than the hide pause: the full pause again.
        MoveTo(250, 150);
        // If the short pause still applied, a hint would show before HintPauseMs - 1 and the cases
        // that need it pending would fail.
        Run(Hints::HintHidePauseMs + 1);
        auto* form = new TForm(App.get());
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(100, 100, 300, 200);
        form->AfterConstruction();
        form->Show();
        auto* parent = new TPanel(form);
        parent->SetParent(form);
        parent->SetBounds(0, 0, 200, 100);
        auto* child = new TPanel(Form); // owned by the other form
        child->SetParent(parent);
        child->SetBounds(10, 10, 50, 50);
        child->SetHint("child");
        child->SetShowHint(true);
        form->SetHint("form");
        form->SetShowHint(true);
        App->ProcessMessages();
        const bool own = c.How == Leaves::OwnFormFreed;
        // 250,150 is outside the 200 by 100 parent, so the form itself is under the pointer. 20,20
        // is inside the child, which covers 10 to 60 on both axes.
        const TPoint at = own ? TPoint{250, 150} : TPoint{20, 20};
        // Like the fixture's MoveTo, but it addresses the window of this case's form, where the
        // fixture's helper works on Form. It needs the form alive.
        auto moveTo = [&](TPoint p) {
            Backend->SetCursorPos(form->ClientToScreen(p));
            Backend->Push(NativeEvents::At(form->NativeWindow(), NativeEvents::Mouse(TNativeEvent::Kind::MouseMove, p.X, p.Y)));
            App->ProcessMessages();
        };
        moveTo(at);
        Run(c.Shown ? Hints::HintPauseMs : Hints::HintPauseMs - 1);
        ASSERT_EQ(HintWindow() != nullptr, c.Shown) << c.Name;
        EXPECT_EQ(Hints::Text(), c.Shown ? (own ? "form" : "child") : "") << c.Name;

        switch (c.How) {
        case Leaves::Freed:
            delete child;
            child = nullptr;
            break;
        case Leaves::ParentTakenOut:
            parent->SetParent(nullptr);
            // Checked before the delete, because taking the parent out of the window has to end
            // the hint by itself.
            EXPECT_EQ(HintWindow(), nullptr) << c.Name << ": out of the window";
            delete child;
            child = nullptr;
            break;
        case Leaves::FormFreed:
        case Leaves::OwnFormFreed:
            delete form;
            form = nullptr;
            break;
        }
        EXPECT_EQ(HintWindow(), nullptr) << c.Name;
        // A pending hint had 1 ms left, so this run passes the moment at which it would have
        // appeared.
        Run(Hints::HintHidePauseMs);
        EXPECT_EQ(HintWindow(), nullptr) << c.Name << ": none comes later";
        // The child is gone from this spot, so the point now falls to the parent panel or the
        // form, and the hint code has to cope with that change.
        if (form)
            moveTo({20, 20});
        Run(Hints::HintHidePauseMs);
        // When the form was freed, the child is still alive, since Form owns it, and is freed
        // here. In the other cases it is already null, and deleting null does nothing.
        delete child; // the parent goes with its form
        delete form;
    }
}

} // namespace

namespace {

// --- The user32 calls through the window system the application registers ---------

TEST_F(DispatchTest, User32CallsReachFormsThroughTheirHandles)
{
    // A size set by the test, so the metrics must come from the registered backend and not from a
    // default.
    Backend->SetScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);

    TPanel* panel = AddPanel(10, 10, 50, 20);
    EXPECT_EQ(FindControl(panel->Handle()), panel);
    EXPECT_EQ(MoveWindow(panel->Handle(), 30, 40, 60, 25, TRUE), TRUE);
    EXPECT_EQ(panel->BoundsRect(), TRect::FromBounds(30, 40, 60, 25));
    // Through the form's handle the native window itself moves, while the same call for the panel
    // changes only its bounds within the form.
    EXPECT_EQ(MoveWindow(Form->Handle(), 5, 6, 300, 200, TRUE), TRUE);
    EXPECT_EQ(Form->NativeWindow()->Bounds(), TRect::FromBounds(5, 6, 300, 200));

    // The system move of the window that holds the control, and nothing for other messages.
    auto* window = static_cast<THeadlessWindow*>(Form->NativeWindow());
    // The right message with another command, then the right command with a message number one too
    // high. Neither may start a move, so both parts have to match.
    SendMessage(panel->Handle(), WM_SYSCOMMAND, 0xF000 /* SC_SIZE */, 0);
    EXPECT_EQ(window->SystemMoves, 0);
    SendMessage(panel->Handle(), WM_SYSCOMMAND + 1, SC_MOVE + HTCAPTION, 0);
    EXPECT_EQ(window->SystemMoves, 0);
    // The panel was moved to 30,40 with size 60 by 25, so this point lies on it and the press
    // captures the mouse. Giving up that capture before asking for the caption move is the usual
    // Win32 way to drag a window by its content.
    Press(40, 45);
    EXPECT_TRUE(window->Captured);
    EXPECT_EQ(ReleaseCapture(), TRUE);
    EXPECT_FALSE(window->Captured);
    SendMessage(panel->Handle(), WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
    EXPECT_EQ(window->SystemMoves, 1);
    Release(40, 45);

    // A handle whose control is gone names no window.
    HWND gone = panel->Handle();
    delete panel;
    // The handle was stored before the delete and is now just a value. It has to be looked up, not
    // followed as a pointer to the freed panel.
    EXPECT_EQ(FindControl(gone), nullptr);
    EXPECT_EQ(MoveWindow(gone, 1, 2, 3, 4, TRUE), FALSE);
    EXPECT_EQ(MoveWindow(nullptr, 1, 2, 3, 4, TRUE), FALSE);
}

TEST(User32WithoutApplication, CallsFailAsWithInvalidHandles)
{
    // The rest holds only while no application exists, so the test stops here if an earlier one
    // left its application behind.
    ASSERT_EQ(Application, nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(ReleaseCapture(), FALSE);
    // The address of the global variable serves as a handle that is not null and yet names no
    // control.
    EXPECT_EQ(MoveWindow(reinterpret_cast<HWND>(&Application), 1, 2, 3, 4, TRUE), FALSE);
}

} // namespace
