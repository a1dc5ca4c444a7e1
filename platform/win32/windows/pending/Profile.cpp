// Not yet on Windows: the settings file. Its engine is being split into the text
// engine that both platforms share and the durable file, whose Windows half
// (a whole-file replace with MoveFileExW, a bounded LockFileEx) comes with that
// split. Until then each call stops with this error instead of reading defaults
// or dropping a write unnoticed.
#include "platform/win32/Profile.h"

#include <stdexcept>

namespace {

[[noreturn]] void NotYetOnWindows()
{
    throw std::logic_error("The settings file is not yet built for Windows");
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR) { NotYetOnWindows(); }

BOOL WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) { NotYetOnWindows(); }

BOOL WritePrivateProfileValues(LPCSTR, const ProfileValue*, std::size_t, LPCSTR) { NotYetOnWindows(); }
