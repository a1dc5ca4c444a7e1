// The message box's nested loop, run headless: a scripted answer presses OK
// after a number of turns while the form's timers go on. The keys that close
// the box, and the window it belongs to.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/AboutTestSupport.h"
#include "tests/ToolkitTestSupport.h"
#include "tetris/Tetris1.h"

namespace {

class ModalBoxTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Button = AddPanel(10, 10, 100, 40);
        Button->OnClick = [this](TObject*) {
            ++Clicks;
            App->MessageBox("Game over", "Tetris");
            TicksWhenAnswered = Ticks;
        };
        Timer = new TTimer(Form);
        Timer->SetInterval(10);
        Timer->OnTimer = [this](TObject*) { ++Ticks; };
    }

    THeadlessWindow* BoxWindow() const
    {
        for (THeadlessWindow* w : Backend->Windows())
            if (w != Form->NativeWindow())
                return w;
        return nullptr;
    }
    int BoxWindows() const { return static_cast<int>(Backend->Windows().size()) - 1; }

    TPanel* Button = nullptr;
    TTimer* Timer = nullptr;
    int Clicks = 0;
    int Ticks = 0;
    int TicksWhenAnswered = -1;
};

TEST_F(ModalBoxTest, AnsweredBoxRunsTimersUntilOkIsPressed)
{
    Backend->AnswerMessageBox(5);
    const std::int64_t start = Backend->NowMs();
    Click(50, 30);

    ASSERT_EQ(Clicks, 1);
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"Game over"});
    // The handler went on only after OK: five turns, each waiting for the
    // 10 ms timer, then one turn for the press and one for the release.
    EXPECT_EQ(TicksWhenAnswered, 5);
    EXPECT_EQ(Backend->NowMs() - start, 50);
    EXPECT_EQ(Backend->ModalTurns, 7);
    EXPECT_EQ(BoxWindows(), 0) << "the box's window is gone once OK is pressed";
}

TEST_F(ModalBoxTest, BoxIsPaintedAndOtherWindowsGetNoInput)
{
    // The box's window must have been painted and presented while it showed.
    int presentedWhileOpen = 0;
    Timer->OnTimer = [&](TObject*) {
        ++Ticks;
        if (THeadlessWindow* box = BoxWindow()) {
            presentedWhileOpen = box->Presents;
            EXPECT_EQ(box->Params.Title, "Tetris");
        }
    };
    Backend->AnswerMessageBox(3);
    // The second click is queued behind the first and reaches the form while
    // the box shows: it must be swallowed.
    Send(TNativeEvent::Kind::MouseDown, 50, 30);
    Send(TNativeEvent::Kind::MouseUp, 50, 30);
    Send(TNativeEvent::Kind::MouseDown, 50, 30);
    Send(TNativeEvent::Kind::MouseUp, 50, 30);
    App->ProcessMessages();

    EXPECT_EQ(Clicks, 1);
    EXPECT_GT(presentedWhileOpen, 0);
    EXPECT_EQ(BoxWindows(), 0);
}

// The windows under a box take no input, but an exposure (the box moved
// away from them, another window gone) repaints them while it shows.
TEST_F(ModalBoxTest, WindowsUnderTheBoxRepaintWhenExposed)
{
    THeadlessWindow* under = static_cast<THeadlessWindow*>(Form->NativeWindow());
    int presentsBefore = -1, presentsAfter = -1;
    Timer->OnTimer = [&](TObject*) {
        ++Ticks;
        if (Ticks == 2) {
            presentsBefore = under->Presents;
            TNativeEvent e;
            e.Type = TNativeEvent::Kind::Expose;
            e.Window = under;
            Backend->Push(e);
        } else if (Ticks == 4) {
            presentsAfter = under->Presents;
        }
    };
    Backend->AnswerMessageBox(6);
    Click(50, 30);

    ASSERT_GE(presentsBefore, 0);
    EXPECT_GT(presentsAfter, presentsBefore) << "the exposed window was not repainted under the box";
    EXPECT_EQ(under->LastPresented, std::vector<TRect>{Form->ClientRect()}) << "the whole window is shown again";
}

TEST_F(ModalBoxTest, ErrorRaisedWhileABoxShowsIsRecordedWithoutASecondBox)
{
    int windowsAtError = 0;
    Timer->OnTimer = [&](TObject*) {
        if (++Ticks == 2) {
            windowsAtError = BoxWindows();
            throw std::runtime_error("Timer failed");
        }
    };
    Backend->AnswerMessageBox(4);
    Backend->AnswerMessageBox(0); // would answer a second box, if one ran
    Click(50, 30);

    EXPECT_EQ(windowsAtError, 1);
    EXPECT_EQ(App->ShownMessages(), (std::vector<std::string>{"Game over", "Timer failed"}));
    EXPECT_EQ(Backend->ModalTurns, 6) << "only the first box ran a loop";
    EXPECT_EQ(TicksWhenAnswered, 4);
}

