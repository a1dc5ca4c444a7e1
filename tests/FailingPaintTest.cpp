// A control whose painting fails: the failure is shown like a failed handler,
// the loop goes on, and the next paint of the window works.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ToolkitTestSupport.h"

namespace {

class TFailingPanel : public TPanel {
public:
    using TPanel::TPanel;
    void Paint(TCanvas& canvas) override
    {
        if (FailuresLeft > 0) {
            --FailuresLeft;
            throw std::runtime_error("The panel could not be painted");
        }
        TPanel::Paint(canvas);
    }
    int FailuresLeft = 0;
};

TEST_F(ToolkitTest, AFailedPaintIsShownAndTheNextPaintWorks)
{
    auto* failing = new TFailingPanel(Form);
    failing->SetParent(Form);
    failing->SetBounds(10, 10, 40, 30);
    failing->SetColor(clRed);
    TPanel* other = AddPanel(100, 10, 40, 30);
    other->SetColor(clBlue);
    failing->FailuresLeft = 1;
    Form->Invalidate();
    ASSERT_NO_THROW(App->ProcessMessages()) << "the failure stays inside the loop";
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"The panel could not be painted"});

    failing->Invalidate();
    other->Invalidate();
    App->ProcessMessages();
    auto* window = static_cast<THeadlessWindow*>(Form->NativeWindow());
    EXPECT_EQ(HexPixel(window->Screen.Pixel(30, 25)), HexPixel(0xFF0000)) << "the panel is painted at the next turn";
    EXPECT_EQ(HexPixel(window->Screen.Pixel(120, 25)), HexPixel(0x0000FF));
}

} // namespace
