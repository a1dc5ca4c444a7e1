/*
 * Serves registry reads through two handed-in wide calls. Paths and names are converted to UTF-16
 * on the way in; the value read is narrowed whole and only then delivered, so the size a caller
 * sees is that of the UTF-8 text, not of the stored words.
 */
#include "platform/win32/SystemRegistry.h"

#include "platform/win32/CodePage.h"

SystemRegistrySource::SystemRegistrySource(Open open, Read read) : FOpen(std::move(open)), FRead(std::move(read)) {}

bool SystemRegistrySource::OpenKey(const std::string& path, REGSAM access)
{
    return FOpen(Utf8ToUtf16(path), access) == ERROR_SUCCESS;
}

LONG SystemRegistrySource::QueryValue(const std::string& path, const std::string& valueName, DWORD* type,
                                      BYTE* data, DWORD* cbData)
{
    DWORD kind = REG_NONE;
    std::vector<BYTE> wide;
    const LONG result = FRead(Utf8ToUtf16(path), Utf8ToUtf16(valueName), kind, wide);
    // On failure the caller's type and size are left unwritten.
    if (result != ERROR_SUCCESS)
        return result;
    return DeliverRegistryValue(NarrowRegistryValue(kind, wide), kind, type, data, cbData);
}

std::vector<BYTE> NarrowRegistryValue(DWORD type, const std::vector<BYTE>& wide)
{
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)
        return wide;
    // Words in little-endian order; an odd last byte is no character.
    std::u16string words(wide.size() / 2, u'\0');
    // Bytes 41 00 give the word 0x0041.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<char16_t>(wide[2 * i] | (wide[2 * i + 1] << 8));
    const std::string text = Utf16ToUtf8(words);
    std::vector<BYTE> narrow(text.begin(), text.end());
    if (narrow.empty() || narrow.back() != 0)
        narrow.push_back(0);
    // A list ends in two NULs: an empty value becomes 00 00, and "a" with one NUL gains a second.
    if (type == REG_MULTI_SZ && (narrow.size() < 2 || narrow[narrow.size() - 2] != 0))
        narrow.push_back(0);
    return narrow;
}
