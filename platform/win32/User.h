#pragma once
// The user32 calls the units make: screen metrics, moving a window, mouse
// capture and the system move command.
#include "platform/win32/WinTypes.h"

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr WPARAM SC_MOVE = 0xF010;
// Hit-test code of a window's caption; SC_MOVE + HTCAPTION is the drag of a title bar.
inline constexpr WPARAM HTCAPTION = 2;

// Virtual-key codes.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
inline constexpr std::uint16_t VK_MENU = 0x12;
inline constexpr std::uint16_t VK_PAUSE = 0x13;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;
inline constexpr std::uint16_t VK_NEXT = 0x22;
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_NUMPAD0 = 0x60; // VK_NUMPAD1 to 9 follow
inline constexpr std::uint16_t VK_NUMPAD1 = 0x61;
inline constexpr std::uint16_t VK_F1 = 0x70;      // VK_F2 to F12 follow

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
