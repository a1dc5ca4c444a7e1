// The program's own file on Linux: the kernel's link to the running executable.
#include "platform/win32/Resources.h"

#include <unistd.h>

#include <cstring>
#include <string>

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if ((module && module != GetModuleHandleA(nullptr)) || !fileName || size == 0)
        return 0;
    // readlink neither terminates nor says whether it cut the path: a result
    // that fills the buffer is read again into a larger one.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n <= 0)
            return 0;
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
