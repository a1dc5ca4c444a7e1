// The toolkit's own rules that the program's pages and games lean on: update
// scopes, the Align order, timers and mouse dispatch.
#include <stdexcept>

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
