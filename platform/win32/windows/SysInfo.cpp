// The version and the clock of a Windows system: the system's own calls.
#include "platform/win32/SysInfo.h"

#include <cstring>
#include <string>

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

namespace {

// Fills the caller's version structure from the bridge's answer and turns the system clock into a
// SYSTEMTIME. The bridge speaks in plain integers and UTF-16, so the service-pack text is
// converted to UTF-8 here. When the bridge call fails, info stays untouched.
class SystemVersionSource : public VersionSource {
public:
    bool GetVersion(OSVERSIONINFOA& info) override
    {
        Bridge::OsVersion version;
        if (!Bridge::GetVersion(version))
            return false;
        info.dwMajorVersion = version.Major;
        info.dwMinorVersion = version.Minor;
        info.dwBuildNumber = version.Build;
        info.dwPlatformId = version.PlatformId;
        // The service-pack text as UTF-8, cut to the field at a character's start.
        const std::string text = Utf16ToUtf8(version.ServicePack);
        std::size_t length = 0;
        while (length < text.size()) {
            const std::size_t next = length + Utf8SequenceLength(text, length);
            // One byte is held back for the closing null, and a character that would cross that
            // limit is dropped whole, with all that follows.
            if (next > sizeof info.szCSDVersion - 1)
                break;
            length = next;
        }
        std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
        std::memcpy(info.szCSDVersion, text.data(), length);
        return true;
    }
};

} // namespace

std::unique_ptr<VersionSource> MakeDefaultVersionSource() { return std::make_unique<SystemVersionSource>(); }

void GetSystemTime(SYSTEMTIME* st)
{
    // A null pointer is ignored, so the bridge is not called.
    if (!st)
        return;
    std::uint16_t fields[8] = {};
    Bridge::GetSystemTime(fields);
    *st = SYSTEMTIME{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}
