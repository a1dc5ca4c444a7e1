#pragma once
// The settings file: an ini file with the executable's name and the extension
// ".ini", beside the executable where one lies there already or the user may
// create one there; for a program installed for every user (a folder the user
// cannot write), in the user's own settings folder ($XDG_CONFIG_HOME/quillmere,
// %APPDATA%\Quillmere), made by the first write. The place is chosen once per
// run. The file is never held open: every routine here opens it, reads or
// writes, and lets it go, so nothing is cached in the program.
#include <memory>
#include <string>

#include "platform/vcl/IniFiles.h"

class TForm;

// Creates an ini object for the settings file into IniFile. False when it could
// not be created (the executable's path is unknown, or memory ran out); IniFile
// is then left as it was. Only records the path: the file is not touched.
bool OpenSettingsFile(std::unique_ptr<TIniFile>& IniFile);

// One read or one write of the settings file each. Reads never raise and give
// Default for a missing file, section or key, or a value that is not an integer.
// Writes raise Exception("Unable to write to <path>") when the file cannot be
// written, leaving it as it was.
int SettingsReadInteger(const std::string& Section, const std::string& Key, int Default);
bool SettingsReadBool(const std::string& Section, const std::string& Key, bool Default);
void SettingsWriteInteger(const std::string& Section, const std::string& Key, int Value);
void SettingsWriteBool(const std::string& Section, const std::string& Key, bool Value);

// A component name without its numeric instance suffix: "Form1" gives "Form",
// "TetrisWindow_1" gives "TetrisWindow", "Form10" stays.
std::string StripInstanceSuffix(const std::string& Name);

// The form's placement in section "WindowPos\" + StripInstanceSuffix(name):
// Visible and Max, then the normal window's Top and Left (and Width and Height
// WithSize), read after a maximised or minimised form has been restored.
void SaveWindowPlacement(TForm& Form, bool WithSize);
// The same values as the form has them in memory, without a call to the
// display (the form is neither restored nor shown): for a session that ends
// without a close.
void WriteWindowPlacement(const TForm& Form, bool WithSize);
// Reads the placement back (Width, Height and Max only WithSize) and keeps the
// form on the primary screen: no larger than it, its top-left corner on it.
void RestoreWindowPlacement(TForm& Form, bool WithSize);

// The settings file's full path, chosen at the first call; empty when the
// executable's path is unknown.
std::string SettingsFilePath();
// Makes the settings file follow another executable path, as if the program ran
// from there, and chooses its place again at the next call; an empty path
// returns to the running executable. For tests.
void SetSettingsExecutablePath(const std::string& ExePath);
