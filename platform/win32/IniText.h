#pragma once
// The text of an ini file by the profile functions' rules: finding values and
// names in it, and the text after one write. Pure text in and out; what holds
// the text (a file, its locks, its replacement) is DurableFile's.
//
// A line ends at CR LF, at LF or at a CR alone, as the system's reader ends
// them; the last line may have none. A UTF-8 byte-order mark before the first
// line is kept and not read. A file in UTF-16LE (byte-order mark FF FE) is
// worked on as UTF-8 text that turns back into its exact bytes (FromUtf16,
// ToUtf16).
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
// New lines take the text's line ending (that of its first line, be it CR LF,
// LF or CR; the platform's own when it has none: CR LF on Windows, LF on
// Linux). The names and values given are written as they are: the callers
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
// case). An empty name (a header "[]", a line "=v") is not listed: the list
// would read as ending there. Views into the text.
std::vector<std::string_view> SectionNames(std::string_view text);
std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section);

// Whether a name or value can be written so that it reads back as written and
// breaks no other line: no line breaks anywhere, no ']' in a section name, no
// '=' in a key and no key starting with '[', ';' or '#'.
bool HasLineBreak(std::string_view s);
bool ValidSectionName(std::string_view s);
bool ValidKeyName(std::string_view s);

// The line ending of a text that has none yet, a new file's: the platform's.
#ifdef _WIN32
inline constexpr std::string_view kNewLineEnding = "\r\n";
#else
inline constexpr std::string_view kNewLineEnding = "\n";
#endif

// The text after one write; nothing when the write changes nothing (deleting a
// key or section that is not there). Setting a value to the one it has gives
// the same text back.
std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value, std::string_view newLineEnding = kNewLineEnding);
std::optional<std::string> DeleteKey(std::string_view text, std::string_view section, std::string_view key);
std::optional<std::string> DeleteSection(std::string_view text, std::string_view section);

// --- UTF-16LE files ------------------------------------------------------------

// Whether a file's bytes are UTF-16LE text: they start with the byte-order mark
// FF FE.
bool IsUtf16(std::string_view bytes);

// The text of a UTF-16LE file's words after its byte-order mark, as UTF-8 that
// ToUtf16 turns back into the same words: a surrogate that is not half of a
// pair keeps its own three-byte form. A last odd byte, half a word, is not
// read; `whole` tells whether there was none.
std::string FromUtf16(std::string_view bytes, bool& whole);

// The bytes of a UTF-16LE file holding `text`, byte-order mark first. A byte
// that is no UTF-8 (nor the three-byte form of a surrogate) becomes its
// Windows-1252 character, as the program's text does everywhere.
std::string ToUtf16(std::string_view text);

} // namespace IniText
