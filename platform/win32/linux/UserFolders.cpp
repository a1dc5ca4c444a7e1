// The settings file's places on Linux: the folder's own rights and the XDG base
// directories.
#include "platform/win32/UserFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/CodePage.h"

namespace {

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives "." for the current folder.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBelow(const std::string& folder, const std::string& root)
{
    // The added slash keeps "/usrdata" from counting as below "/usr"; the root itself does count.
    return folder == root || folder.compare(0, root.size() + 1, root + "/") == 0;
}

// Falls back to the effective user's password entry when HOME is unset or relative; an empty
// result means no absolute home was found.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : std::string();
}

} // namespace

bool PathExists(const std::string& path)
{
    struct stat facts {};
    // lstat does not follow a link, so one that points at nothing still counts as existing.
    return lstat(path.c_str(), &facts) == 0;
}

bool MayCreateFileAt(const std::string& path)
{
    // Links are resolved first, so a link leading into /usr meets the test below. The folder must
    // already exist, and the buffer realpath allocates is ours to free.
    char* resolved = realpath(FolderOf(path).c_str(), nullptr);
    if (!resolved)
        return false;
    const std::string folder = resolved;
    std::free(resolved);
    // Refused even when the rights would allow the write, as they do for root.
    if (IsBelow(folder, "/usr") && !IsBelow(folder, "/usr/local"))
        return false;
    // The effective ids decide, as they do for the write itself; a read-only
    // mount answers EROFS.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Only builds the name and creates nothing: program "Demo" and path "/opt/x/Demo.ini" with home
// /home/a give /home/a/.config/demo/Demo.ini.
std::string UserSettingsFile(const std::string& programName, const std::string& path)
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const std::string home = HomeFolder();
        if (home.empty())
            return {};
        base = home + (home.back() == '/' ? ".config" : "/.config");
    }
    if (base.back() != '/')
        base += '/';
    return base + LowerCaseAscii(programName) + "/" + NameOf(path);
}

bool MakeFoldersFor(const std::string& path)
{
    const std::string folder = FolderOf(path);
    struct stat facts {};
    if (stat(folder.c_str(), &facts) == 0)
        return S_ISDIR(facts.st_mode);
    // Creates each level from the top, starting past a leading slash: /home, /home/a and so on.
    // The last round finds no slash, and substr then yields the whole folder.
    for (std::size_t at = folder.find('/', 1); ; at = folder.find('/', at + 1)) {
        const std::string step = folder.substr(0, at);
        if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file, so the end result is checked to be a
    // folder.
    return stat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}
