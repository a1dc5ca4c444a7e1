#pragma once
// What the two ini fuzzers share: how an input is cut into an edit, its names
// and the text, and the check on the stretch of text an edit changed.
//
// Input: byte 0 picks the edit (set a value, delete a key, delete a section),
// bytes 1 and 2 give the lengths of the section and key names that follow, and
// the rest is the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/IniText.h"

enum class IniEdit { SetValue, DeleteKey, DeleteSection };

struct IniFuzzInput {
    IniEdit Edit = IniEdit::SetValue;
    std::string Section, Key; // the names' bytes as given, NULs and blanks included
    std::string Text;
};

// False for an input too short for its names.
inline bool ReadIniFuzzInput(const std::uint8_t* data, std::size_t size, IniFuzzInput& in)
{
    if (size < 3)
        return false;
    const std::size_t sectionLength = data[1] % 16, keyLength = data[2] % 16;
    if (size < 3 + sectionLength + keyLength)
        return false;
    const char* bytes = reinterpret_cast<const char*>(data);
    in.Edit = static_cast<IniEdit>(data[0] % 3);
    in.Section.assign(bytes + 3, sectionLength);
    in.Key.assign(bytes + 3 + sectionLength, keyLength);
    in.Text.assign(bytes + 3 + sectionLength + keyLength, size - 3 - sectionLength - keyLength);
    return true;
}

// A name as the profile calls hand it to the engine: a C string, trimmed.
inline std::string_view AsName(std::string_view s) { return IniText::TrimBlanks(s.substr(0, s.find('\0'))); }

// Whether the edit changed one stretch of the text as it may: a set removes no
// line break (it replaces a value or adds lines), a delete only removes bytes.
inline bool ChangedOneStretch(const std::string& before, const std::string& after, IniEdit edit)
{
    const std::size_t limit = std::min(after.size(), before.size());
    std::size_t prefix = 0, suffix = 0;
    while (prefix < limit && after[prefix] == before[prefix])
        ++prefix;
    while (suffix < limit - prefix && after[after.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    if (edit == IniEdit::SetValue)
        return before.substr(prefix, before.size() - suffix - prefix).find_first_of("\r\n") == std::string::npos;
    return prefix + suffix == after.size();
}
