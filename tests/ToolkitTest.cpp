// The toolkit's own rules that the program's pages and games lean on: update
// scopes, the Align order, timers and mouse dispatch.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/ClickSequence.h"
#include "tests/ToolkitTestSupport.h"

namespace {

TEST(StringsUpdateScope, AnExceptionInsideTheScopeStillEndsTheUpdate)
{
    TStrings lines;
    int changes = 0;
    lines.OnChange = [&] { ++changes; };
    try {
        TStrings::UpdateScope update(lines);
        lines.Add("a");
        lines.Add("b");
        lines.SetStrings(5, "out of bounds");
    } catch (const std::exception&) {
    }
    EXPECT_EQ(lines.UpdateCount(), 0);
    EXPECT_EQ(changes, 1) << "the changes made before the exception are reported once";
    lines.Add("c");
    EXPECT_EQ(changes, 2) << "later changes are reported again";
}

} // namespace

namespace {

// --- Double clicks --------------------------------------------------------------

struct PressCase {
    const char* Name;
    struct Press {
        std::int64_t Time;
        int X = 10, Y = 10;
        TMouseButton Button = TMouseButton::mbLeft;
        int Window = 0;
    };
    std::vector<Press> Presses;
    std::vector<int> Clicks; // what each press reports
};

TEST(ClickSequence, PressTimingsAndPlaces)
{
    using B = TMouseButton;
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
    const int windowTags[2] = {};
    for (const PressCase& c : cases) {
        TClickSequence sequence;
        std::vector<int> got;
        for (const auto& p : c.Presses)
            got.push_back(sequence.Press(reinterpret_cast<const TNativeWindow*>(&windowTags[p.Window]), p.Button,
                                         p.X, p.Y, p.Time));
        EXPECT_EQ(got, c.Clicks) << c.Name;
    }
}

class DispatchTest : public ToolkitTest {};

TEST_F(DispatchTest, FourQuickClicksAreClickDoubleClickClickDoubleClick)
{
    TPanel* panel = AddPanel(10, 10, 100, 40);
    std::string seen;
    panel->OnClick = [&](TObject*) { seen += 'C'; };
    panel->OnDblClick = [&](TObject*) { seen += 'D'; };
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) { seen += (shift & ssDouble) ? 'w' : 'v'; };
    for (int i = 0; i < 4; ++i) {
        Send(TNativeEvent::Kind::MouseDown, 50, 30, TMouseButton::mbLeft, 0);
        App->ProcessMessages();
        Release(50, 30);
        Backend->Advance(300);
    }
    // The second press of a double click reports mouse-down and double click, not click.
    EXPECT_EQ(seen, "vCwDvCwD");
}

} // namespace
