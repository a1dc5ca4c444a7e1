/*
 * Wraps the system calls that need a fallback or a conversion. The DPI questions go down a chain:
 * the window's own value, the system's, the screen's LOGPIXELSX and last 96, so callers get a
 * number above zero.
 */
#include "platform/windows/WinSystem.h"

namespace {

// Looks the function up at run time, so the program still starts where user32 lacks it; the result
// is then null and callers must test it.
template <class F>
F UserCall(const char* name)
{
    HMODULE user = ::GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(user, name))) : nullptr;
}

unsigned ScreenLogPixels()
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

} // namespace

std::wstring WideText(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The first call measures, the second fills. With the length passed in, no terminator is
    // counted; a length of 0 would be an error, hence the early return above.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

unsigned WindowDpi(HWND window)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = UserCall<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window)
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return dpi;
    return SystemDpi();
}

unsigned SystemDpi()
{
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto getDpiForSystem = UserCall<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem)
        if (const UINT dpi = getDpiForSystem(); dpi > 0)
            return dpi;
    return ScreenLogPixels();
}

RECT PrimaryWorkArea()
{
    // GetMonitorInfoW fails unless cbSize is set beforehand.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (HMONITOR primary = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        primary && ::GetMonitorInfoW(primary, &info) && info.rcWork.right > info.rcWork.left)
        return info.rcWork;
    RECT area{};
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) && area.right > area.left)
        return area;
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}
