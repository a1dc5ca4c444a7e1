#include "platform/win32/User.h"

#include "platform/vcl/Forms.h"

int GetSystemMetrics(int index)
{
    if (!Application)
        return 0;
    TSize screen = Application->Backend().ScreenSize();
    switch (index) {
    case SM_CXSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    default: return 0;
    }
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    if (!window)
        return FALSE;
    window->SetBounds(x, y, width, height);
    return TRUE;
}

BOOL ReleaseCapture()
{
    if (!Application)
        return FALSE;
    if (TForm* form = Application->MainForm())
        form->ReleaseMouseCapture();
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (!window || message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_MOVE)
        return 0;
    if (TForm* form = window->TopLevelForm()) {
        form->ReleaseMouseCapture();
        form->BeginSystemMove();
    }
    return 0;
}
