#pragma once
// The system's headers as the Windows backend includes them: the wide
// calls under the plain names, and no min and max macros, which would break
// the standard library's.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <string>

// UTF-8 text as the wide calls take it.
std::wstring WideText(const std::string& utf8);

// Dots per inch of the window's monitor: GetDpiForWindow where the system has
// it (Windows 10 1607 on), else the screen's LOGPIXELSX.
unsigned WindowDpi(HWND window);
// Dots per inch of the primary screen.
unsigned SystemDpi();
// The primary monitor's work area (the screen without the task bar), in
// screen pixels: its monitor's rcWork, else SPI_GETWORKAREA, else the screen.
RECT PrimaryWorkArea();