TEST_F(ModalBoxTest, UnansweredBoxOnlyRecordsItsText)
{
    Click(50, 30);
    EXPECT_EQ(TicksWhenAnswered, 0);
    EXPECT_EQ(Backend->ModalTurns, 0);
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"Game over"});
}

TEST_F(ModalBoxTest, EnterEscapeAndSpaceCloseTheBoxOtherKeysDoNot)
{
    struct Case {
        std::uint16_t Key;
        bool Closes;
    };
    for (const Case& c : {Case{13, true}, Case{27, true}, Case{32, true}, Case{'A', false}, Case{9, false}}) {
        SCOPED_TRACE(c.Key);
        Backend->ModalTurns = 0;
        // OK is pressed at turn 20 unless the key, sent to the box at the
        // second tick, closed it first.
        Backend->AnswerMessageBox(20);
        Timer->OnTimer = [&](TObject*) {
            if (++Ticks != 2)
                return;
            TNativeEvent e;
            e.Type = TNativeEvent::Kind::KeyDown;
            e.Key = c.Key;
            e.Window = BoxWindow();
            Backend->Push(e);
        };
        Ticks = 0;
        Click(50, 30);
        EXPECT_EQ(BoxWindows(), 0);
        if (c.Closes)
            EXPECT_LT(Backend->ModalTurns, 5) << "the key closed the box";
        else
            EXPECT_GT(Backend->ModalTurns, 20) << "only OK closed the box";
    }
}

