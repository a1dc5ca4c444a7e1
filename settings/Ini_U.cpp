#include "settings/Ini_U.h"

#include "platform/vcl/SysUtils.h"

namespace {

// The executable path tests put in place of the running one; empty for none.
std::string& ExecutablePathOverride()
{
    static std::string path;
    return path;
}

// Replaces the extension of the path's last name (from its last '.') by
// Extension, or appends Extension when the name has none. A leading dot starts a
// hidden name, not an extension.
std::string ChangeFileExt(const std::string& Path, const std::string& Extension)
{
    std::size_t nameStart = Path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = Path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return Path + Extension;
    return Path.substr(0, dot) + Extension;
}

[[noreturn]] void RaiseWriteError() { throw Exception("Unable to write to " + SettingsFilePath()); }

} // namespace

std::string SettingsFilePath()
{
    std::string exe = ExecutablePathOverride().empty() ? ParamStr0() : ExecutablePathOverride();
    return exe.empty() ? std::string() : ChangeFileExt(exe, ".ini");
}

void SetSettingsExecutablePath(const std::string& ExePath) { ExecutablePathOverride() = ExePath; }

bool OpenSettingsFile(std::unique_ptr<TIniFile>& IniFile)
{
    try {
        std::string path = SettingsFilePath();
        if (path.empty())
            throw Exception("The executable's path is unknown");
        IniFile = std::make_unique<TIniFile>(path);
        return true;
    } catch (...) {
        return false;
    }
}

// --- One-shot routines: open, one read or write, release. An ini object that
// could not be created is never used: a read then gives its default and a write
// raises, since the value could not be stored.

int SettingsReadInteger(const std::string& Section, const std::string& Key, int Default)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFile(ini))
        return Default;
    return ini->ReadInteger(Section, Key, Default);
}

bool SettingsReadBool(const std::string& Section, const std::string& Key, bool Default)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFile(ini))
        return Default;
    return ini->ReadBool(Section, Key, Default);
}

void SettingsWriteInteger(const std::string& Section, const std::string& Key, int Value)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFile(ini))
        RaiseWriteError();
    ini->WriteInteger(Section, Key, Value);
}

void SettingsWriteBool(const std::string& Section, const std::string& Key, bool Value)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFile(ini))
        RaiseWriteError();
    ini->WriteBool(Section, Key, Value);
}

std::string StripInstanceSuffix(const std::string& Name)
{
    std::string result = Name;
    if (Name.empty() || Name.back() < '1' || Name.back() > '9')
        return result;
    // From the last character towards the first: digits 1 to 9 and an underscore
    // go, anything else stays; the scan ends once an underscore has gone.
    for (std::size_t i = result.size(); i-- > 0;) {
        char c = result[i];
        if ((c >= '1' && c <= '9') || c == '_') {
            result.erase(i, 1);
            if (c == '_')
                break;
        }
    }
    return result;
}
