// Popup menus, headless: a form with the seven-item options menu as its popup
// menu, driven by scripted keys and mouse events, checked at the pixels of the
// popup window and at the handlers that ran.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Handlers.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TextLayout.h"
#include "tests/NativeEvents.h"

namespace {

// The borderless form stands at (100, 80) and is 300 by 200, so a client point becomes a screen
// point by adding (100, 80), and a menu opened at (400, 300) covers neither panel. Panel1 has no
// menu of its own and Panel2 has one, which the right-click test needs. The size items and Other1
// share N3x3Click, so only the sender tells them apart, and Sound is the one caption without an
// '&'.
constexpr const char* kDescription = R"(object MenuTestForm: TMenuTestForm
  Left = 100
  Top = 80
  Width = 300
  Height = 200
  BorderStyle = bsNone
  PopupMenu = PopupMenu1
  OnKeyPress = FormKeyPress
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 120
    Height = 60
    OnClick = PanelClick
    OnMouseDown = PanelMouseDown
    OnMouseUp = PanelMouseUp
  end
  object Panel2: TPanel
    Left = 150
    Top = 10
    Width = 120
    Height = 60
    PopupMenu = PopupMenu2
  end
  object PopupMenu1: TPopupMenu
    object N3x3: TMenuItem
      Caption = '&3x3'
      Tag = 3
      OnClick = N3x3Click
    end
    object N4x4: TMenuItem
      Caption = '&4x4'
      Tag = 4
      OnClick = N3x3Click
    end
    object N5x5: TMenuItem
      Caption = '&5x5'
      Tag = 5
      OnClick = N3x3Click
    end
    object N6x6: TMenuItem
      Caption = '&6x6'
      Tag = 6
      OnClick = N3x3Click
    end
    object N7x7: TMenuItem
      Caption = '&7x7'
      Tag = 7
      OnClick = N3x3Click
    end
    object N8x8: TMenuItem
      Caption = '&8x8'
      Tag = 8
      OnClick = N3x3Click
    end
    object Sound1: TMenuItem
      Caption = 'Sound'
      Checked = True
      OnClick = Sound1Click
    end
  end
  object PopupMenu2: TPopupMenu
    object Other1: TMenuItem
      Caption = '&Other'
      OnClick = N3x3Click
    end
  end
end
)";

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kNavy = 0x000080, kGray = 0x808080;

// Lets the form's click handlers, which cannot see the fixture, count the popup windows. It owns
// nothing: SetUp points it at the current test's backend and TearDown clears it.
THeadlessBackend* g_Backend = nullptr;

// Goes through the backend's own list of windows instead of asking the menu, so a window left
// behind by a closed menu would still be counted. It needs g_Backend set, so it may run only
// between SetUp and TearDown.
int PopupWindowCount()
{
    int n = 0;
    for (THeadlessWindow* w : g_Backend->Windows())
        n += w->Params.Popup ? 1 : 0;
    return n;
}

class TMenuTestForm : public TForm {
public:
    explicit TMenuTestForm(TComponent* owner) : TForm(owner)
    {
        // The keys must match the handler names written in kDescription, as BuildForm is given
        // this table to connect the events. A handler added to the description needs its entry
        // here too.
        THandlerTable handlers = {
            {"N3x3Click", Bind(this, &TMenuTestForm::N3x3Click)},
            {"Sound1Click", Bind(this, &TMenuTestForm::Sound1Click)},
            {"PanelClick", Bind(this, &TMenuTestForm::PanelClick)},
            {"PanelMouseDown", Bind(this, &TMenuTestForm::PanelMouseDown)},
            {"PanelMouseUp", Bind(this, &TMenuTestForm::PanelMouseUp)},
            {"FormKeyPress", Bind(this, &TMenuTestForm::FormKeyPress)},
        };
        // The components exist only after this call, so the Field lookups by name have to follow
        // it. The file name passed along is what errors in the description are reported under.
        BuildForm(this, *ParseFormText(kDescription, "MenuTest.dfm"), "MenuTest.dfm", handlers);
        Field(PopupMenu1, "PopupMenu1");
        Field(PopupMenu2, "PopupMenu2");
        Field(Panel1, "Panel1");
        Field(Panel2, "Panel2");
        // The order of the names is the order of the rows in the menu: Items[0] is 3x3 and
        // Items[6] is Sound. The tests use one index for both the item and its row, so a new row
        // has to be added at the same place here and in kDescription.
        for (const char* name : {"N3x3", "N4x4", "N5x5", "N6x6", "N7x7", "N8x8", "Sound1"}) {
            TMenuItem* item;
            Field(item, name);
            Items.push_back(item);
        }
    }
    const char* ClassName() const override { return "TMenuTestForm"; }

