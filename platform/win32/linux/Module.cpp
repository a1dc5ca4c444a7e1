// The program's own file on Linux: the kernel's link to the running executable.
#include "platform/win32/Resources.h"

#include <unistd.h>

std::string ProgramFilePath()
{
    // readlink neither terminates nor says whether it cut the path: a result
    // that fills the buffer is read again into a larger one.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n <= 0)
            return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        if (path.size() >= 0x100000)
            return {};
        path.resize(path.size() * 2);
    }
}
