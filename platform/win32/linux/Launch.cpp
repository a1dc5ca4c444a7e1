#include "platform/win32/Launch.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/win32/CodePage.h"

extern char** environ;

namespace {

constexpr UINT kOutOfResources = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kAccessDenied = 5;
constexpr UINT kBadFormat = 11;

// --- The accessories and their Linux counterparts

// Marks a counterpart whose argument is the user's home folder; the caller's own
// arguments, when there are any, take its place.
constexpr char kHomeFolder[] = "~";

struct Counterpart {
    const char* Program;
    const char* Argument; // null, a fixed first argument, or kHomeFolder
};

struct Accessory {
    const char* Name;               // matched without regard to case
    Counterpart Counterparts[5];    // in order of preference; unused slots are null
};

constexpr Accessory kAccessories[] = {
    {"write.exe", {{"libreoffice", "--writer"}, {"abiword", nullptr}}},
    {"calc.exe", {{"gnome-calculator", nullptr}, {"kcalc", nullptr}, {"galculator", nullptr}, {"xcalc", nullptr}}},
    {"notepad.exe",
     {{"gnome-text-editor", nullptr}, {"gedit", nullptr}, {"mousepad", nullptr}, {"kate", nullptr}, {"xedit", nullptr}}},
    {"mspaint.exe", {{"kolourpaint", nullptr}, {"pinta", nullptr}, {"mtpaint", nullptr}, {"gimp", nullptr}}},
    {"MSINFO32.EXE", {{"hardinfo", nullptr}, {"gnome-system-monitor", nullptr}, {"ksysguard", nullptr}}},
    {"explorer.exe", {{"xdg-open", kHomeFolder}, {"nautilus", nullptr}, {"thunar", nullptr}, {"pcmanfm", nullptr}}},
};

const Accessory* FindAccessory(const std::string& name)
{
    for (const Accessory& a : kAccessories)
        if (EqualsIgnoringCase(a.Name, name))
            return &a;
    return nullptr;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return {};
}

// --- Lookup

bool IsProgram(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The full path of the program called name in a folder of PATH, or "" when no
// folder has one. Empty entries of PATH are skipped: we never run programs from
// whatever the current folder happens to be.
std::string FindOnPath(const std::string& name)
{
    const char* env = std::getenv("PATH");
    std::string folders = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (end > start) {
            std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (IsProgram(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// --- Starting

UINT ResultOf(int error, const std::string& path)
{
    switch (error) {
    case 0: return WINEXEC_STARTED;
    case ENOENT: {
        // A given path whose folder is missing is "path not found", as on Windows.
        std::size_t slash = path.rfind('/');
        struct stat st {};
        if (slash != std::string::npos && slash > 0 && stat(path.substr(0, slash).c_str(), &st) != 0)
            return kPathNotFound;
        return kFileNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case ENOEXEC: return kBadFormat;
    case EACCES:
    case EPERM: return kAccessDenied;
    default: return kOutOfResources;
    }
}

// What a start came to: WinExec's result, and the system's error number
// when it failed.
struct Outcome {
    UINT Result = kOutOfResources;
    int Error = 0;
};

// Starts path with argv and does not wait for it.
//
// No zombies: the program is not started by us but by a short-lived helper
// process. We fork the helper; it forks the program and exits at once, and we
// reap the helper right away with waitpid on its own pid. The program,
// orphaned, becomes a child of init (or of the session's subreaper), which
// reaps it when it ends. So no signal disposition and no global state are
// touched, and any other child of ours can still be waited for as usual.
//
// Nothing unsafe after a fork: the forked copies of a process with other
// threads (SDL's audio thread) may find any lock held by a thread that is not
// there, so everything that allocates or locks is prepared before the first
// fork, and the helper and the program call only async-signal-safe functions
// (_Fork, which runs no fork handlers, setsid, sigaction, sigprocmask, open,
// dup2, close_range, execve, write, _exit). The program reports a failed
// execve through a close-on-exec pipe: end of file means it was executed.
//
// Signals are blocked around the forks so that none of our handlers runs in
// the copies; the program itself starts with an empty mask and default
// dispositions, in a session of its own, with /dev/null as standard input and
// only descriptors 0, 1 and 2 inherited.
Outcome Spawn(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* const file = path.c_str();
    char** const envp = environ;

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {kOutOfResources, errno};
    // Started with a standard descriptor closed, the pipe may have taken it;
    // the started program would then find 0, 1 or 2 free and open a file there.
    for (int& end : report) {
        if (end >= 3)
            continue;
        const int moved = fcntl(end, F_DUPFD_CLOEXEC, 3);
        if (moved < 0) {
            const int error = errno;
            close(report[0]);
            close(report[1]);
            return {kOutOfResources, error};
        }
        close(end);
        end = moved;
    }

    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    const pid_t helper = _Fork();
    const int forkError = errno;
    if (helper == 0) {
        const pid_t program = _Fork();
        if (program == 0) {
            setsid();
            struct sigaction deflt {};
            deflt.sa_handler = SIG_DFL;
            for (int sig = 1; sig < NSIG; ++sig)
                sigaction(sig, &deflt, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            const int null = open("/dev/null", O_RDONLY);
            if (null > 0) {
                dup2(null, 0);
                close(null);
            }
            // Everything from 3 up goes but the report pipe, which closes on exec.
            const unsigned w = static_cast<unsigned>(report[1]);
            if (w > 3)
                close_range(3, w - 1, 0);
            close_range(w + 1, ~0U, 0);
            execve(file, argv.data(), envp);
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        _exit(program < 0 ? 1 : 0);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(report[1]);
    if (helper < 0) {
        close(report[0]);
        return {kOutOfResources, forkError};
    }

    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(helper, &status, 0)) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // Someone else reaped the helper (a SIGCHLD set to be ignored, say): the
    // outcome is unknown, so we do not claim success. A helper that could not
    // fork the program exits with 1.
    if (reaped != helper || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {kOutOfResources, reaped != helper ? ECHILD : EAGAIN};
    if (got == static_cast<ssize_t>(sizeof error))
        return {ResultOf(error, path), error};
    return got == 0 ? Outcome{WINEXEC_STARTED, 0} : Outcome{kOutOfResources, EIO};
}

// The candidates a command line was tried with, for the line that says so
// when none started.
class Attempts {
public:
    // A candidate that was started or failed to; true when it started.
    bool Started(const std::string& path, const Outcome& outcome)
    {
        if (outcome.Result == WINEXEC_STARTED)
            return true;
        m_Result = outcome.Result;
        Note(path + " (" + std::strerror(outcome.Error) + ")");
        return false;
    }
    // A candidate that was not started, and why.
    void Skipped(const std::string& name, const char* why) { Note(name + " (" + why + ")"); }

    // Says on standard error what was tried for cmdLine; returns the result
    // of the last candidate that was found, else "file not found".
    UINT Fail(const std::string& cmdLine) const
    {
        std::fprintf(stderr, "quillmere: cannot start \"%s\": tried %s\n", cmdLine.c_str(), m_Tried.c_str());
        return m_Result;
    }

private:
    void Note(const std::string& what) { m_Tried += (m_Tried.empty() ? "" : ", ") + what; }

    std::string m_Tried;
    UINT m_Result = kFileNotFound;
};

} // namespace

UINT WinExec(LPCSTR cmdLine, UINT)
{
    std::vector<std::string> args = SplitCommandLine(cmdLine ? cmdLine : "");
    if (args.empty() || args[0].empty())
        return kFileNotFound;
    Attempts attempts;
    if (args[0].find('/') != std::string::npos) {
        if (attempts.Started(args[0], Spawn(args[0], args)))
            return WINEXEC_STARTED;
        return attempts.Fail(cmdLine);
    }
    if (std::string path = FindOnPath(args[0]); path.empty())
        attempts.Skipped(args[0], "not on PATH");
    else if (attempts.Started(path, Spawn(path, args)))
        return WINEXEC_STARTED;

    // The counterparts in order of preference, until one starts: one found
    // on PATH may still fail to (a script whose interpreter is missing).
    const Accessory* accessory = FindAccessory(args[0]);
    for (const Counterpart& c : accessory ? accessory->Counterparts : std::span<const Counterpart>{}) {
        if (!c.Program)
            break;
        std::string path = FindOnPath(c.Program);
        if (path.empty()) {
            attempts.Skipped(c.Program, "not on PATH");
            continue;
        }
        std::vector<std::string> argv{c.Program};
        if (c.Argument == kHomeFolder) {
            if (args.size() == 1) {
                std::string home = HomeFolder();
                if (home.empty()) {
                    attempts.Skipped(c.Program, "no home folder to open");
                    continue;
                }
                argv.push_back(home);
            }
        } else if (c.Argument) {
            argv.push_back(c.Argument);
        }
        argv.insert(argv.end(), args.begin() + 1, args.end());
        if (attempts.Started(path, Spawn(path, argv)))
            return WINEXEC_STARTED;
    }
    return attempts.Fail(cmdLine);
}
