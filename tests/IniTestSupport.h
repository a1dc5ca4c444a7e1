#pragma once
// Helpers of the ini tests on Linux: those of IniFileSupport.h, a file's
// permission bits, and running a check in a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/IniFileSupport.h"

namespace initest {

inline mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs body in a child process and returns its exit code (-signal when killed).
inline int RunInChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs body in a child without privileges: as "nobody" when the tests run as
// root, whom file permissions would not stop.
inline int RunUnprivileged(const std::function<int()>& body)
{
    return RunInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 99;
        return body();
    });
}

} // namespace initest
