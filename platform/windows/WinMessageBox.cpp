#include "platform/windows/WinMessageBox.h"

#include "platform/windows/WinTurnTimer.h"

void RunSystemMessageBox(HWND owner, const std::string& text, const std::string& caption,
                         const std::function<std::int64_t()>& turn)
{
    // The box's loop runs our timers and painting while it shows.
    const WinTurnTimer timers(turn);
    ::MessageBoxW(owner, WideText(text).c_str(), WideText(caption).c_str(),
                  MB_OK | MB_ICONINFORMATION | (owner ? 0u : static_cast<UINT>(MB_TASKMODAL)));
}
