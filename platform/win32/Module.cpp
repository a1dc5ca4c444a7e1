/*
 * Gives the running program's path for a null module or the program's own handle.
 */
#include "platform/win32/Resources.h"

#include <cstring>

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if ((module && module != GetModuleHandleA(nullptr)) || !fileName || size == 0)
        return 0;
    const std::string path = ProgramFilePath();
    if (path.empty())
        return 0;
    // The NUL needs room too: a 10-character path is cut unless size is at least 11.
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
