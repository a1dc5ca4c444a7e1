#pragma once
// The system's information box (MessageBoxW), owned by a window of ours, with
// our timers and painting going on inside its modal loop.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/windows/WinSystem.h"

// Shows the box and returns once it is closed. `turn` runs our due timers and
// paints, and returns the next deadline (milliseconds of GetTickCount64; -1
// for none): a thread timer, which the box's loop dispatches, calls it then.
void RunSystemMessageBox(HWND owner, const std::string& text, const std::string& caption,
                         const std::function<std::int64_t()>& turn);