    // A snapshot taken inside the handler. Once control is back in the test the menu has closed
    // either way, so only values saved at the time of the click can show whether it closed before
    // or after OnClick.
    struct Chosen {
        TObject* Sender;
        bool MenuOpen;     // the menu still open when the handler ran
        int PopupWindows;  // popup windows that existed then
    };
    void N3x3Click(TObject* sender) { Clicks.push_back({sender, PopupMenu1->IsOpen() || PopupMenu2->IsOpen(), PopupWindowCount()}); }
    // Records the click before flipping the check mark, so that ClickedNames reports Sound like
    // the other items. The flip is what the check mark test sees when it opens the menu again.
    void Sound1Click(TObject* sender)
    {
        N3x3Click(sender);
        Items[6]->SetChecked(!Items[6]->Checked());
    }
    void PanelClick(TObject*) { ++PanelClicks; }
    void PanelMouseDown(TObject*, TMouseButton, TShiftState, int, int) { ++PanelPresses; }
    void PanelMouseUp(TObject*, TMouseButton, TShiftState, int, int)
    {
        ++PanelReleases;
        // Read during the release itself, to prove that the control's handler runs before the menu
        // opens over it.
        MenuOpenAtRelease = PopupMenu1->IsOpen();
    }
    void FormKeyPress(TObject*, char& key) { Typed += key; }

    TPopupMenu* PopupMenu1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    std::vector<TMenuItem*> Items;
    std::vector<Chosen> Clicks;
    int PanelClicks = 0, PanelPresses = 0, PanelReleases = 0;
    // Starts as true, the failing value, so that a release handler that never ran cannot pass for
    // one that found the menu closed.
    bool MenuOpenAtRelease = true;
    std::string Typed;
};

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<THeadlessBackend>();
        // The raw pointers are taken before the backend is moved into the application, after which
        // the local unique_ptr is empty.
        Backend = g_Backend = backend.get();
        Backend->SetScreenSize(1024, 768);
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        App->CreateForm(Form);
        Form->Show();
        // Handles whatever creating and showing the form has queued, so that a menu opened by a
        // test starts with an empty queue.
        App->ProcessMessages();
    }
    void TearDown() override
    {
        App.reset();
        // Cleared only after the application, which was given the backend, has been torn down, so
        // nothing that runs during the teardown finds a null backend here.
        g_Backend = nullptr;
    }

    // The popup window as the backend shows it; null when there is none.
    THeadlessWindow* Shown() const
    {
        THeadlessWindow* found = nullptr;
        for (THeadlessWindow* w : Backend->Windows())
            if (w->Params.Popup) {
                // This check does not stop the test: a second popup window is reported and the
                // search goes on, returning the last one found.
                EXPECT_EQ(found, nullptr) << "more than one popup window";
                found = w;
            }
        return found;
    }
    // The menu on the screen, its two-pixel shadow left out.
    TRect Menu() const
    {
        // The result is in screen coordinates. With no popup window it is an empty rectangle, so a
        // test that needs the menu should first assert that Shown() is not null.
        THeadlessWindow* w = Shown();
        if (!w)
            return {};
        TRect b = w->Bounds();
        return {b.Left, b.Top, b.Right - 2, b.Bottom - 2};
    }
    // Takes off the one-pixel frame at top and bottom and shares the rest among seven rows, so it
    // fits PopupMenu1 only. A menu 142 pixels high gives rows of 20: row 2 then spans y 41 up to
    // but not including 61, and RowPoint(2) lies at y = 1 + 40 + 10 = 51.
    int RowHeight() const { return (Menu().Height() - 2) / 7; }
    // A point in the middle of row i, in the popup window's coordinates.
    TPoint RowPoint(int row) const { return {Menu().Width() / 2, 1 + row * RowHeight() + RowHeight() / 2}; }

    void Push(TNativeEvent e, TNativeWindow* window)
    {
        // The event came by value, so setting its window leaves the caller's copy alone. Nothing
        // is handled yet: Key and Mouse call ProcessMessages once their events are queued.
        e.Window = window;
        Backend->Push(e);
    }
    // Queues the press, the typed character if there is one, and the release, and only then lets
    // the application handle them. If the press closes the menu, the character is still waiting in
    // the queue, which is how the tests notice a key that leaks through to the form. The events go
    // to the form's window even while a menu is open. Keys that type nothing, such as the arrows,
    // leave typed at 0.
    void Key(std::uint16_t vk, char32_t typed = 0)
    {
        Push(NativeEvents::Key(TNativeEvent::Kind::KeyDown, vk), Form->NativeWindow());
        if (typed) {
            TNativeEvent e = NativeEvents::Char(typed);
            e.Key = vk;
            Push(e, Form->NativeWindow());
        }
        Push(NativeEvents::Key(TNativeEvent::Kind::KeyUp, vk), Form->NativeWindow());
        App->ProcessMessages();
    }
    // The point is relative to the window given, not to the screen. Each event is handled before
    // the call returns, so a test can check the pixels between a move, a press and a release.
    void Mouse(TNativeEvent::Kind kind, TNativeWindow* window, TPoint p, TMouseButton b = TMouseButton::mbLeft)
    {
        Push(NativeEvents::Mouse(kind, p.X, p.Y, b), window);
        App->ProcessMessages();
    }
    TNativeWindow* PopupNative() const { return Shown(); }

    // Names the senders in the order of their clicks, joined by commas, as in "N3x3,Sound1". An
    // empty string means that no item was chosen, and a handler that ran twice shows up as a
    // repeated name.
    std::string ClickedNames() const
    {
        std::string s;
        for (const auto& c : Form->Clicks)
            s += (s.empty() ? "" : ",") + c.Sender->Name();
        return s;
    }

    // Ink (dark pixels on a light row, light pixels on a highlighted one) in a
    // rectangle of the popup window.
    int Ink(const TRect& r, bool onHighlight = false) const
    {
        // A popup window must be showing, as its pixels are read without a check. Only exact black
        // or exact white counts, so the grey text of a disabled item gives 0.
        THeadlessWindow* w = Shown();
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                std::uint32_t p = w->Screen.Pixel(x, y);
                n += onHighlight ? (p == kWhite) : (p == kBlack);
            }
        return n;
    }
    // The row without the frame, in the popup window's coordinates. Right and bottom are
    // exclusive, so one row's bottom is the next row's top.
    TRect RowRect(int row) const { return {1, 1 + row * RowHeight(), Menu().Width() - 1, 1 + (row + 1) * RowHeight()}; }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    TMenuTestForm* Form = nullptr;
};

