#include "platform/win32/Profile.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/DurableFile.h"
#include "platform/win32/IniText.h"

// The calls: their arguments checked and trimmed, the text engine (IniText) run
// over the file (DurableFile), the results copied out as kernel32 copies them.

using IniText::TrimBlanks;
using IniText::TrimTrailingBlanks;

namespace {

// Size must be at least 1, because size - 1 would wrap at 0; GetPrivateProfileStringA returns
// early for that. "hello" with size 4 copies "hel" and a NUL and returns 3.
DWORD CopyValue(std::string_view value, LPSTR out, DWORD size)
{
    std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

// Names each followed by a NUL, then one more NUL; cut to fit, ending in two NULs.
DWORD CopyList(const std::vector<std::string_view>& names, LPSTR out, DWORD size)
{
    std::string list;
    for (std::string_view n : names) {
        list.append(n);
        list.push_back('\0');
    }
    // The extra 1 is the closing NUL. An empty list fits even in size 1 and gives a single NUL and
    // 0.
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // One byte cannot hold two NULs, and size - 2 below would wrap.
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    // The names "ab" and "cd" make a list of 6 bytes, needing 7. With size 6, four bytes are
    // copied ("ab", NUL, "c"), two NULs follow and the result is 4.
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

// The file's text as the engine reads it: a UTF-16LE file's as UTF-8. `whole`
// is false for a UTF-16LE file that ends in half a word, which a write would
// not keep.
std::string TextOf(std::string bytes, bool& whole)
{
    whole = true;
    return IniText::IsUtf16(bytes) ? IniText::FromUtf16(bytes, whole) : bytes;
}

// One read-modify-write of the file: Edit gives the new text, or nothing when
// the text stays as it is. A write that changes no byte writes nothing, and so
// cannot fail: the file is first read without the writers' locks, and only a
// text that changes is read again under them, edited and replaced. The text
// keeps the file's encoding; a UTF-16LE file refuses names and values that are
// no UTF-8, which would not read back as written.
template <class Edit>
bool WriteProfile(const char* fileName, Edit edit)
{
    DurableFile file(fileName);
    if (!file.IsOpen())
        return false;
    std::string bytes;
    std::optional<std::string> edited;
    bool utf16 = false;
    for (const bool locked : {false, true}) {
        if (locked)
            file.Lock();
        if (file.Read(bytes) == DurableFile::ReadResult::Failed)
            return false; // never replace a file whose lines could not be kept
        bool whole = true;
        utf16 = IniText::IsUtf16(bytes);
        const std::string text = TextOf(std::move(bytes), whole);
        edited = edit(std::string_view(text));
        if (!edited || *edited == text)
            return true;
        if (!whole || file.IsReadOnly())
            return false;
    }
    if (!utf16)
        return file.Replace(*edited);
    // A name or value that is no UTF-8 has no UTF-16 to read back as written.
    std::string bytes16 = IniText::ToUtf16(*edited);
    bool whole = true;
    if (IniText::FromUtf16(bytes16, whole) != *edited)
        return false;
    return file.Replace(bytes16);
}

// Whether a write could be made now: the file readable and not read-only, its
// folder there. Takes no lock.
bool CanWrite(const char* fileName)
{
    DurableFile file(fileName);
    std::string bytes;
    return file.IsOpen() && file.Read(bytes) != DurableFile::ReadResult::Failed && !file.IsReadOnly();
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName)
{
    if (!returned || size == 0)
        return 0;
    std::string bytes;
    if (fileName && *fileName)
        DurableFile::ReadWhole(fileName, bytes); // a file that cannot be read reads as empty
    bool whole = true;
    const std::string text = TextOf(std::move(bytes), whole);
    if (!appName)
        return CopyList(IniText::SectionNames(text), returned, size);
    std::string_view section = TrimBlanks(appName);
    if (!keyName)
        return CopyList(IniText::KeyNames(text, section), returned, size);
    std::optional<std::string_view> value = IniText::FindValue(text, section, TrimBlanks(keyName));
    if (!value)
        value = TrimTrailingBlanks(defaultValue ? defaultValue : "");
    return CopyValue(*value, returned, size);
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName)
{
    if (!appName)
        return (!keyName && !value) ? TRUE : FALSE; // all null: flush a cache we do not have
    if (!fileName || !*fileName)
        return FALSE;
    std::string_view section = TrimBlanks(appName);
    if (!IniText::ValidSectionName(section))
        return FALSE;
    std::string_view key, text;
    if (keyName) {
        key = TrimBlanks(keyName);
        if (!IniText::ValidKeyName(key))
            return FALSE;
    }
    if (value) {
        text = value;
        if (IniText::HasLineBreak(text))
            return FALSE;
    }
    return WriteProfile(fileName,
                        [&](std::string_view old) {
                            // The key is tested first, so a null key deletes the section even when
                            // a value is given.
                            if (!keyName)
                                return IniText::DeleteSection(old, section);
                            if (!value)
                                return IniText::DeleteKey(old, section, key);
                            return IniText::SetValue(old, section, key, text);
                        })
               ? TRUE
               : FALSE;
}

BOOL WritePrivateProfileValues(LPCSTR appName, const ProfileValue* values, std::size_t count, LPCSTR fileName)
{
    if (!appName || !fileName || !*fileName || (count > 0 && !values))
        return FALSE;
    std::string_view section = TrimBlanks(appName);
    if (!IniText::ValidSectionName(section))
        return FALSE;
    std::vector<std::string_view> keys, texts;
    for (std::size_t i = 0; i < count; ++i) {
        if (!values[i].Key || !values[i].Value)
            return FALSE;
        keys.push_back(TrimBlanks(values[i].Key));
        texts.emplace_back(values[i].Value);
        if (!IniText::ValidKeyName(keys.back()) || IniText::HasLineBreak(texts.back()))
            return FALSE;
    }
    if (count == 0)
        return CanWrite(fileName) ? TRUE : FALSE;
    return WriteProfile(fileName,
                        [&](std::string_view old) {
                            std::optional<std::string> text;
                            for (std::size_t i = 0; i < count; ++i)
                                if (auto next = IniText::SetValue(text ? std::string_view(*text) : old, section,
                                                                  keys[i], texts[i]))
                                    text = std::move(next);
                            return text;
                        })
               ? TRUE
               : FALSE;
}
