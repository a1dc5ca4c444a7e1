#pragma once
// HKEY_LOCAL_MACHINE as the few facts about this machine that the misc system page
// reads, answered from Linux (on Windows the system's registry answers). Two keys
// exist, with their parent keys:
//
//   Software\Microsoft\Windows\CurrentVersion\Policies\System
//     legalnoticecaption  never present
//     legalnoticetext     the login banner /etc/issue, escapes removed, its words
//                         joined by single spaces; absent when nothing is left
//   SOFTWARE\Microsoft\Windows NT\CurrentVersion
//     ProductName         PRETTY_NAME of os-release
//     RegisteredOwner     the user's full name from the password database, else
//                         the login name
//     InstallationType    "Client" with a graphical session, else "Server"
//     CurrentVersion      the kernel release (uname)
//     DisplayVersion      VERSION of os-release
//     EditionID           VARIANT_ID of os-release, else its ID
//
// Key paths and value names match without regard to case; empty path components
// (a leading, doubled or trailing backslash) are ignored. Every value is REG_SZ and
// read afresh on each query; a fact that cannot be found is an absent value. The
// keys open for reading only: this root cannot be written.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Registry.h"

// Where the facts come from; the defaults read the running system.
struct MachineFactsInputs {
    struct User {
        std::string Login;
        std::string Gecos;
        std::string Home;
    };

    // Tried in order; the first that can be read is used.
    std::vector<std::string> OsReleasePaths = {"/etc/os-release", "/usr/lib/os-release"};
    std::string IssuePath = "/etc/issue";
    // An environment variable; nullopt when it is not set.
    std::function<std::optional<std::string>(const std::string& name)> GetEnv;
    // The release of the running kernel.
    std::function<std::optional<std::string>()> KernelRelease;
    // The password database's entry of the real user id.
    std::function<std::optional<User>()> CurrentUser;

    // The running system's environment, uname and password database.
    static MachineFactsInputs Live();
};

class MachineFactsSource : public RegistrySource {
public:
    MachineFactsSource();
    explicit MachineFactsSource(MachineFactsInputs inputs);

    // The two keys and their parents; false for any access that would write.
    bool OpenKey(const std::string& path, REGSAM access) override;
    LONG QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                    DWORD* cbData) override;

    // The value as a string, or nullopt when it is absent (or the key is unknown).
    std::optional<std::string> Value(const std::string& path, const std::string& valueName) const;

private:
    MachineFactsInputs FInputs;
};

std::unique_ptr<RegistrySource> MakeMachineFactsSource();

// The live readers behind MachineFactsInputs::Live, shared with the shell folders.
std::optional<std::string> ReadEnvironment(const std::string& name);
std::optional<MachineFactsInputs::User> ReadPasswordEntry();
// The first 64 KiB of a regular file (a FIFO or a device is not read); nullopt when
// it cannot be opened.
std::optional<std::string> ReadSmallFile(const std::string& path);

// --- The rules, for tests ------------------------------------------------------

// The assignments of a file of shell variable assignments such as os-release and
// user-dirs.dirs (KEY=value, shell quoting and backslash escapes, # comments,
// nothing expanded); a later assignment replaces an earlier one.
std::map<std::string, std::string> ParseShellAssignments(const std::string& text);

// The login banner as one line: agetty's escapes (a backslash and a letter or
// digit, with an optional {argument}, such as \n \l \r \s \m \v \d \t \u \4 \S{NAME})
// and terminal control sequences removed, a backslash before any other character
// kept as that character, and the remaining words joined by single spaces.
std::string IssueText(const std::string& text);

// The GECOS field up to its first comma without surrounding blanks, else the login.
std::string FullName(const MachineFactsInputs::User& user);

// Whether DISPLAY or WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE is x11 or wayland.
bool HasGraphicalSession(const std::function<std::optional<std::string>(const std::string&)>& getEnv);