TEST_F(PopupMenuTest, ShowsTheItemsInAWindowOfItsOwnAtThePoint)
{
    // No input is queued, so Popup returns here with the menu still open and its window can be
    // examined.
    Form->PopupMenu1->Popup(400, 300);
    THeadlessWindow* w = Shown();
    ASSERT_NE(w, nullptr) << "no popup window";
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(w->Captured) << "the menu holds the mouse while open";
    EXPECT_EQ(w->Params.Owner, Form->NativeWindow());
    EXPECT_EQ(w->Bounds().Left, 400);
    EXPECT_EQ(w->Bounds().Top, 300);
    EXPECT_EQ(Form->PopupMenu1->PopupWindow(), w);
    EXPECT_EQ(Form->PopupMenu1->MenuRect(), Menu()) << "the menu and its window, the shadow left out";
    EXPECT_EQ((Menu().Height() - 2) % 7, 0) << "a one-pixel frame round seven rows of one height";

    // Frame, paper and the shadow to the right and below.
    const int W = Menu().Width(), H = Menu().Height();
    // Menu() leaves the shadow out, so column W - 1 is the right frame line and columns W and W +
    // 1 are the shadow. The same holds for the rows from H - 1 down.
    EXPECT_EQ(w->Screen.Pixel(0, 0), kBlack);
    EXPECT_EQ(w->Screen.Pixel(W - 1, H / 2), kBlack);
    EXPECT_EQ(w->Screen.Pixel(W / 2, H - 1), kBlack);
    EXPECT_EQ(w->Screen.Pixel(W - 3, 3), kWhite) << "the paper by the frame";
    EXPECT_EQ(w->Screen.Pixel(W, H / 2), kGray) << "shadow right";
    EXPECT_EQ(w->Screen.Pixel(W / 2, H + 1), kGray) << "shadow below";

    // Each row's text is its caption: the width of its ink is the caption's
    // width, and only captions with an '&' have an underline at the baseline.
    TCanvas measure;
    // The canvas has to measure with the font the menu draws with; otherwise the expected widths
    // and the underline's position would not match the pixels.
    measure.Font.SetName("MS Sans Serif");
    measure.Font.SetHeight(-13);
    const int cell = measure.Metrics().Height, ascent = measure.Metrics().Ascent;
    for (int row = 0; row < 7; ++row) {
        const std::string caption = Form->Items[static_cast<size_t>(row)]->Caption();
        TRect text = RowRect(row);
        // The first 16 pixels of a row belong to the check mark. Without this step Sound's mark
        // would count as part of its text.
        text.Left += 16;
        // The bounds start crossed over, so the first black pixel sets both. A row without ink
        // keeps them crossed, giving a negative width that fails the check below.
        int left = text.Right, right = text.Left;
        for (int y = text.Top; y < text.Bottom; ++y)
            for (int x = text.Left; x < text.Right; ++x)
                if (w->Screen.Pixel(x, y) == kBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        const int expected = measure.TextWidth(TextLayout::StripAccel(caption));
        // The two pixels of tolerance are for the blank space a font may leave beside its glyphs,
        // which is part of the text width but holds no ink.
        EXPECT_NEAR(right - left, expected, 2) << caption << ": ink " << right - left << " wide, text " << expected;
        // The text cell is centred in the row and the underline lies one pixel below the baseline.
        // With a row of 20, a cell of 16 and an ascent of 13 that is 2 + 13 + 1 = 16 pixels below
        // the row's top. No letter or digit in these captions reaches below the baseline, so any
        // ink on this line is the underline.
        const int underline = text.Top + (RowHeight() - cell) / 2 + ascent + 1;
        const int underlined = Ink({text.Left, underline, text.Right, underline + 1});
        if (caption[0] == '&')
            EXPECT_EQ(underlined, measure.TextWidth(caption.substr(1, 1))) << caption << ": its first letter is underlined";
        else
            EXPECT_EQ(underlined, 0) << caption << " has no accelerator to underline";
    }
}

TEST_F(PopupMenuTest, ShadowCornersShowTheFormBeneath)
{
    // Above the right shadow band and left of the bottom one the window shows
    // what lies beneath: the form where it does, the shadow's colour elsewhere.
    Form->PopupMenu1->Popup(150, 100);
    const int W = Menu().Width(), H = Menu().Height();
    // Both ends of the comparison must lie on the form, so the menu with its shadow has to end
    // before the form's right edge.
    ASSERT_LT(150 + W + 2, Form->Left() + Form->Width());
    // Two pixels from each 2 by 2 corner that the shadow leaves free. The window stands at (150,
    // 100) and the form at (100, 80), so the window's pixel (W, 0) is compared with the form's
    // pixel (W + 50, 20).
    for (TPoint p : {TPoint{W, 0}, TPoint{W + 1, 1}, TPoint{0, H}, TPoint{1, H + 1}})
        EXPECT_EQ(Shown()->Screen.Pixel(p.X, p.Y), Form->Frame().Pixel(150 + p.X - Form->Left(), 100 + p.Y - Form->Top()))
            << "corner pixel " << p.X << "," << p.Y;
    Key(27);
    Form->PopupMenu1->Popup(700, 500); // beyond the form
    EXPECT_EQ(Shown()->Screen.Pixel(Menu().Width(), 0), kGray);
}

TEST_F(PopupMenuTest, CheckMarkAndHighlightAreDrawn)
{
    Form->PopupMenu1->Popup(400, 300);
    const auto checkColumn = [&](int row) {
        TRect r = RowRect(row);
        return TRect{r.Left, r.Top, r.Left + 16, r.Bottom};
    };
    EXPECT_GT(Ink(checkColumn(6)), 10) << "Sound is checked";
    EXPECT_EQ(Ink(checkColumn(0)), 0) << "3x3 is not";

    Key(40); // Down: the first item lights up
    THeadlessWindow* w = Shown();
    const TRect lit = RowRect(0), plain = RowRect(1);
    // Two pixels in from the row's right edge there is no text, so the pixel shows the row's
    // background. Other tests probe the same spot to learn which row is lit.
    EXPECT_EQ(w->Screen.Pixel(lit.Right - 2, lit.Top), kNavy) << "highlight colour";
    EXPECT_EQ(w->Screen.Pixel(lit.Right - 2, lit.Bottom - 1), kNavy);
    EXPECT_EQ(w->Screen.Pixel(plain.Right - 2, plain.Top), kWhite) << "the next row stays plain";
    EXPECT_GT(Ink({lit.Left + 16, lit.Top, lit.Right, lit.Bottom}, true), 10) << "highlighted text in white";
    EXPECT_EQ(Ink({lit.Left + 16, lit.Top, lit.Right, lit.Bottom}), 0) << "no black text on the highlight";

    // Up from the first item wraps to Sound: highlighted and checked, its
    // check mark turns white with the text.
    Key(38);
    EXPECT_EQ(Ink(checkColumn(6)), 0);
    EXPECT_GT(Ink(checkColumn(6), true), 10) << "white check mark on the highlight";

    // Unticking Sound takes its check mark away the next time the menu shows.
    Key(13);
    ASSERT_EQ(ClickedNames(), "Sound1");
    EXPECT_FALSE(Form->Items[6]->Checked());
    Form->PopupMenu1->Popup(400, 300);
    EXPECT_EQ(Ink(checkColumn(6)), 0);
}

TEST_F(PopupMenuTest, KeyboardChoosesOrDismisses)
{
    // Each key is a key code with the character it types, 0 for none. In the wrap case Up lights
    // row 6, Down goes on to row 0 and Enter chooses 3x3. A letter that fits no item leaves the
    // menu open, so that case ends with Escape to meet the check that every case closes the menu.
    struct Case {
        const char* Name;
        std::vector<std::pair<std::uint16_t, char32_t>> Keys;
        const char* Chosen;
    } cases[] = {
        {"Down Down Enter", {{40, 0}, {40, 0}, {13, 13}}, "N4x4"},
        {"Up from nothing is the last item", {{38, 0}, {13, 13}}, "Sound1"},
        {"Down wraps round the end", {{38, 0}, {40, 0}, {13, 13}}, "N3x3"},
        {"Escape", {{40, 0}, {27, 27}}, ""},
        {"Enter with nothing highlighted", {{13, 13}}, ""},
        {"accelerator 5", {{'5', '5'}}, "N5x5"},
        {"a letter no item has", {{'Q', 'q'}, {27, 27}}, ""},
    };
    for (const Case& c : cases) {
        // The form lives through all the cases, so its records are emptied to keep one case's
        // clicks and characters out of the next.
        Form->Clicks.clear();
        Form->Typed.clear();
        Form->PopupMenu1->Popup(400, 300);
        ASSERT_NE(Shown(), nullptr) << c.Name;
        for (auto [vk, ch] : c.Keys)
            Key(vk, ch);
        EXPECT_EQ(ClickedNames(), c.Chosen) << c.Name;
        EXPECT_FALSE(Form->PopupMenu1->IsOpen()) << c.Name;
        EXPECT_EQ(Shown(), nullptr) << c.Name << ": the popup window is gone";
        EXPECT_EQ(Form->Typed, "") << c.Name << ": keys the menu used reach no window";
        for (const auto& click : Form->Clicks) {
            EXPECT_FALSE(click.MenuOpen) << c.Name << ": OnClick ran while the menu was open";
            EXPECT_EQ(click.PopupWindows, 0) << c.Name << ": OnClick ran before the popup window went";
        }
    }
    // Once the menu is closed, typing reaches the form again.
    Key('A', 'a');
    EXPECT_EQ(Form->Typed, "a");
}

TEST_F(PopupMenuTest, EventsQueuedBeforeThePopupAreHandledByIt)
{
    // Headless, Popup runs until the scripted input is used up.
    Backend->Push(NativeEvents::At(Form->NativeWindow(), NativeEvents::Char('7')));
    // The character is still in the queue, as nothing has called ProcessMessages since it was
    // pushed. Popup therefore opens the menu, chooses 7x7 and closes again before it returns.
    Form->PopupMenu1->Popup(400, 300);
    EXPECT_EQ(ClickedNames(), "N7x7");
    EXPECT_FALSE(Form->PopupMenu1->IsOpen());
}

TEST_F(PopupMenuTest, MouseHighlightsAndReleaseOnAnItemChoosesIt)
{
    struct Case {
        const char* Name;
        bool ThroughForm; // the events reach the form's window, which holds the capture
    } cases[] = {{"events on the popup window", false}, {"events captured by the form window", true}};
    for (const Case& c : cases) {
        Form->Clicks.clear();
        Form->PopupMenu1->Popup(400, 300);
        // Looked up after Popup, in every round, because the popup window of the round before is
        // gone.
        TNativeWindow* target = c.ThroughForm ? Form->NativeWindow() : PopupNative();
        // Gives the middle of a row in the target window's coordinates. For the form the point
        // goes through the screen: the menu is at (400, 300) and the form at (100, 80), so (50,
        // 51) in the popup becomes (350, 271) in the form.
        auto at = [&](int row) {
            TPoint p = RowPoint(row);
            if (c.ThroughForm)
                p = {p.X + 400 - Form->Left(), p.Y + 300 - Form->Top()};
            return p;
        };
        Mouse(TNativeEvent::Kind::MouseMove, target, at(3));
        EXPECT_EQ(Shown()->Screen.Pixel(RowRect(3).Right - 2, RowRect(3).Top), kNavy) << c.Name << ": row under the mouse";
        // The press comes on another row with no move before it, so it has to shift the highlight
        // by itself. The item is chosen only by the release that follows.
        Mouse(TNativeEvent::Kind::MouseDown, target, at(2));
        EXPECT_EQ(Shown()->Screen.Pixel(RowRect(2).Right - 2, RowRect(2).Top), kNavy) << c.Name;
        EXPECT_EQ(Shown()->Screen.Pixel(RowRect(3).Right - 2, RowRect(3).Top), kWhite) << c.Name;
        Mouse(TNativeEvent::Kind::MouseUp, target, at(2));
        ASSERT_EQ(ClickedNames(), "N5x5") << c.Name;
        EXPECT_EQ(Form->Clicks[0].Sender, Form->Items[2]) << c.Name << ": the item is the sender";
        EXPECT_FALSE(Form->Clicks[0].MenuOpen) << c.Name;
        EXPECT_EQ(Form->Clicks[0].PopupWindows, 0) << c.Name << ": OnClick runs after the popup window is gone";
    }
    EXPECT_EQ(Form->PanelPresses + Form->PanelReleases + Form->PanelClicks, 0) << "nothing reached the form's controls";
}

TEST_F(PopupMenuTest, PressOutsideDismissesAndReachesNothing)
{
    Form->PopupMenu1->Popup(400, 300);
    // Panel1 lies outside the menu; the press and its release go to no control.
    const TPoint onPanel{40, 40};
    Mouse(TNativeEvent::Kind::MouseDown, Form->NativeWindow(), onPanel);
    EXPECT_FALSE(Form->PopupMenu1->IsOpen());
    EXPECT_EQ(Shown(), nullptr);
    // The menu is already closed when this release arrives. It still belongs to the press that
    // closed the menu, so the panel beneath must not see it.
    Mouse(TNativeEvent::Kind::MouseUp, Form->NativeWindow(), onPanel);
    EXPECT_EQ(ClickedNames(), "");
    EXPECT_EQ(Form->PanelPresses, 0);
    EXPECT_EQ(Form->PanelReleases, 0);
    EXPECT_EQ(Form->PanelClicks, 0);
    // The next click is the panel's again.
    Mouse(TNativeEvent::Kind::MouseDown, Form->NativeWindow(), onPanel);
    Mouse(TNativeEvent::Kind::MouseUp, Form->NativeWindow(), onPanel);
    EXPECT_EQ(Form->PanelClicks, 1);

    // A press on the shadow is outside the menu too; a release outside leaves it open.
    Form->PopupMenu1->Popup(400, 300);
    Mouse(TNativeEvent::Kind::MouseUp, PopupNative(), {-20, -20});
    EXPECT_TRUE(Form->PopupMenu1->IsOpen()) << "a release outside the menu";
    // Menu().Width() is the first column of the shadow: inside the popup window but outside the
    // menu.
    Mouse(TNativeEvent::Kind::MouseDown, PopupNative(), {Menu().Width(), Menu().Height() / 2});
    EXPECT_FALSE(Form->PopupMenu1->IsOpen()) << "a press on the shadow";
}

TEST_F(PopupMenuTest, DisabledItemsAreSkippedAndCannotBeChosen)
{
    Form->Items[1]->SetEnabled(false); // 4x4
    Form->Items[6]->SetEnabled(false); // Sound
    Form->PopupMenu1->Popup(400, 300);
    // The pointer serves the whole test because no step before the last Enter closes the menu.
    // After that Enter the window is gone and w must not be used.
    THeadlessWindow* w = Shown();
    TRect grey = RowRect(1);
    int greyInk = 0;
    for (int y = grey.Top; y < grey.Bottom; ++y)
        for (int x = grey.Left; x < grey.Right; ++x)
            greyInk += w->Screen.Pixel(x, y) == kGray;
    EXPECT_GT(greyInk, 10) << "a disabled item is grey";
    EXPECT_EQ(Ink(grey), 0);

    Key('4', '4');
    EXPECT_TRUE(Form->PopupMenu1->IsOpen()) << "the accelerator of a disabled item does nothing";
    Mouse(TNativeEvent::Kind::MouseMove, PopupNative(), RowPoint(1));
    EXPECT_EQ(w->Screen.Pixel(RowRect(1).Right - 2, RowRect(1).Top), kWhite) << "the mouse does not light it";
    Mouse(TNativeEvent::Kind::MouseUp, PopupNative(), RowPoint(1));
    EXPECT_TRUE(Form->PopupMenu1->IsOpen()) << "a release on it chooses nothing";
    Key(38); // Up from nothing: Sound is disabled, so 8x8
    Key(40); // Down wraps past Sound to 3x3
    Key(40); // past 4x4 to 5x5
    EXPECT_EQ(w->Screen.Pixel(RowRect(2).Right - 2, RowRect(2).Top), kNavy);
    Key(13);
    EXPECT_EQ(ClickedNames(), "N5x5");
}

TEST_F(PopupMenuTest, RightClickOpensTheNearestPopupMenuAtThePointer)
{
    // The point (40, 30) lies in Panel1, (200, 150) on the bare form and (160, 20) in Panel2.
    // Where a control has no menu and its parent's opens, PopupComponent is the owner of that
    // menu, so a click on Panel1 reports the form.
    struct Case {
        const char* Name;
        TPoint At;             // form client coordinates
        const char* Menu;      // the menu that opens
        const char* Component; // its PopupComponent
    } cases[] = {
        {"Panel1 has none: the form's menu", {40, 30}, "PopupMenu1", "MenuTestForm"},
        {"the form itself", {200, 150}, "PopupMenu1", "MenuTestForm"},
        {"Panel2's own menu", {160, 20}, "PopupMenu2", "Panel2"},
    };
    for (const Case& c : cases) {
        Form->PanelReleases = 0;
        Mouse(TNativeEvent::Kind::MouseDown, Form->NativeWindow(), c.At, TMouseButton::mbRight);
        EXPECT_EQ(Shown(), nullptr) << c.Name << ": the menu opens on the release, not the press";
        Mouse(TNativeEvent::Kind::MouseUp, Form->NativeWindow(), c.At, TMouseButton::mbRight);
        auto* menu = dynamic_cast<TPopupMenu*>(Form->FindComponent(c.Menu));
        ASSERT_TRUE(menu->IsOpen()) << c.Name;
        ASSERT_NE(menu->PopupComponent(), nullptr) << c.Name;
        EXPECT_EQ(menu->PopupComponent()->Name(), c.Component) << c.Name;
        EXPECT_EQ(menu->MenuRect().Left, Form->Left() + c.At.X) << c.Name;
        EXPECT_EQ(menu->MenuRect().Top, Form->Top() + c.At.Y) << c.Name;
        EXPECT_EQ(Form->Clicks.size(), 0u) << c.Name;
        Key(27);
        EXPECT_FALSE(menu->IsOpen()) << c.Name;
    }
    // Panel1's release handler ran before the menu opened over it.
    Mouse(TNativeEvent::Kind::MouseDown, Form->NativeWindow(), {40, 30}, TMouseButton::mbRight);
    Mouse(TNativeEvent::Kind::MouseUp, Form->NativeWindow(), {40, 30}, TMouseButton::mbRight);
    // Presses add up over the whole test: one from the first case and one from just above.
    // Releases are set to 0 at the start of each case, so only the last one is left.
    EXPECT_EQ(Form->PanelPresses, 2);
    EXPECT_EQ(Form->PanelReleases, 1);
    EXPECT_FALSE(Form->MenuOpenAtRelease);
    EXPECT_TRUE(Form->PopupMenu1->IsOpen());
    EXPECT_EQ(Form->PanelClicks, 0) << "a right click is no click";
    // A right press outside the open menu dismisses it and its release opens no other.
    Mouse(TNativeEvent::Kind::MouseDown, Form->NativeWindow(), {200, 150}, TMouseButton::mbRight);
    Mouse(TNativeEvent::Kind::MouseUp, Form->NativeWindow(), {200, 150}, TMouseButton::mbRight);
    EXPECT_FALSE(Form->PopupMenu1->IsOpen());
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(PopupMenuTest, MenuStaysOnTheScreen)
{
    Form->PopupMenu1->Popup(0, 0);
    // Taken from the window's bounds, shadow included, because it is the whole window that has to
    // stay on the screen.
    const int W = Shown()->Bounds().Width(), H = Shown()->Bounds().Height();
    Key(27);
    // A menu that does not fit flips to the other side of the point, and if it does not fit there
    // either it goes against the edge. On a screen W + 20 wide, a point at W - 10 would flip to
    // -10, so the window ends at the right edge, with its left at W + 20 - W = 20.
    struct Case {
        const char* Name;
        int ScreenW, ScreenH;
        TPoint At;
        TPoint WindowAt; // expected top-left of the window, shadow included
    } cases[] = {
        {"room below and right", 1024, 768, {500, 400}, {500, 400}},
        {"at the bottom-right corner: flipped up and left", 1024, 768, {1020, 760}, {1020 - W, 760 - H}},
        {"by the right edge only", 1024, 768, {1000, 100}, {1000 - W, 100}},
        {"by the bottom edge only", 1024, 768, {100, 700}, {100, 700 - H}},
        {"too close to the left to flip: against the right edge", W + 20, 768, {W - 10, 100}, {20, 100}},
        {"too close to the top to flip: against the bottom edge", 1024, H + 20, {100, H - 10}, {100, 20}},
        {"off the screen to the top-left", 1024, 768, {-50, -50}, {0, 0}},
    };
    for (const Case& c : cases) {
        Backend->SetScreenSize(c.ScreenW, c.ScreenH);
        Form->PopupMenu1->Popup(c.At.X, c.At.Y);
        TRect b = Shown()->Bounds();
        EXPECT_EQ(b.Left, c.WindowAt.X) << c.Name;
        EXPECT_EQ(b.Top, c.WindowAt.Y) << c.Name;
        EXPECT_TRUE(b.Left >= 0 && b.Top >= 0 && b.Right <= c.ScreenW && b.Bottom <= c.ScreenH)
            << c.Name << ": window " << b.Left << "," << b.Top << " to " << b.Right << "," << b.Bottom;
        Key(27);
    }
}

TEST_F(PopupMenuTest, FreeingItemsOrTheFormWhileTheMenuIsOpenClosesIt)
{
    // A second form, because the test deletes it and the fixture's own form must survive to
    // receive the typing at the end.
    auto* other = CreateForm<TMenuTestForm>(App.get());
    other->Show();
    other->PopupMenu1->Popup(400, 300);
    ASSERT_NE(Shown(), nullptr);
    // An open menu draws a changed item again, and closes when an item goes.
    other->Items[0]->SetChecked(true);
    // This is the check column of row 0. No messages are handled after SetChecked, so the open
    // menu has to redraw at once.
    EXPECT_GT(Ink({1, 1, 17, 1 + RowHeight()}), 10) << "the new check mark shows";
    delete other->Items[3];
    // The vector holds plain pointers, so the freed item's entry has to be dropped by hand.
    other->Items.erase(other->Items.begin() + 3);
    EXPECT_EQ(Shown(), nullptr);

    other->PopupMenu1->Popup(400, 300);
    ASSERT_NE(Shown(), nullptr);
    delete other;
    EXPECT_EQ(Shown(), nullptr);
    // Typing then reaches the remaining form, with no menu in the way.
    Key('A', 'a');
    EXPECT_EQ(Form->Typed, "a");
}

TEST(PopupMenuDescriptions, BrokenMenusNameTheLine)
{
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    struct Case {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"object F: TForm\n  object I: TMenuItem\n  end\nend\n", "f.dfm(2): I is a menu item outside a menu"},
        {"object F: TForm\n  PopupMenu = Nothing\nend\n", "f.dfm(2): PopupMenu: no popup menu named Nothing"},
        {"object F: TForm\n  object P: TPanel\n    PopupMenu = P\n  end\nend\n", "f.dfm(3): PopupMenu: no popup menu named P"},
        {"object F: TForm\n  object M: TPopupMenu\n    Caption = 'x'\n  end\nend\n", "f.dfm(3): unknown property Caption of TPopupMenu"},
        {"object F: TForm\n  object M: TPopupMenu\n    object I: TMenuItem\n      Checked = 1\n    end\n  end\nend\n",
         "f.dfm(4): Checked: True or False was expected"},
        {"object F: TForm\n  object M: TPopupMenu\n    object P: TPanel\n    end\n  end\nend\n",
         "f.dfm(3): P is a control inside a component that holds none"},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, so whatever BuildForm had made before it threw goes away
        // with the form at the end of the round.
        TForm form(nullptr);
        try {
            BuildForm(&form, *ParseFormText(c.Text, "f.dfm"), "f.dfm", {});
            // Reached only when BuildForm accepts the broken text. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EFormError& e) {
            EXPECT_STREQ(e.what(), c.Expected);
        }
    }
}

TEST(PopupMenuDescriptions, ItemsAreTheFormsComponentsInTheMenusOrder)
{
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    TForm form(nullptr);
    BuildForm(&form,
              *ParseFormText("object F: TForm\n  PopupMenu = M\n  object M: TPopupMenu\n"
                             "    object A: TMenuItem\n      Caption = '&&A'\n      Tag = 3\n      Visible = False\n    end\n"
                             "    object B: TMenuItem\n      Enabled = False\n      Checked = True\n    end\n  end\nend\n",
                             "f.dfm"),
              "f.dfm", {});
    auto* menu = dynamic_cast<TPopupMenu*>(form.FindComponent("M"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(form.PopupMenu(), menu);
    ASSERT_EQ(menu->Items()->Count(), 2);
    // The menu's Items() is itself an item, the root whose children are the rows. Hidden and
    // disabled items keep their place among them, so A is still number 0.
    TMenuItem* a = menu->Items()->Items(0);
    TMenuItem* b = menu->Items()->Items(1);
    // The description says A and the lookup asks for a, so this also shows that component names
    // are found without regard to case.
    EXPECT_EQ(a, form.FindComponent("a")) << "the items belong to the form";
    EXPECT_EQ(a->Caption(), "&&A");
    EXPECT_EQ(a->Tag(), 3);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(b->Parent(), menu->Items());
}

} // namespace
