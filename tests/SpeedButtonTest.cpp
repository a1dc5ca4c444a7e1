// Speed buttons and bevels on a headless form, checked at their pixels and at
// the clicks they report; and the form canvas, which presents only what it
// draws outside a paint cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Handlers.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/Hints.h"
#include "tests/NativeEvents.h"

namespace {

// The tests hard-code pixels from this layout, so moving a control means changing their
// coordinates too. With no border, the client area starts at Left, Top. Start has a Hint but no
// ShowHint, and Reset starts disabled; both differences are tested.
constexpr const char* kDescription = R"(object ButtonTestForm: TButtonTestForm
  Left = 100
  Top = 80
  Width = 200
  Height = 120
  BorderStyle = bsNone
  Color = 15067625
  object Arrow: TSpeedButton
    Left = 10
    Top = 10
    Width = 21
    Height = 21
    Glyph = 'SpeedLeft'
    NumGlyphs = 2
    Hint = 'Move left'
    ShowHint = True
    OnClick = ButtonClick
  end
  object Start: TSpeedButton
    Left = 40
    Top = 10
    Width = 62
    Height = 20
    Caption = '&Start'
    Hint = 'Start game'
    OnClick = ButtonClick
  end
  object Reset: TSpeedButton
    Left = 40
    Top = 40
    Width = 62
    Height = 20
    Caption = '&Reset'
    Enabled = False
    OnClick = ButtonClick
  end
  object Frame: TBevel
    Left = 120
    Top = 10
    Width = 30
    Height = 20
  end
end
)";

// Written as RRGGBB, while the form text stores red in the low byte: its Color 15067625 is
// 0xE5E9E9, which reads as kBack, 0xE9E9E5.
constexpr std::uint32_t kFace = 0xC0C0C0, kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080,
                        kRed = 0xFF0000, kBack = 0xE9E9E5, kOlive = 0x808000;

// Colours are compared as text so that a failure prints hex digits. The mask keeps the result to
// six digits, which fit the buffer with the terminator.
std::string HexRgb(std::uint32_t rgb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
    return buf;
}

class TButtonTestForm : public TForm {
public:
    explicit TButtonTestForm(TComponent* owner) : TForm(owner)
    {
        // The key must match the OnClick value in the form text, since that is how the text names
        // its handler.
        THandlerTable handlers = {{"ButtonClick", Bind(this, &TButtonTestForm::ButtonClick)}};
        BuildForm(this, *ParseFormText(kDescription, "ButtonTest.dfm"), "ButtonTest.dfm", handlers);
        // The fields are bound after BuildForm, because the components they name come from the
        // description it reads.
        Field(Arrow, "Arrow");
        Field(Start, "Start");
        Field(Reset, "Reset");
        Field(Frame, "Frame");
    }
    const char* ClassName() const override { return "TButtonTestForm"; }
    void ButtonClick(TObject* sender)
    {
        auto* button = static_cast<TSpeedButton*>(sender);
        // Appends instead of overwriting, so repeated clicks and their order stay visible. A
        // button still down during its handler would leave "Arrow(down) " instead of "Arrow ".
        Clicked += button->Name() + (button->Pressed() ? "(down) " : " ");
    }

    TSpeedButton* Arrow = nullptr;
    TSpeedButton* Start = nullptr;
    TSpeedButton* Reset = nullptr;
    TBevel* Frame = nullptr;
    std::string Clicked;
};

class SpeedButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<THeadlessBackend>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty; the
        // tests need it later to push events and advance the clock.
        Backend = backend.get();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        App->CreateForm(Form);
        Form->Show();
        // Runs the pending messages so that the form is painted before a test reads its first
        // pixel.
        App->ProcessMessages();
    }
    void TearDown() override { App.reset(); }

    // The downcast relies on SetUp having created a headless application.
    THeadlessWindow* Window() const { return static_cast<THeadlessWindow*>(Form->NativeWindow()); }
    std::uint32_t Pixel(int x, int y) const { return Window()->Screen.Pixel(x, y); }
    // Delivers one event and runs the message loop, so callers can check state and pixels right
    // away. Keys travel the same way, as a mouse-built event with Key filled in. The click count
    // is fixed at 1, so a test of double clicks has to push its own presses.
    void Send(TNativeEvent::Kind kind, int x, int y, TShiftState shift = 0, std::uint16_t key = 0)
    {
        TNativeEvent e = NativeEvents::Mouse(kind, x, y, TMouseButton::mbLeft, 1, shift);
        e.Key = key;
        Backend->Push(NativeEvents::At(Form->NativeWindow(), e));
        App->ProcessMessages();
    }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    TButtonTestForm* Form = nullptr;
};

} // namespace

