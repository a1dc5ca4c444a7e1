#pragma once
// The user32 calls the units make: screen metrics, moving a window, mouse
// capture and the system move command.
#include "platform/win32/WinTypes.h"

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr WPARAM SC_MOVE = 0xF010;

// Size of the primary display in pixels.
int GetSystemMetrics(int index);
// Moves and sizes a window (a form, or a child control) in one step.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Ends the mouse capture of whichever control holds it.
BOOL ReleaseCapture();
// Only WM_SYSCOMMAND with SC_MOVE (plus a hit-test code in the low bits) is
// understood: it starts the system's interactive move of the window.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(window, message, wParam, lParam);
}
