#pragma once
// Where a program may keep the files of the user who runs it: beside itself when
// its folder is the user's to write, else in the user's own folder for settings.
// Paths are UTF-8 and use the system's separators ('/'; '\' or '/' on Windows).
#include <string>

// Whether anything (a file, a folder, a link, even one that ends at nothing) is
// at `path`.
bool PathExists(const std::string& path);

// Whether this user may create the file `path` in its folder: the folder exists,
// the user may make files in it, and it is not where the system keeps installed
// programs. Those are /usr but /usr/local on Linux (read-only, shareable data: a
// program installed there keeps nothing beside itself, even when root runs it),
// and Program Files and the Windows folder on Windows (the system's rights keep
// users out of them; an administrator's run is kept out as well). On Windows the
// test makes and removes a hidden file there, since the folder's access rules,
// not its attributes, decide.
bool MayCreateFileAt(const std::string& path);

// The file named as the last name of `path`, in the folder of the user's own
// settings of `programName`: $XDG_CONFIG_HOME/<programName in lower case> (an
// unset, empty or relative $XDG_CONFIG_HOME counts as ~/.config) on Linux, the
// roaming application-data folder's <programName> on Windows. Empty when the
// system names no such folder (no home). The folder is not made here.
std::string UserSettingsFile(const std::string& programName, const std::string& path);

// Makes the folders above the file `path` that are missing (on Linux with mode
// 0700, as the XDG rules ask for a configuration folder). True when the file's
// folder exists afterwards.
bool MakeFoldersFor(const std::string& path);