TEST_F(SpeedButtonTest, RaisedEdgeSunkenWhilePressedAndTheGlyphMovesWithTheFace)
{
    using K = TNativeEvent::Kind;
    // The arrow's glyph is centred at 3, 3; glyph pixel 10, 7 is inside its red shaft.
    struct Probe {
        int X, Y;
        std::uint32_t Raised, Pressed;
        const char* What;
    };
    // Arrow covers 10 to 30 on both axes, so its outer right edge is x = 30 and the inner one 29.
    // Pressing turns the outer pair from face and black to grey and white, and the inner pair from
    // white and grey to black and face. The red probes lie in the shaft in both states, so they
    // cannot show the shift themselves; the tip column check below does that.
    const Probe probes[] = {
        {10, 10, kFace, kGray, "outer top-left"},      {30, 20, kBlack, kWhite, "outer right"},
        {11, 11, kWhite, kBlack, "inner top-left"},    {29, 20, kGray, kFace, "inner right"},
        {23, 20, kRed, kRed, "glyph, raised place"},   {10 + 3 + 9 + 1, 10 + 3 + 7 + 1, kRed, kRed, "glyph, shifted"},
        {10 + 3 + 14, 10 + 3 + 12, kFace, kFace, "below the shaft: olive left out"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(HexRgb(Pixel(p.X, p.Y)), HexRgb(p.Raised)) << p.What << " raised";
    Send(K::MouseDown, 20, 20);
    EXPECT_TRUE(Form->Arrow->Pressed());
    for (const Probe& p : probes)
        EXPECT_EQ(HexRgb(Pixel(p.X, p.Y)), HexRgb(p.Pressed)) << p.What << " pressed";
    // The glyph's top-left pixel column moved one to the right with the face.
    EXPECT_EQ(HexRgb(Pixel(10 + 3 + 2, 10 + 3 + 7)), HexRgb(kFace)) << "tip column before the shift";
    Send(K::MouseUp, 20, 20);
    EXPECT_EQ(Form->Clicked, "Arrow ");
    EXPECT_EQ(HexRgb(Pixel(10, 10)), HexRgb(kFace)) << "raised again after the release";
    // Scans the whole 200 x 120 client area. ASSERT stops at the first olive pixel instead of
    // reporting thousands.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_NE(Pixel(x, y), kOlive) << "the transparent olive shows at " << x << "," << y;
}

TEST_F(SpeedButtonTest, DisabledButtonShowsTheSecondPictureAndEngravedCaption)
{
    // Glyph pixel 11, 5 is on the arrow's outline; 10, 7 inside it.
    const int gx = 10 + 3, gy = 10 + 3;
    Form->Arrow->SetEnabled(false);
    // SetEnabled does not go through Send, so the repaint has to be run here before the pixels are
    // read.
    App->ProcessMessages();
    EXPECT_EQ(HexRgb(Pixel(gx + 11, gy + 5)), HexRgb(kGray)) << "grey outline";
    EXPECT_EQ(HexRgb(Pixel(gx + 10, gy + 7)), HexRgb(kFace)) << "no red inside";
    // Enabled text is black; disabled text has white and grey but no black.
    auto count = [&](const TSpeedButton* b, std::uint32_t colour) {
        int n = 0;
        TRect r = b->BoundsRect();
        // Leaves out a two-pixel border, because the raised edge itself contains black, white and
        // grey. For Start, at 40, 10 and 62 x 20, this reads x 42 to 99 and y 12 to 27.
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (int x = r.Left + 2; x < r.Right - 2; ++x)
                n += Pixel(x, y) == colour;
        return n;
    };
    // A loose lower bound shows that text was drawn without tying the test to exact letter shapes.
    EXPECT_GT(count(Form->Start, kBlack), 10);
    EXPECT_EQ(count(Form->Reset, kBlack), 0);
    EXPECT_GT(count(Form->Reset, kGray), 10);
    EXPECT_GT(count(Form->Reset, kWhite), 10);
}

TEST_F(SpeedButtonTest, AClickNeedsTheReleaseOverTheButtonAndAnEnabledButton)
{
    using K = TNativeEvent::Kind;
    Send(K::MouseDown, 50, 20);
    // 150, 100 is bare form, clear of every control. ssLeft marks the button as still held during
    // the move.
    Send(K::MouseMove, 150, 100, ssLeft);
    EXPECT_FALSE(Form->Start->Pressed()) << "raised while the pointer is off it";
    Send(K::MouseMove, 50, 20, ssLeft);
    EXPECT_TRUE(Form->Start->Pressed()) << "sunken again over it";
    Send(K::MouseMove, 150, 100, ssLeft);
    Send(K::MouseUp, 150, 100);
    // 50, 50 lies on Reset. Clicked is checked once after both attempts, so either one firing
    // would fail the test.
    Send(K::MouseDown, 50, 50);
    Send(K::MouseUp, 50, 50);
    EXPECT_EQ(Form->Clicked, "") << "released off the button, then a disabled one";
    EXPECT_FALSE(Form->Start->Pressed());
}

// As the class library's speed button: two quick presses (the second one a
// double click) act twice, and the button is up again when its OnClick runs.
TEST_F(SpeedButtonTest, TwoQuickPressesClickTwiceWithTheButtonUp)
{
    using K = TNativeEvent::Kind;
    for (int i = 0; i < 2; ++i) {
        // Clicks 0: counted by the backend, so the second is a double click.
        Backend->Push(NativeEvents::At(Form->NativeWindow(), NativeEvents::Mouse(K::MouseDown, 50, 20, TMouseButton::mbLeft, 0)));
        App->ProcessMessages();
        Send(K::MouseUp, 50, 20);
        // Puts the second press 100 ms after the first, close enough for the backend to count a
        // double click.
        Backend->Advance(100);
    }
    EXPECT_EQ(Form->Clicked, "Start Start ");
}

TEST_F(SpeedButtonTest, AltWithTheAcceleratorClicksAnEnabledShownButton)
{
    using K = TNativeEvent::Kind;
    struct Case {
        std::uint16_t Key;
        TShiftState Shift;
        const char* Clicked;
    };
    // The accelerators come from the ampersands in the captions: '&Start' gives S and '&Reset'
    // gives R.
    const Case cases[] = {
        {'S', ssAlt, "Start "},       // Alt+S
        {'S', ssAlt | ssShift, "Start "},
        {'S', 0, ""},                 // no Alt
        {'S', ssAlt | ssCtrl, ""},    // Ctrl+Alt is not a dialog character
        {'R', ssAlt, ""},             // Reset is disabled
        {'X', ssAlt, ""},             // nobody's accelerator
    };
    for (const Case& c : cases) {
        // Clicked accumulates, so it is emptied before each case.
        Form->Clicked.clear();
        // The position 0, 0 is on no control, so a click can come only from the key.
        Send(K::KeyDown, 0, 0, c.Shift, c.Key);
        EXPECT_EQ(Form->Clicked, c.Clicked) << "key " << char(c.Key) << " shift " << c.Shift;
    }
    Form->Start->SetVisible(false);
    Form->Clicked.clear();
    Send(K::KeyDown, 0, 0, ssAlt, 'S');
    EXPECT_EQ(Form->Clicked, "") << "a hidden button";
}

TEST_F(SpeedButtonTest, LoweredBoxBevelIsGreyTopAndLeftWhiteBottomAndRightAndEmptyInside)
{
    // The bevel at 120, 10, 30 x 20 over the form's colour.
    struct Probe {
        int X, Y;
        std::uint32_t Colour;
    };
    // The bevel spans x 120 to 149 and y 10 to 29. The corners show which side wins: bottom-left
    // is grey, top-right is white. The middle keeps the form's colour, so the bevel draws no fill.
    const Probe probes[] = {{120, 10, kGray}, {135, 10, kGray}, {120, 20, kGray}, {120, 29, kGray},
                            {149, 10, kWhite}, {149, 29, kWhite}, {135, 29, kWhite}, {135, 20, kBack}};
    for (const Probe& p : probes)
        EXPECT_EQ(HexRgb(Pixel(p.X, p.Y)), HexRgb(p.Colour)) << p.X << "," << p.Y;
}

TEST(FormCanvas, DrawingOutsideAPaintPresentsOnlyTheRectanglesDrawn)
{
    auto backend = std::make_unique<THeadlessBackend>();
    THeadlessBackend* b = backend.get();
    THeadlessApplication app(std::move(backend));
    auto* form = CreateForm<TForm>(&app);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
    // Gets the first paint out of the way, so that LastPresented below reflects only the canvas
    // calls.
    app.ProcessMessages();
    auto* window = static_cast<THeadlessWindow*>(form->NativeWindow());
    (void)b;

    TCanvas& canvas = form->Canvas();
    canvas.Brush.Color = clRed;
    // Right and bottom are exclusive: this fills columns 10 to 23 and the next starts at 24, so
    // they touch without overlapping.
    canvas.FillRect({10, 10, 24, 24});
    canvas.FillRect({24, 10, 38, 24}); // touches the first: merged
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(200, 100);
    canvas.LineTo(200, 150);
    app.ProcessMessages();
    // ASSERT, since the lines below index both entries.
    ASSERT_EQ(window->LastPresented.size(), 2u);
    EXPECT_EQ(window->LastPresented[0], (TRect{10, 10, 38, 24}));
    // One column wide, and down to row 150, the line's end point. The pixel check reads row 149,
    // just short of it, so it does not depend on whether the end pixel is drawn.
    EXPECT_EQ(window->LastPresented[1], (TRect{200, 100, 201, 151}));
    EXPECT_EQ(window->Screen.Pixel(37, 23), 0xFF0000u);
    EXPECT_EQ(window->Screen.Pixel(200, 149), 0x0000FFu);

    // Nothing drawn, nothing presented.
    const int presents = window->Presents;
    app.ProcessMessages();
    EXPECT_EQ(window->Presents, presents);
}

TEST_F(SpeedButtonTest, HintShowsAfterAPauseBelowThePointerAndGoesOnPressLeavingOrTime)
{
    using K = TNativeEvent::Kind;
    // The form's client area starts at 100, 80 on the screen.
    auto moveTo = [&](int x, int y) {
        // Both steps matter: the cursor is set in screen coordinates and the event carries client
        // ones. The hint is placed by the pointer, so 20, 20 gives a hint at left 120 and top 100
        // plus the cursor height.
        Backend->SetCursorPos({100 + x, 80 + y});
        Send(K::MouseMove, x, y);
    };
    auto advance = [&](int ms) {
        // Advancing moves the backend's clock; the message loop then lets whatever has come due
        // run.
        Backend->Advance(ms);
        App->ProcessMessages();
    };
    moveTo(20, 20);
    // Stops one millisecond short of the pause, so the next step pins the exact moment the hint
    // appears.
    advance(Hints::HintPauseMs - 1);
    EXPECT_EQ(Hints::Text(), "");
    advance(1);
    EXPECT_EQ(Hints::Text(), "Move left");
    ASSERT_NE(Hints::Window(), nullptr);
    const TRect b = Hints::Window()->Bounds();
    EXPECT_EQ(b.Left, 120);
    EXPECT_EQ(b.Top, 100 + Hints::CursorHeight);
    THeadlessWindow* hint = nullptr;
    // The hint has its own native window, picked out from the form's by the Popup flag.
    for (THeadlessWindow* w : Backend->Windows())
        if (w->Params.Popup)
            hint = w;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(HexRgb(hint->Screen.Pixel(0, 0)), "000000") << "frame";
    EXPECT_EQ(HexRgb(hint->Screen.Pixel(1, 1)), "FFFFE1") << "info background";

    // A press takes it away, and resting on the same button does not bring it back.
    Send(K::MouseDown, 20, 20);
    EXPECT_EQ(Hints::Text(), "");
    Send(K::MouseUp, 20, 20);
    // One pixel along, still on Arrow, so this counts as resting on the same button.
    moveTo(21, 20);
    advance(3000);
    EXPECT_EQ(Hints::Text(), "");

    // Another control (without ShowHint: no hint) and back: it comes again,
    // and goes once the pointer has left, or after its time.
    moveTo(50, 20);
    advance(1000);
    EXPECT_EQ(Hints::Text(), "") << "Start's hint is not shown";
    moveTo(20, 20);
    advance(Hints::HintPauseMs);
    EXPECT_EQ(Hints::Text(), "Move left");
    // Screen point 400, 380 is outside the form, which ends before 300, 200. Only the cursor
    // position changes, so the hint must go without any mouse event.
    Backend->SetCursorPos({100 + 300, 80 + 300}); // left the window: no event comes
    advance(100);
    EXPECT_EQ(Hints::Text(), "");
    // Passes over bare form first, so that the next move enters Arrow afresh and the hint can show
    // again.
    moveTo(150, 100);
    moveTo(20, 20);
    advance(Hints::HintPauseMs);
    EXPECT_EQ(Hints::Text(), "Move left");
    // The pointer stays on Arrow here, so only the elapsed time can remove the hint.
    advance(Hints::HintHidePauseMs);
    EXPECT_EQ(Hints::Text(), "");
    // Empty text alone would not prove that the native window went too, so the backend's remaining
    // popups are counted.
    int popups = 0;
    for (THeadlessWindow* w : Backend->Windows())
        popups += w->Params.Popup;
    EXPECT_EQ(popups, 0) << "the hint window is gone";
}
