#include "platform/win32/Launch.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
        if (strcasecmp(a.Name, name.c_str()) == 0)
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

// Starts path with argv and does not wait for it.
//
// No zombies: the program is not started by us but by a short-lived helper
// process that we fork. The helper starts the program with posix_spawnp, which
// returns once the program has been executed (or failed to be), passes the
// result back as its exit code and exits at once; we reap the helper right away
// with waitpid on its own pid. The program, orphaned, becomes a child of init (or
// of the session's subreaper), which reaps it when it ends. So no signal
// disposition and no global state are touched, and any other child of ours can
// still be waited for as usual.
//
// Signals are blocked around the fork so that none of our handlers runs in the
// helper; the program itself starts with an empty mask and default dispositions.
// Descriptors: the file actions give the program /dev/null as standard input
// and close everything from 3 up (closefrom in the child), so it inherits only
// 0, 1 and 2 whether or not the descriptors we hold were opened close-on-exec.
UINT Spawn(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    sigset_t all, none, saved;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);

    pthread_sigmask(SIG_BLOCK, &all, &saved);
    pid_t helper = fork();
    if (helper == 0) {
        pid_t program;
        _exit(posix_spawnp(&program, path.c_str(), &actions, &attr, argv.data(), environ));
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (helper < 0)
        return kOutOfResources;

    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(helper, &status, 0)) < 0 && errno == EINTR) {
    }
    // Someone else reaped the helper (a SIGCHLD set to be ignored, say): the
    // outcome is unknown, so we do not claim success.
    if (reaped != helper || !WIFEXITED(status))
        return kOutOfResources;
    return ResultOf(WEXITSTATUS(status), path);
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    auto blank = [&](std::size_t i) { return line[i] == ' ' || line[i] == '\t'; };
    std::vector<std::string> tokens;
    std::size_t i = 0, n = line.size();
    bool first = true;
    for (;;) {
        while (i < n && blank(i))
            ++i;
        if (i == n)
            return tokens;
        std::string token;
        bool quoted = false;
        while (i < n && (quoted || !blank(i))) {
            if (line[i] == '\\' && !first) {
                std::size_t end = line.find_first_not_of('\\', i);
                std::size_t run = (end == std::string::npos ? n : end) - i;
                if (i + run < n && line[i + run] == '"') {
                    token.append(run / 2, '\\');
                    i += run;
                    if (run % 2) {
                        token += '"';
                        ++i;
                    }
                } else {
                    token.append(run, '\\');
                    i += run;
                }
            } else if (line[i] == '"') {
                if (quoted && !first && i + 1 < n && line[i + 1] == '"') {
                    token += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                token += line[i++];
            }
        }
        tokens.push_back(token);
        first = false;
    }
}

UINT WinExec(LPCSTR cmdLine, UINT)
{
    std::vector<std::string> args = SplitCommandLine(cmdLine ? cmdLine : "");
    if (args.empty() || args[0].empty())
        return kFileNotFound;
    if (args[0].find('/') != std::string::npos)
        return Spawn(args[0], args);
    if (std::string path = FindOnPath(args[0]); !path.empty())
        return Spawn(path, args);

    const Accessory* accessory = FindAccessory(args[0]);
    if (!accessory)
        return kFileNotFound;
    for (const Counterpart& c : accessory->Counterparts) {
        if (!c.Program)
            break;
        std::string path = FindOnPath(c.Program);
        if (path.empty())
            continue;
        std::vector<std::string> argv{c.Program};
        if (c.Argument == kHomeFolder) {
            if (args.size() == 1) {
                std::string home = HomeFolder();
                if (home.empty())
                    continue;
                argv.push_back(home);
            }
        } else if (c.Argument) {
            argv.push_back(c.Argument);
        }
        argv.insert(argv.end(), args.begin() + 1, args.end());
        return Spawn(path, argv);
    }
    return kFileNotFound;
}
