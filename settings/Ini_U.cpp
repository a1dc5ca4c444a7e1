#include "settings/Ini_U.h"

#include <new>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/User.h"
#include "platform/win32/UserFolders.h"

namespace {

// Where the settings file is: chosen once, on first use (the game window's
// creation, at start), so every reader and writer of the run names one file.
struct SettingsPlace {
    bool Chosen = false;
    std::string Path;
    std::string ExePath; // the executable path tests put in place of the running one
};

SettingsPlace& Place()
{
    static SettingsPlace place;
    return place;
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

// Beside the executable wherever a settings file already lies there or the user
// may create one (a portable folder, the zip, a per-user install); else, for a
// program installed for every user, the same name in the user's own settings
// folder, which the first write makes.
std::string ChooseSettingsFile(const std::string& ExePath)
{
    if (ExePath.empty())
        return {};
    const std::string beside = ChangeFileExt(ExePath, ".ini");
    if (PathExists(beside) || MayCreateFileAt(beside))
        return beside;
    const std::string own = UserSettingsFile("Quillmere", beside);
    return own.empty() ? beside : own;
}

// The ini object of a write, with the settings file's folder made first when it
// is missing. A folder that cannot be made fails the write itself, which then
// raises as any write that cannot be made.
bool OpenSettingsFileForWriting(std::unique_ptr<TIniFile>& IniFile)
{
    if (!OpenSettingsFile(IniFile))
        return false;
    MakeFoldersFor(SettingsFilePath());
    return true;
}

std::string PlacementSection(const TForm& Form) { return "WindowPos\\" + StripInstanceSuffix(Form.Name()); }

[[noreturn]] void RaiseWriteError() { throw Exception("Unable to write to " + SettingsFilePath()); }

} // namespace

std::string SettingsFilePath()
{
    SettingsPlace& place = Place();
    if (!place.Chosen) {
        place.Path = ChooseSettingsFile(place.ExePath.empty() ? ParamStr0() : place.ExePath);
        place.Chosen = true;
    }
    return place.Path;
}

void SetSettingsExecutablePath(const std::string& ExePath) { Place() = SettingsPlace{false, {}, ExePath}; }

bool OpenSettingsFile(std::unique_ptr<TIniFile>& IniFile)
{
    // The object cannot be made without the executable's path, or without memory.
    try {
        std::string path = SettingsFilePath();
        if (path.empty())
            return false;
        IniFile = std::make_unique<TIniFile>(path);
        return true;
    } catch (const std::bad_alloc&) {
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
    if (!OpenSettingsFileForWriting(ini))
        RaiseWriteError();
    ini->WriteInteger(Section, Key, Value);
}

void SettingsWriteBool(const std::string& Section, const std::string& Key, bool Value)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFileForWriting(ini))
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

namespace {

// Visible and Max as the form has them now, then the normal window's bounds.
std::vector<std::pair<std::string, std::string>> PlacementValues(bool visible, bool maximised, const TRect& bounds,
                                                                 bool WithSize)
{
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("Visible", visible ? "1" : "0");
    values.emplace_back("Max", maximised ? "1" : "0");
    values.emplace_back("Top", IntToStr(bounds.Top));
    values.emplace_back("Left", IntToStr(bounds.Left));
    if (WithSize) {
        values.emplace_back("Width", IntToStr(bounds.Width()));
        values.emplace_back("Height", IntToStr(bounds.Height()));
    }
    return values;
}

} // namespace

void SaveWindowPlacement(TForm& Form, bool WithSize)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFileForWriting(ini))
        RaiseWriteError();
    const std::string section = PlacementSection(Form);
    const bool visible = Form.Visible();
    const bool maximised = Form.WindowState() == TWindowState::wsMaximized;
    // One placement is one write of the file, in the order of the keys. The
    // values as the form holds them now are written first, so a file that
    // cannot take them raises before the form is touched, and one that holds
    // them already is left alone and raises nothing; the write after the state
    // change below then changes no byte unless showing moved the form.
    ini->WriteValues(section, PlacementValues(visible, maximised, Form.NormalBounds(), WithSize));
    // The bounds stored are those of the normal window, read once the state
    // change has been carried out.
    if (Form.WindowState() != TWindowState::wsNormal)
        Form.SetWindowState(TWindowState::wsNormal);
    Form.Show();
    if (Application)
        Application->ProcessMessages();
    ini->WriteValues(section, PlacementValues(visible, maximised, Form.BoundsRect(), WithSize));
}

void WriteWindowPlacement(const TForm& Form, bool WithSize)
{
    std::unique_ptr<TIniFile> ini;
    if (!OpenSettingsFileForWriting(ini))
        RaiseWriteError();
    ini->WriteValues(PlacementSection(Form), PlacementValues(Form.Visible(),
                                                             Form.WindowState() == TWindowState::wsMaximized,
                                                             Form.NormalBounds(), WithSize));
}

void RestoreWindowPlacement(TForm& Form, bool WithSize)
{
    std::unique_ptr<TIniFile> ini;
    const bool opened = OpenSettingsFile(ini);
    const std::string section = PlacementSection(Form);
    // Without an ini object every read gives its default.
    auto readInteger = [&](const char* key, int fallback) {
        return opened ? ini->ReadInteger(section, key, fallback) : fallback;
    };
    auto screenWidth = [] { return static_cast<long long>(GetSystemMetrics(SM_CXSCREEN)); };
    auto screenHeight = [] { return static_cast<long long>(GetSystemMetrics(SM_CYSCREEN)); };

    // In 64 bits: the differences below overflow 32 for sizes the file may hold.
    long long top = readInteger("Top", Form.Top());
    long long left = readInteger("Left", Form.Left());
    long long width = Form.Width();
    long long height = Form.Height();
    bool maximised = false;
    if (WithSize) {
        width = readInteger("Width", Form.Width());
        height = readInteger("Height", Form.Height());
        if (screenWidth() < width)
            width = screenWidth();
        if (screenHeight() < height)
            height = screenHeight();
        maximised = opened && ini->ReadBool(section, "Max", false);
    }
    // Keep the top-left corner on the screen; a form larger than the screen ends
    // at 0.
    if (screenHeight() - height < top)
        top = screenHeight() - height;
    if (top < 0)
        top = 0;
    if (screenWidth() - width < left)
        left = screenWidth() - width;
    if (left < 0)
        left = 0;

    // Each value now lies between 0 and one read from the file (or the form).
    Form.SetBounds(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
    // Maximised last, so that the bounds just set are the ones it restores to.
    if (maximised)
        Form.SetWindowState(TWindowState::wsMaximized);
}
