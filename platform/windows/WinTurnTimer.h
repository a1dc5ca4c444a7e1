#pragma once
// The application's loop turn (due timers, paint) run from a thread timer
// while a modal loop of the system holds the thread: the message box's, or
// the move loop that DefWindowProc runs for SC_MOVE. Those loops dispatch
// thread timers but never return to our own wait, so without one our timers
// would stand still until they end.
#include <cstdint>
#include <functional>

#include "platform/windows/WinSystem.h"

class WinTurnTimer {
public:
    // `turn` runs the due timers and paints, and returns the next deadline
    // (milliseconds of GetTickCount64; -1 for none). The first turn comes at
    // the loop's first dispatch and says when the next is due.
    explicit WinTurnTimer(std::function<std::int64_t()> turn);
    ~WinTurnTimer();
    WinTurnTimer(const WinTurnTimer&) = delete;
    WinTurnTimer& operator=(const WinTurnTimer&) = delete;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    void Arm(std::int64_t deadline);
    void Disarm();
    void Fire();

    std::function<std::int64_t()> m_Turn;
    UINT_PTR m_Timer = 0;
};