// A key held since before the box opened is no answer until it went up,
// however its repeats come; a press while the box shows is.
TEST_F(ModalBoxTest, KeysHeldSinceBeforeTheBoxDoNotAnswerIt)
{
    struct Key {
        TNativeEvent::Kind Type;
        std::uint16_t Key;
        bool Repeat;
    };
    using K = TNativeEvent::Kind;
    struct Case {
        const char* Name;
        std::vector<Key> Keys;
        bool Closes;
    };
    const Case cases[] = {
        {"held Space repeats", {{K::KeyDown, 32, true}, {K::KeyDown, 32, true}, {K::KeyDown, 32, true}}, false},
        {"held Enter and Escape repeat", {{K::KeyDown, 13, true}, {K::KeyDown, 27, true}}, false},
        {"held Space let go", {{K::KeyDown, 32, true}, {K::KeyUp, 32, false}}, false},
        {"held Space let go and pressed again", {{K::KeyUp, 32, false}, {K::KeyDown, 32, false}}, true},
        {"Enter pressed while Space repeats", {{K::KeyDown, 32, true}, {K::KeyDown, 13, false}}, true},
        // The first repeat after the focus moved to the box may come as a press.
        {"held Space repeats as presses", {{K::KeyDown, 32, false}, {K::KeyDown, 32, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Backend->ModalTurns = 0;
        Backend->AnswerMessageBox(20);
        // Space goes down on the form before the box opens.
        TNativeEvent space;
        space.Type = K::KeyDown;
        space.Key = 32;
        space.Window = Form->NativeWindow();
        Backend->Push(space);
        App->ProcessMessages();
        Timer->OnTimer = [&](TObject*) {
            if (++Ticks != 2)
                return;
            for (const Key& k : c.Keys) {
                TNativeEvent e;
                e.Type = k.Type;
                e.Key = k.Key;
                e.Repeat = k.Repeat;
                e.Window = BoxWindow();
                Backend->Push(e);
            }
        };
        Ticks = 0;
        Click(50, 30);
        EXPECT_EQ(BoxWindows(), 0);
        if (c.Closes)
            EXPECT_LT(Backend->ModalTurns, 6) << "the key closed the box";
        else
            EXPECT_GT(Backend->ModalTurns, 20) << "only OK closed the box";
        for (std::uint16_t key : {13, 27, 32}) {
            TNativeEvent up;
            up.Type = K::KeyUp;
            up.Key = key;
            up.Window = Form->NativeWindow();
            Backend->Push(up);
        }
        App->ProcessMessages();
    }
}

// A box belongs to the top-level window of the form whose handler raised it:
// a form that an event came to, or the form that owns the timer, docked forms
// belonging to the window they sit in. A form without a shown window leaves
// it to the main form.
class BoxOwnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<THeadlessBackend>();
        Backend = backend.get();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        App->CreateForm(Main);
        Main->SetBounds(100, 100, 300, 200);
        Main->Show();
        Other = MakeForm(500, 100);
        Other->Show();
        Docked = MakeForm(0, 0);
        Docked->SetParent(Other);
        Docked->Show();
        Hidden = MakeForm(500, 500);
        App->ProcessMessages();
    }
    void TearDown() override { App.reset(); }

    TForm* MakeForm(int left, int top)
    {
        auto* f = new TForm(App.get());
        f->SetBorderStyle(TFormBorderStyle::bsNone);
        f->SetBounds(left, top, 200, 150);
        f->AfterConstruction();
        return f;
    }
    // The owner of the box that a timer owned by `owner` raises.
    TNativeWindow* OwnerOfBoxFromTimerOf(TComponent* owner)
    {
        auto* timer = new TTimer(owner);
        timer->SetInterval(10);
        timer->OnTimer = [timer](TObject*) {
            timer->SetEnabled(false);
            Application->MessageBox("Game over", "Tetris");
        };
        return OwnerOfNextBox();
    }
    TNativeWindow* OwnerOfNextBox()
    {
        Backend->ModalBoxOwners.clear();
        Backend->AnswerMessageBox(0);
        Backend->Advance(10);
        App->ProcessMessages();
        EXPECT_EQ(Backend->ModalBoxOwners.size(), 1u) << "one box ran";
        return Backend->ModalBoxOwners.empty() ? nullptr : Backend->ModalBoxOwners.back();
    }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    TForm* Main = nullptr;
    TForm* Other = nullptr;
    TForm* Docked = nullptr; // docked in Other
    TForm* Hidden = nullptr; // never shown: no window
};

TEST_F(BoxOwnerTest, ABoxFromATimerBelongsToTheTopLevelWindowOfTheTimersForm)
{
    EXPECT_EQ(OwnerOfBoxFromTimerOf(Main), Main->NativeWindow()) << "the main form's timer";
    EXPECT_EQ(OwnerOfBoxFromTimerOf(Other), Other->NativeWindow()) << "another form's timer";
    EXPECT_EQ(OwnerOfBoxFromTimerOf(Docked), Other->NativeWindow()) << "a docked form's timer";
    EXPECT_EQ(OwnerOfBoxFromTimerOf(Hidden), Main->NativeWindow()) << "a form without a window";
    EXPECT_EQ(OwnerOfBoxFromTimerOf(App.get()), Main->NativeWindow()) << "the application's timer";
    Other->Hide();
    EXPECT_EQ(OwnerOfBoxFromTimerOf(Docked), Main->NativeWindow()) << "a form whose window is hidden";
}

TEST_F(BoxOwnerTest, ABoxFromAnEventBelongsToTheWindowTheEventCameTo)
{
    auto* panel = new TPanel(Docked);
    panel->SetParent(Docked);
    panel->SetBounds(0, 0, 100, 100);
    // The box of an error a click handler raises.
    panel->OnClick = [](TObject*) { throw std::runtime_error("Click failed"); };
    for (TNativeEvent::Kind kind : {TNativeEvent::Kind::MouseDown, TNativeEvent::Kind::MouseUp}) {
        TNativeEvent e;
        e.Type = kind;
        e.Window = Other->NativeWindow();
        e.X = e.Y = 50;
        Backend->Push(e);
    }
    EXPECT_EQ(OwnerOfNextBox(), Other->NativeWindow());
    EXPECT_EQ(App->ShownMessages().back(), "Click failed");
}

TEST_F(BoxOwnerTest, NoShownWindowLeavesTheBoxWithoutOwner)
{
    Main->Hide();
    EXPECT_EQ(OwnerOfBoxFromTimerOf(Hidden), nullptr);
}

// The real case: the game docked in the about window ends behind another page.
class GameOverBoxTest : public AboutWindowTest {
protected:
    void SetUp() override
    {
        std::memset(Glass, 0, sizeof Glass);
        AboutWindowTest::SetUp();
    }
};

TEST_F(GameOverBoxTest, TheDockedGamesBoxBelongsToTheAboutWindow)
{
    AboutWindow->Notebook1->SetPageIndex(PageTetris);
    TetrisWindow->FNextKind = 5;
    TetrisWindow->SpeedButton5->Click();
    Backend->Advance(550);
    App->ProcessMessages();
    AboutWindow->Notebook1->SetPageIndex(PageWelcome);
    // The bar lands where it is, in row 1, where the next square comes.
    TetrisWindow->FFalling = false;
    TetrisWindow->FNextKind = 6;
    Backend->AnswerMessageBox(2);
    Backend->Advance(550);
    App->ProcessMessages();
    ASSERT_EQ(App->ShownMessages(), std::vector<std::string>{"Glass is full... Game over!"});
    EXPECT_EQ(Backend->ModalBoxOwners, std::vector<TNativeWindow*>{AboutWindow->NativeWindow()});
}

} // namespace
