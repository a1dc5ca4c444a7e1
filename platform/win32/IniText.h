#pragma once
// The text of an ini file by the profile functions' rules: finding values and
// names in it, and the text after one write. Pure text in and out; what holds
// the text (a file, its locks, its replacement) is DurableFile's.
//
// Lines end at LF, a CR right before it belonging to the ending; the last line
// may have none. A byte-order mark before the first line is kept and not read.
// A line is blank (spaces and tabs), a comment (first non-blank ';' or '#'), a
// section header ('[' name ']'), a key line (holding '='), or other. A header
// without ']' or holding a NUL is broken: no name matches it, but it still ends
// the section before it. A key line holding a NUL counts as other, so its value
// reads as missing.
//
// Section and key names match without regard to case (ASCII); the first
// matching section and the first matching key in it win. Spaces and tabs
// around names and values are dropped, and one pair of matching quotes (single
// or double) around a value too.
//
// Edits keep every other line byte for byte. A value is replaced in place; a
// missing key goes after the last key line of its section (before the blank
// lines that end it); a missing section goes at the end, after one blank line.
// New lines take the text's line ending (that of its first line; LF when it
// has none). The names and values given are written as they are: the callers
// trim them and refuse those the Valid* checks refuse.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IniText {

std::string_view TrimBlanks(std::string_view s);
std::string_view TrimTrailingBlanks(std::string_view s);

// The value of the first matching key in the first matching section; nothing
// when either is missing. The value is a view into the text.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key);

// The names of the sections, and of the keys of the first matching section, in
// the order they appear, each once (the first spelling of names equal but for
// case). Views into the text.
std::vector<std::string_view> SectionNames(std::string_view text);
std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section);

// Whether a name or value can be written so that it reads back as written and
// breaks no other line: no line breaks anywhere, no ']' in a section name, no
// '=' in a key and no key starting with '[', ';' or '#'.
bool HasLineBreak(std::string_view s);
bool ValidSectionName(std::string_view s);
bool ValidKeyName(std::string_view s);

// The text after one write; nothing when the write changes nothing (deleting a
// key or section that is not there).
std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value);
std::optional<std::string> DeleteKey(std::string_view text, std::string_view section, std::string_view key);
std::optional<std::string> DeleteSection(std::string_view text, std::string_view section);

} // namespace IniText
