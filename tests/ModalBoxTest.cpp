// The message box's nested loop, run headless: a scripted answer presses OK
// after a number of turns while the form's timers go on.
#include <stdexcept>
#include <string>

#include "tests/ToolkitTestSupport.h"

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

} // namespace
