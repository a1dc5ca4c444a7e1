// The thread timer that runs our loop's turn inside the system's modal loops
// (a message box, a window's move loop), which dispatch thread timers but
// never return to our wait. The test's pump stands for such a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/windows/WinTurnTimer.h"

namespace {

std::int64_t Now() { return static_cast<std::int64_t>(::GetTickCount64()); }

// Dispatches what comes for `ms` milliseconds, as a modal loop of the system does.
void Pump(std::int64_t ms)
{
    const std::int64_t end = Now() + ms;
    for (std::int64_t left = ms; left > 0; left = end - Now()) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
}

TEST(WinTurnTimer, RunsTheTurnAtOnceThenWhenEachDeadlineTheTurnGivesIsDue)
{
    std::vector<std::int64_t> times;
    const std::int64_t start = Now();
    {
        WinTurnTimer timer([&] {
            times.push_back(Now());
            // Three more turns 60 ms apart, then nothing is due.
            return times.size() < 4 ? Now() + 60 : -1;
        });
        Pump(700);
    }
    ASSERT_EQ(times.size(), 4u) << "expected the first turn and three at their deadlines";
    EXPECT_LT(times[0] - start, 100) << "the first turn waited " << times[0] - start << " ms";
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 55) << "turn " << i << " came early";
}

TEST(WinTurnTimer, NoTurnAfterTheTimerGoes)
{
    int turns = 0;
    auto timer = std::make_unique<WinTurnTimer>([&] {
        ++turns;
        return Now() + 20;
    });
    Pump(150);
    const int seen = turns;
    EXPECT_GE(seen, 3) << "a turn every 20 ms ran only " << seen << " times in 150 ms";
    timer.reset();
    Pump(150);
    EXPECT_EQ(turns, seen) << "turns ran after the timer went";
}

// A timer's handler inside a move loop shows a message box: the box's own
// timer runs its turns, the move loop's turn is not entered again meanwhile
// (it asked for one at once), and it goes on once the box is closed.
TEST(WinTurnTimer, ANestedLoopRunsItsOwnTurnsAndTheOuterTurnWaitsForIt)
{
    int depth = 0, deepest = 0, outer = 0, inner = 0;
    WinTurnTimer moving([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (++outer == 1) {
            WinTurnTimer box([&] {
                ++inner;
                return Now() + 20;
            });
            Pump(150);
        }
        --depth;
        return Now();
    });
    Pump(250);
    EXPECT_EQ(deepest, 1) << "the outer turn was entered again from the nested loop";
    EXPECT_GE(inner, 3) << "the nested loop's timer ran " << inner << " turns in 150 ms";
    EXPECT_GE(outer, 3) << "the outer turns did not go on after the nested loop";
}

} // namespace
