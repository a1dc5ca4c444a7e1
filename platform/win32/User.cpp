/*
 * Forwards window calls to the one installed WindowSystem, and answers 0 or FALSE while none is
 * set.
 */
#include "platform/win32/User.h"

#include "platform/win32/WindowSystem.h"

namespace {
// Held without ownership: whoever installs it must keep it alive until it is replaced.
WindowSystem* g_WindowSystem = nullptr;
}

WindowSystem* SetWindowSystem(WindowSystem* system)
{
    WindowSystem* before = g_WindowSystem;
    g_WindowSystem = system;
    return before;
}

int GetSystemMetrics(int index)
{
    int width = 0, height = 0;
    if (!g_WindowSystem || !g_WindowSystem->ScreenSize(width, height))
        return 0;
    switch (index) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    default: return 0;
    }
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    if (!window || !g_WindowSystem)
        return FALSE;
    return g_WindowSystem->MoveWindow(window, x, y, width, height) ? TRUE : FALSE;
}

BOOL ReleaseCapture()
{
    if (!g_WindowSystem)
        return FALSE;
    return g_WindowSystem->ReleaseCapture() ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    // The mask drops the low four bits, which carry the hit-test code: SC_MOVE + HTCAPTION is
    // 0xF012 and masks to 0xF010.
    if (!window || !g_WindowSystem || message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_MOVE)
        return 0;
    g_WindowSystem->BeginSystemMove(window);
    return 0;
}
