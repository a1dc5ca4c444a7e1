/*
 * Turns CSIDL folder numbers into directories of a Linux system. FolderPath picks a candidate for
 * the number and returns it only if the IsDirectory input confirms it. The desktop candidate comes
 * from DesktopPath, which needs a home folder first, then tries user-dirs.dirs through
 * DesktopFromUserDirs, then the environment, then a fixed name under home. The environment, the
 * directory test and the password entry are reached through the functions in Inputs.
 */
#include "platform/win32/Shell.h"

#include <sys/stat.h>

#include <cctype>

#include "platform/win32/MachineFacts.h"

// ---------------------------------------------------------------------------
// The folders of a Linux system

std::optional<std::string> DesktopFromUserDirs(const std::string& text, const std::string& home)
{
    const auto values = ParseShellAssignments(text);
    const auto it = values.find("XDG_DESKTOP_DIR");
    if (it == values.end())
        return std::nullopt;
    std::string path;
    const std::string& v = it->second;
    for (std::size_t i = 0; i < v.size();) {
        // $HOME counts only as a whole name: with home /home/a, "$HOME/Desk" becomes /home/a/Desk,
        // while "$HOMER/x" is copied as it stands and then fails the absolute-path test below.
        if (v.compare(i, 5, "$HOME") == 0 && (i + 5 == v.size() || !(std::isalnum(static_cast<unsigned char>(v[i + 5])) || v[i + 5] == '_'))) {
            path += home;
            i += 5;
        } else if (v.compare(i, 7, "${HOME}") == 0) {
            path += home;
            i += 7;
        } else {
            path += v[i++];
        }
    }
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    return path;
}

LinuxShellFolders::Inputs LinuxShellFolders::Inputs::Live()
{
    Inputs inputs;
    inputs.GetEnv = ReadEnvironment;
    inputs.IsDirectory = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    inputs.PasswordHome = []() -> std::optional<std::string> {
        const auto user = ReadPasswordEntry();
        if (!user || user->Home.empty())
            return std::nullopt;
        return user->Home;
    };
    return inputs;
}

LinuxShellFolders::LinuxShellFolders() : LinuxShellFolders(Inputs::Live()) {}

LinuxShellFolders::LinuxShellFolders(Inputs inputs) : FInputs(std::move(inputs)) {}

std::optional<std::string> LinuxShellFolders::DesktopPath() const
{
    // An empty variable counts as unset, so the tests of a first character below always have one
    // to read.
    auto env = [&](const char* name) -> std::optional<std::string> {
        auto v = FInputs.GetEnv ? FInputs.GetEnv(name) : std::nullopt;
        if (v && v->empty())
            return std::nullopt;
        return v;
    };
    std::optional<std::string> home = env("HOME");
    if (!home && FInputs.PasswordHome)
        home = FInputs.PasswordHome();
    if (!home)
        return std::nullopt;
    // "/home/a/" becomes "/home/a" before names are appended; the size test keeps a home of "/"
    // from becoming empty.
    while (home->size() > 1 && home->back() == '/')
        home->pop_back();

    std::optional<std::string> config = env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over like an unset one.
    if (!config || (*config)[0] != '/')
        config = *home + "/.config";
    if (const auto text = ReadSmallFile(*config + "/user-dirs.dirs"))
        if (auto desktop = DesktopFromUserDirs(*text, *home))
            return desktop;
    if (auto desktop = env("XDG_DESKTOP_DIR"); desktop && (*desktop)[0] == '/')
        return desktop;
    return *home + "/Desktop";
}

std::optional<std::string> LinuxShellFolders::FolderPath(int csidl)
{
    // Without an IsDirectory function no path can be confirmed, so every folder comes back empty.
    auto existing = [&](std::optional<std::string> path) -> std::optional<std::string> {
        if (path && FInputs.IsDirectory && FInputs.IsDirectory(*path))
            return path;
        return std::nullopt;
    };
    switch (csidl) {
    case CSIDL_WINDOWS: return existing("/");
    case CSIDL_DESKTOP: return existing(DesktopPath());
    case CSIDL_SYSTEM: return existing("/usr/bin");
    // The first of the two library folders that exists wins.
    case CSIDL_SYSTEMX86: {
        auto lib32 = existing("/usr/lib32");
        return lib32 ? lib32 : existing("/usr/lib/i386-linux-gnu");
    }
    case CSIDL_PROGRAM_FILES: return existing("/opt");
    case CSIDL_PROGRAM_FILES_COMMON: return existing("/usr/share");
    default: return std::nullopt;
    }
}

std::unique_ptr<ShellFolderSource> MakeDefaultShellFolderSource() { return std::make_unique<LinuxShellFolders>(); }
