#include "platform/win32/Shell.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/win32/MachineFacts.h"

// ---------------------------------------------------------------------------
// Item id lists
//
// One item holding a file-system path, then the terminating empty item:
//   WORD cb (2 + 1 + path length + 1), BYTE kind, the path, NUL, WORD 0

namespace {

constexpr BYTE kPathItem = 0x51;

std::unique_ptr<ShellFolderSource>& Source()
{
    static std::unique_ptr<ShellFolderSource> source = std::make_unique<LinuxShellFolders>();
    return source;
}

} // namespace

std::unique_ptr<ShellFolderSource> SetShellFolderSource(std::unique_ptr<ShellFolderSource> source)
{
    std::swap(Source(), source);
    return source;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* pidl)
{
    if (!pidl)
        return E_INVALIDARG;
    *pidl = nullptr;
    const std::optional<std::string> path = Source() ? Source()->FolderPath(folder) : std::nullopt;
    // An item's cb is 16 bits; a longer path has no location.
    if (!path || path->size() > 0xFFFF - 4)
        return E_FAIL;
    const std::size_t cb = 2 + 1 + path->size() + 1;
    auto* list = static_cast<BYTE*>(std::malloc(cb + 2));
    if (!list)
        return E_OUTOFMEMORY;
    const WORD itemSize = static_cast<WORD>(cb);
    std::memcpy(list, &itemSize, 2);
    list[2] = kPathItem;
    std::memcpy(list + 3, path->c_str(), path->size() + 1);
    std::memset(list + cb, 0, 2);
    *pidl = reinterpret_cast<LPITEMIDLIST>(list);
    return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path)
{
    if (!path)
        return FALSE;
    path[0] = '\0';
    if (!pidl)
        return FALSE;
    const auto* list = reinterpret_cast<const BYTE*>(pidl);
    WORD cb = 0;
    std::memcpy(&cb, list, 2);
    if (cb < 4 || list[2] != kPathItem)
        return FALSE;
    const std::size_t length = cb - 4u;
    if (length + 1 > static_cast<std::size_t>(MAX_PATH))
        return FALSE;
    std::memcpy(path, list + 3, length + 1);
    return TRUE;
}

void CoTaskMemFree(void* memory) { std::free(memory); }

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
    while (home->size() > 1 && home->back() == '/')
        home->pop_back();

    std::optional<std::string> config = env("XDG_CONFIG_HOME");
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
    auto existing = [&](std::optional<std::string> path) -> std::optional<std::string> {
        if (path && FInputs.IsDirectory && FInputs.IsDirectory(*path))
            return path;
        return std::nullopt;
    };
    switch (csidl) {
    case CSIDL_WINDOWS: return existing("/");
    case CSIDL_DESKTOP: return existing(DesktopPath());
    case CSIDL_SYSTEM: return existing("/usr/bin");
    case CSIDL_SYSTEMX86: {
        auto lib32 = existing("/usr/lib32");
        return lib32 ? lib32 : existing("/usr/lib/i386-linux-gnu");
    }
    case CSIDL_PROGRAM_FILES: return existing("/opt");
    case CSIDL_PROGRAM_FILES_COMMON: return existing("/usr/share");
    default: return std::nullopt;
    }
}
