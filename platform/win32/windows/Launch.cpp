// WinExec on Windows: the system's own.
#include "platform/win32/Launch.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

UINT WinExec(LPCSTR cmdLine, UINT showCmd)
{
    // The system's call would read through a null command line.
    if (!cmdLine)
        return 2;
    return Bridge::WinExec(Utf8ToUtf16(cmdLine), showCmd);
}
