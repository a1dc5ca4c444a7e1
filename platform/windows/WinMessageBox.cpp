#include "platform/windows/WinMessageBox.h"

#include <algorithm>

namespace {

// The box running now; a box is never raised while one shows (the
// application records the text instead), so one is enough.
const std::function<std::int64_t()>* g_Turn = nullptr;
UINT_PTR g_Timer = 0;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

void Arm(std::int64_t deadline)
{
    if (g_Timer) {
        ::KillTimer(nullptr, g_Timer);
        g_Timer = 0;
    }
    if (deadline < 0 || !g_Turn)
        return;
    const std::int64_t wait = deadline - static_cast<std::int64_t>(::GetTickCount64());
    const UINT delay = static_cast<UINT>(std::clamp<std::int64_t>(wait, USER_TIMER_MINIMUM, 0x7FFFFFFF));
    g_Timer = ::SetTimer(nullptr, 0, delay, &Tick);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    // One turn at a time: the timer is off while the turn runs, so a handler
    // that pumps messages itself cannot start another.
    if (g_Timer) {
        ::KillTimer(nullptr, g_Timer);
        g_Timer = 0;
    }
    if (!g_Turn)
        return;
    std::int64_t next = -1;
    try {
        next = (*g_Turn)();
    } catch (...) {
        // An exception must not cross the system's dispatch; the turn's own
        // handlers show theirs.
        next = -1;
    }
    Arm(next);
}

} // namespace

void RunSystemMessageBox(HWND owner, const std::string& text, const std::string& caption,
                         const std::function<std::int64_t()>& turn)
{
    g_Turn = &turn;
    // The first turn comes at once and says when the next is due.
    Arm(0);
    ::MessageBoxW(owner, WideText(text).c_str(), WideText(caption).c_str(),
                  MB_OK | MB_ICONINFORMATION | (owner ? 0u : static_cast<UINT>(MB_TASKMODAL)));
    g_Turn = nullptr;
    Arm(-1);
}
