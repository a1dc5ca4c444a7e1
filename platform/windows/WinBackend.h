#pragma once
// The display backend on Win32: windows of user32 shown with gdi32, the
// message loop's wait, the clock, winmm's sounds and the system's message box.
#include <memory>
#include <string>

#include "platform/vcl/Backend.h"

// Null with a one-line reason when the system gives no desktop to show windows on.
std::unique_ptr<TBackend> CreateWinBackend(std::string& error);
