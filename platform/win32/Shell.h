#pragma once
// The shell32 calls that locate special folders. On Windows the live source asks
// the system's shell; on Linux it answers with the XDG and FHS places:
//
//   CSIDL_WINDOWS               "/"
//   CSIDL_DESKTOP               the XDG desktop folder, as xdg-user-dir DESKTOP
//                               finds it: XDG_DESKTOP_DIR of user-dirs.dirs in
//                               $XDG_CONFIG_HOME (else ~/.config) with $HOME
//                               expanded, else that variable of the environment,
//                               else ~/Desktop
//   CSIDL_SYSTEM                "/usr/bin"
//   CSIDL_SYSTEMX86             "/usr/lib32", else "/usr/lib/i386-linux-gnu"
//   CSIDL_PROGRAM_FILES         "/opt"
//   CSIDL_PROGRAM_FILESX86      none
//   CSIDL_PROGRAM_FILES_COMMON  "/usr/share"
//
// A folder has a location only while it exists as a directory; any other id has
// none, and SHGetSpecialFolderLocation then fails.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/WinTypes.h"

using HRESULT = LONG;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

inline constexpr int MAX_PATH = 260;

inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_APPDATA = 26; // roaming application data; none on Linux (see UserFolders.h)
inline constexpr int CSIDL_WINDOWS = 36;
inline constexpr int CSIDL_SYSTEM = 37;
inline constexpr int CSIDL_PROGRAM_FILES = 38;
inline constexpr int CSIDL_SYSTEMX86 = 41;
inline constexpr int CSIDL_PROGRAM_FILESX86 = 42;
inline constexpr int CSIDL_PROGRAM_FILES_COMMON = 43;

// An item id list as the shell hands it out: opaque to the caller, freed with
// CoTaskMemFree.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// S_OK and a new item id list for the folder, or E_FAIL (pidl set to null) when the
// folder has no location here; E_INVALIDARG when pidl is null. The owner window is
// not used.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* pidl);

// Copies the list's file-system path, with its null, into path (MAX_PATH bytes).
// FALSE, with path emptied, when the list holds no path or the path would not fit.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path);

// Frees what the shell allocated; null is ignored.
void CoTaskMemFree(void* memory);

// Where the folders are. The live source is the table above; tests install others.
class ShellFolderSource {
public:
    virtual ~ShellFolderSource() = default;
    // The folder's path, or nullopt when it has no location.
    virtual std::optional<std::string> FolderPath(int csidl) = 0;
};

// Replaces the folder source; returns the previous one (the live source is made on
// first use). With a null source no folder has a location.
std::unique_ptr<ShellFolderSource> SetShellFolderSource(std::unique_ptr<ShellFolderSource> source);

// The live source: on Linux the table above; on Windows the system's own shell
// (its SHGetSpecialFolderLocation and SHGetPathFromIDListW).
std::unique_ptr<ShellFolderSource> MakeDefaultShellFolderSource();

// The table above, over an environment and a file system that tests can replace.
class LinuxShellFolders : public ShellFolderSource {
public:
    struct Inputs {
        // An environment variable; nullopt when it is not set.
        std::function<std::optional<std::string>(const std::string& name)> GetEnv;
        // Whether the path names an existing directory.
        std::function<bool(const std::string& path)> IsDirectory;
        // The home directory of the password database, used when HOME is not set.
        std::function<std::optional<std::string>()> PasswordHome;
        // The running system's.
        static Inputs Live();
    };

    LinuxShellFolders();
    explicit LinuxShellFolders(Inputs inputs);

    std::optional<std::string> FolderPath(int csidl) override;
    // The desktop folder's path whether or not it exists; nullopt without a home.
    std::optional<std::string> DesktopPath() const;

private:
    Inputs FInputs;
};

// XDG_DESKTOP_DIR of a user-dirs.dirs text with $HOME (or ${HOME}) expanded, the
// last assignment winning; nullopt when no assignment gives an absolute path.
std::optional<std::string> DesktopFromUserDirs(const std::string& text, const std::string& home);
