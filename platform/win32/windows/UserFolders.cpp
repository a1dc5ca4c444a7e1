// The settings file's places on Windows: the folder's access rules, tried with a
// file of our own, and the roaming application-data folder. The special folders
// come through the shell calls of this layer, whose source tests can replace.
#include "platform/win32/UserFolders.h"

#include <optional>

#include "platform/win32/CodePage.h"
#include "platform/win32/Shell.h"
#include "platform/win32/windows/SystemBridge.h"
#include "platform/win32/windows/WidePath.h"

namespace {

std::optional<std::u16string> SpecialFolder(int csidl)
{
    LPITEMIDLIST list = nullptr;
    if (!SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &list)))
        return std::nullopt;
    char path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    if (!found || !path[0])
        return std::nullopt;
    return Utf8ToUtf16(path);
}

using widepath::IsSeparator;

// The folder of a file's path, as GetFileAttributesW takes it.
std::u16string FolderOf(const std::u16string& path) { return widepath::FolderOf(widepath::Split(path).Prefix); }

std::u16string NameOf(const std::u16string& path) { return widepath::Split(path).Name; }

char16_t Folded(char16_t c)
{
    if (c == u'/')
        return u'\\';
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Whether `folder` is `root` or inside it, as the system compares names
// (without regard to case, either separator).
bool IsBelow(const std::u16string& folder, std::u16string root)
{
    while (!root.empty() && IsSeparator(root.back()))
        root.pop_back();
    if (root.empty() || folder.size() < root.size())
        return false;
    for (std::size_t i = 0; i < root.size(); ++i)
        if (Folded(folder[i]) != Folded(root[i]))
            return false;
    return folder.size() == root.size() || IsSeparator(folder[root.size()]);
}

bool IsProgramsFolder(const std::u16string& folder)
{
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_WINDOWS}) {
        if (const auto root = SpecialFolder(csidl); root && IsBelow(folder, *root))
            return true;
    }
    return false;
}

} // namespace

bool PathExists(const std::string& path) { return Bridge::FileAttributes(Utf8ToUtf16(path)) != Bridge::NoAttributes; }

bool MayCreateFileAt(const std::string& path)
{
    const std::u16string wide = Utf8ToUtf16(path);
    const std::u16string folder = FolderOf(wide);
    const std::uint32_t attributes = Bridge::FileAttributes(folder);
    if (attributes == Bridge::NoAttributes || !(attributes & Bridge::AttributeDirectory) || IsProgramsFolder(folder))
        return false;
    std::u16string probe = folder;
    if (!IsSeparator(probe.back()) && probe.back() != u':')
        probe += u'\\';
    probe += u"." + NameOf(wide) + u"." + Utf8ToUtf16(std::to_string(Bridge::CurrentProcessId())) + u".probe";
    Bridge::FileError error = Bridge::FileError::None;
    void* file = Bridge::CreateNewFile(probe, Bridge::AttributeHidden, error);
    if (!file)
        return false;
    Bridge::CloseFile(file);
    Bridge::RemoveFile(probe);
    return true;
}

std::string UserSettingsFile(const std::string& programName, const std::string& path)
{
    const auto appData = SpecialFolder(CSIDL_APPDATA);
    if (!appData)
        return {};
    std::u16string folder = *appData;
    if (!IsSeparator(folder.back()))
        folder += u'\\';
    return Utf16ToUtf8(folder + Utf8ToUtf16(programName) + u'\\' + NameOf(Utf8ToUtf16(path)));
}

bool MakeFoldersFor(const std::string& path)
{
    const std::u16string folder = FolderOf(Utf8ToUtf16(path));
    auto isFolder = [](const std::u16string& p) {
        const std::uint32_t attributes = Bridge::FileAttributes(p);
        return attributes != Bridge::NoAttributes && (attributes & Bridge::AttributeDirectory);
    };
    if (isFolder(folder))
        return true;
    // Each step from the first name after the root ("C:\", "\\server\share\").
    for (std::size_t at = 0; at <= folder.size(); ++at) {
        if (at < folder.size() && !IsSeparator(folder[at]))
            continue;
        const std::u16string step = folder.substr(0, at);
        if (step.empty() || step.back() == u':' || IsSeparator(step.back()) || isFolder(step))
            continue;
        Bridge::MakeFolder(step);
    }
    return isFolder(folder);
}
