// The version calls on Windows: the system reads the executable's VERSIONINFO
// resource and looks values up; our part is the UTF-8 text of the "A" calls.
#include "platform/win32/Version.h"

#include <cstring>

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

// The system's block, then the UTF-8 text of its strings.
std::vector<BYTE> FileVersionInfo(LPCSTR fileName)
{
    if (!fileName)
        return {};
    const std::vector<std::uint8_t> block = Bridge::FileVersionInfo(Utf8ToUtf16(fileName));
    return MakeVersionInfo(block.data(), block.size());
}

BOOL VerQueryValueA(const void* block, LPCSTR subBlock, void** buffer, UINT* len)
{
    if (!block || !subBlock || !buffer)
        return FALSE;
    const void* value = nullptr;
    unsigned length = 0;
    if (!Bridge::QueryVersionValue(block, Utf8ToUtf16(subBlock), value, length))
        return FALSE;
    // A text value is answered with its UTF-8 copy, which the block carries.
    const auto* base = static_cast<const BYTE*>(block);
    const auto* at = static_cast<const BYTE*>(value);
    const char* text = at >= base ? VersionTextAt(block, static_cast<std::size_t>(at - base)) : nullptr;
    if (text) {
        *buffer = const_cast<char*>(text);
        length = static_cast<UINT>(std::strlen(text));
    } else {
        *buffer = const_cast<void*>(value);
    }
    if (len)
        *len = length;
    return TRUE;
}
