// The special folders of a Windows system, from its shell.
#include "platform/win32/Shell.h"

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

namespace {

class SystemShellFolders : public ShellFolderSource {
public:
    std::optional<std::string> FolderPath(int csidl) override
    {
        std::u16string path;
        if (!Bridge::SpecialFolderPath(csidl, path))
            return std::nullopt;
        return Utf16ToUtf8(path);
    }
};

} // namespace

std::unique_ptr<ShellFolderSource> MakeDefaultShellFolderSource() { return std::make_unique<SystemShellFolders>(); }
