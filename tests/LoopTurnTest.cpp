// The loop's turn that the application hands its backend, for the modal
// loops a system runs on its own (Windows' move loop): run from inside a
// handler, as such a loop runs, it fires the due timers and shows what they
// painted, and it is taken back when the application ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/vcl/Timer.h"
#include "tests/NativeEvents.h"
#include "tests/ToolkitTestSupport.h"

namespace {

using TLoopTurn = std::function<std::int64_t()>;

// Keeps the turn where the test can reach it, also after the backend is gone.
class TTurnKeepingBackend final : public THeadlessBackend {
public:
    explicit TTurnKeepingBackend(TLoopTurn& kept) : m_Kept(kept) {}
    void SetLoopTurn(TLoopTurn turn) override { m_Kept = std::move(turn); }

private:
    TLoopTurn& m_Kept;
};

class LoopTurnTest : public ToolkitTest {
protected:
    std::unique_ptr<THeadlessBackend> MakeBackend() override { return std::make_unique<TTurnKeepingBackend>(Turn); }

    void SetUp() override
    {
        ToolkitTest::SetUp();
        Panel = AddPanel(10, 10, 40, 40);
        Panel->SetBevelOuter(TBevelCut::bvNone);
        Panel->SetColor(clRed);
        Flip = new TTimer(Form);
        Flip->SetInterval(100);
        Flip->SetEnabled(false);
        Flip->OnTimer = [this](TObject*) {
            ++Ticks;
            Panel->SetColor(Panel->Color() == clRed ? clNavy : clRed);
        };
        App->ProcessMessages();
    }

    std::uint32_t PanelOnScreen() const
    {
        return static_cast<THeadlessWindow*>(Form->NativeWindow())->Screen.Pixel(20, 20) & 0xFFFFFF;
    }

    TLoopTurn Turn;
    TPanel* Panel = nullptr;
    TTimer* Flip = nullptr;
    int Ticks = 0;
};

TEST_F(LoopTurnTest, InsideAHandlerTheTurnFiresDueTimersAndShowsWhatTheyPainted)
{
    ASSERT_TRUE(Turn) << "the application handed its backend no turn";
    struct Step {
        int ticks;
        std::uint32_t screen;
        std::int64_t next;
    };
    std::vector<Step> steps;
    // A press starts the system's move; its loop runs while the handler waits.
    Form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        Flip->SetEnabled(true);
        Form->BeginSystemMove();
        for (int i = 0; i < 3; ++i) {
            Backend->Advance(100);
            const std::int64_t next = Turn();
            steps.push_back({Ticks, PanelOnScreen(), next - Backend->NowMs()});
        }
        Flip->SetEnabled(false);
    };
    Press(200, 150);

    ASSERT_EQ(steps.size(), 3u);
    const std::uint32_t red = 0xFF0000, navy = 0x000080;
    const std::uint32_t expected[] = {navy, red, navy};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].ticks, i + 1) << "turn " << i;
        EXPECT_EQ(HexPixel(steps[i].screen), HexPixel(expected[i])) << "turn " << i << " left the screen unpainted";
        EXPECT_EQ(steps[i].next, 100) << "turn " << i << " named the wrong deadline";
    }
    // Nothing due: no deadline.
    EXPECT_EQ(Turn(), -1);
}

TEST_F(LoopTurnTest, TheApplicationTakesItsTurnBackWhenItEnds)
{
    ASSERT_TRUE(Turn);
    App.reset();
    EXPECT_FALSE(Turn) << "the backend keeps a turn into an application that is gone";
}

} // namespace
