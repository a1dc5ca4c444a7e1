#include "platform/windows/WinTurnTimer.h"

#include <algorithm>
#include <vector>

namespace {

// The timers armed now, found by their id when the system calls back: a
// thread timer's callback gets no pointer of ours. A box raised by a timer
// inside a move loop makes two; never many.
std::vector<WinTurnTimer*>& Live()
{
    static std::vector<WinTurnTimer*> live;
    return live;
}

bool Alive(const WinTurnTimer* timer)
{
    const auto& live = Live();
    return std::find(live.begin(), live.end(), timer) != live.end();
}

} // namespace

WinTurnTimer::WinTurnTimer(std::function<std::int64_t()> turn) : m_Turn(std::move(turn))
{
    Live().push_back(this);
    Arm(0);
}

WinTurnTimer::~WinTurnTimer()
{
    Disarm();
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void WinTurnTimer::Disarm()
{
    if (m_Timer) {
        ::KillTimer(nullptr, m_Timer);
        m_Timer = 0;
    }
}

void WinTurnTimer::Arm(std::int64_t deadline)
{
    Disarm();
    if (deadline < 0 || !m_Turn)
        return;
    const std::int64_t wait = deadline - static_cast<std::int64_t>(::GetTickCount64());
    const UINT delay = static_cast<UINT>(std::clamp<std::int64_t>(wait, USER_TIMER_MINIMUM, 0x7FFFFFFF));
    m_Timer = ::SetTimer(nullptr, 0, delay, &WinTurnTimer::Tick);
}

void CALLBACK WinTurnTimer::Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    for (WinTurnTimer* timer : Live())
        if (timer->m_Timer == id) {
            timer->Fire();
            return;
        }
    // A timer killed after its message was queued.
    ::KillTimer(nullptr, id);
}

void WinTurnTimer::Fire()
{
    // One turn at a time: the timer is off while the turn runs, so a handler
    // that pumps messages itself (a message box) cannot start another.
    Disarm();
    // The turn is a copy: the loop may end, and this timer go, during it.
    const std::function<std::int64_t()> turn = m_Turn;
    std::int64_t next = -1;
    try {
        next = turn();
    } catch (...) {
        // An exception must not cross the system's dispatch; the turn's own
        // handlers show theirs.
        next = -1;
    }
    if (Alive(this))
        Arm(next);
}
