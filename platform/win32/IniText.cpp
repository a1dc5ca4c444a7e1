#include "platform/win32/IniText.h"

#include <cstddef>

#include "platform/win32/CodePage.h"

// Index:
// [SECTION] The text: lines and what they hold
// [SECTION] Reading a value or a list of names
// [SECTION] Editing the text
// [SECTION] UTF-16LE files

namespace IniText {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ---------------------------------------------------------------------------------
// [SECTION] The text: lines and what they hold
// ---------------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the text. Offsets index the whole text; a line's bytes are
// [Begin, Next), of which [Begin, End) is its text and [End, Next) its ending.
struct Line {
    std::size_t Begin = 0;
    std::size_t TextBegin = 0; // after the byte-order mark on the first line
    std::size_t End = 0;
    std::size_t Next = 0;
    LineKind Kind = LineKind::Other;
    bool Matchable = false;      // sections: false for a broken header, which no name matches
    std::string_view Name;       // sections and keys, trimmed
    std::size_t ValueBegin = 0;  // keys: first byte after '=' and the blanks after it
    std::string_view Value;      // keys: trimmed, one pair of matching quotes removed
};

// Walks the lines of a text. A line ends at CR LF, at LF or at a CR alone; the
// last line may have no ending.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : m_Text(text) {}

    bool Next(Line& line)
    {
        if (m_Pos >= m_Text.size())
            return false;
        line = Line{};
        line.Begin = m_Pos;
        line.TextBegin = m_Pos;
        if (m_Pos == 0 && m_Text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.TextBegin = kByteOrderMark.size();
        const std::size_t end = m_Text.find_first_of("\r\n", line.TextBegin);
        if (end == std::string_view::npos) {
            line.End = line.Next = m_Text.size();
        } else {
            line.End = end;
            line.Next = end + 1;
            if (m_Text[end] == '\r' && line.Next < m_Text.size() && m_Text[line.Next] == '\n')
                ++line.Next;
        }
        m_Pos = line.Next;
        Classify(line);
        return true;
    }

private:
    void Classify(Line& line) const
    {
        std::string_view s = m_Text.substr(line.TextBegin, line.End - line.TextBegin);
        bool hasNul = s.find('\0') != std::string_view::npos;
        std::size_t i = 0;
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        if (i == s.size()) {
            line.Kind = LineKind::Blank;
            return;
        }
        char first = s[i];
        if (first == '[') {
            // A header always ends the section before it, even when broken, so that
            // the keys under a damaged header never join another section.
            line.Kind = LineKind::Section;
            std::size_t close = s.find(']', i + 1);
            line.Matchable = close != std::string_view::npos && !hasNul;
            if (line.Matchable)
                line.Name = TrimBlanks(s.substr(i + 1, close - i - 1));
            return;
        }
        if (first == ';' || first == '#') {
            line.Kind = LineKind::Comment;
            return;
        }
        std::size_t eq = s.find('=', i);
        if (eq == std::string_view::npos || hasNul) {
            line.Kind = LineKind::Other;
            return;
        }
        line.Kind = LineKind::Key;
        line.Name = TrimBlanks(s.substr(i, eq - i));
        std::size_t v = eq + 1;
        while (v < s.size() && IsBlank(s[v]))
            ++v;
        line.ValueBegin = line.TextBegin + v;
        std::string_view value = TrimTrailingBlanks(s.substr(v));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        line.Value = value;
    }

    std::string_view m_Text;
    std::size_t m_Pos = 0;
};

// The line ending new lines take: that of the first line, or `otherwise` when
// it has none.
std::string_view LineEndingOf(std::string_view text, std::string_view otherwise)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return otherwise;
    if (text[end] == '\n')
        return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

bool HasEnding(const Line& line) { return line.Next > line.End; }

} // namespace

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimTrailingBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ---------------------------------------------------------------------------------
// [SECTION] Reading a value or a list of names
// ---------------------------------------------------------------------------------

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key)
{
    LineScanner scanner(text);
    Line line;
    bool inSection = false;
    while (scanner.Next(line)) {
        if (line.Kind == LineKind::Section) {
            if (inSection)
                return std::nullopt;
            inSection = line.Matchable && SameName(line.Name, section);
        } else if (inSection && line.Kind == LineKind::Key && SameName(line.Name, key)) {
            return line.Value;
        }
    }
    return std::nullopt;
}

namespace {

void AddUnique(std::vector<std::string_view>& names, std::string_view name)
{
    for (std::string_view n : names)
        if (SameName(n, name))
            return;
    names.push_back(name);
}

} // namespace

std::vector<std::string_view> SectionNames(std::string_view text)
{
    std::vector<std::string_view> names;
    LineScanner scanner(text);
    Line line;
    while (scanner.Next(line))
        if (line.Kind == LineKind::Section && line.Matchable && !line.Name.empty())
            AddUnique(names, line.Name);
    return names;
}

std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section)
{
    std::vector<std::string_view> names;
    LineScanner scanner(text);
    Line line;
    bool inSection = false;
    while (scanner.Next(line)) {
        if (line.Kind == LineKind::Section) {
            if (inSection)
                break;
            inSection = line.Matchable && SameName(line.Name, section);
        } else if (inSection && line.Kind == LineKind::Key && !line.Name.empty()) {
            AddUnique(names, line.Name);
        }
    }
    return names;
}

// ---------------------------------------------------------------------------------
// [SECTION] Editing the text
// ---------------------------------------------------------------------------------

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool ValidSectionName(std::string_view s) { return !HasLineBreak(s) && s.find(']') == std::string_view::npos; }

bool ValidKeyName(std::string_view s)
{
    if (HasLineBreak(s) || s.find('=') != std::string_view::npos)
        return false;
    return s.empty() || (s.front() != '[' && s.front() != ';' && s.front() != '#');
}

namespace {

// The text after one write: `key` null deletes the section, `value` null deletes
// the key. Nothing when the write changes nothing.
std::optional<std::string> EditText(std::string_view text, std::string_view section, const std::string_view* key,
                                    const std::string_view* value, std::string_view newLineEnding = {})
{
    std::optional<Line> header;   // the first matching section's header
    std::size_t sectionEnd = text.size();
    std::optional<Line> match;    // the first matching key in it
    std::optional<Line> lastKey;  // its last key line
    bool lastLineBlank = false;
    bool hasContent = false;      // anything besides a byte-order mark

    LineScanner scanner(text);
    Line line;
    bool inSection = false;
    while (scanner.Next(line)) {
        hasContent = hasContent || line.Next > line.TextBegin;
        lastLineBlank = line.Kind == LineKind::Blank;
        if (line.Kind == LineKind::Section) {
            if (inSection) {
                sectionEnd = line.Begin;
                inSection = false; // the rest matters only for the shape of the last line
            } else if (!header && line.Matchable && SameName(line.Name, section)) {
                header = line;
                inSection = true;
            }
        } else if (inSection && line.Kind == LineKind::Key) {
            lastKey = line;
            if (!match && key && SameName(line.Name, *key))
                match = line;
        }
    }

    std::string out;
    if (!key) {
        if (!header)
            return std::nullopt;
        out.reserve(text.size());
        out.append(text.substr(0, header->TextBegin));
        out.append(text.substr(sectionEnd));
        return out;
    }
    if (!value) {
        if (!match)
            return std::nullopt;
        out.reserve(text.size());
        out.append(text.substr(0, match->Begin));
        out.append(text.substr(match->Next));
        return out;
    }

    std::string_view eol = LineEndingOf(text, newLineEnding);
    out.reserve(text.size() + section.size() + key->size() + value->size() + 8);
    if (match) {
        out.append(text.substr(0, match->ValueBegin));
        out.append(*value);
        out.append(text.substr(match->End));
    } else if (header) {
        const Line& anchor = lastKey ? *lastKey : *header;
        out.append(text.substr(0, anchor.Next));
        if (!HasEnding(anchor))
            out.append(eol); // the anchor is the last line, without an ending
        out.append(*key);
        out.push_back('=');
        out.append(*value);
        out.append(eol);
        out.append(text.substr(anchor.Next));
    } else {
        out.append(text);
        if (hasContent) {
            if (text.back() != '\n' && text.back() != '\r')
                out.append(eol); // completes the last line, blank or not
            if (!lastLineBlank)
                out.append(eol);
        }
        out.push_back('[');
        out.append(section);
        out.push_back(']');
        out.append(eol);
        out.append(*key);
        out.push_back('=');
        out.append(*value);
        out.append(eol);
    }
    return out;
}

} // namespace

std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value, std::string_view newLineEnding)
{
    return EditText(text, section, &key, &value, newLineEnding);
}

std::optional<std::string> DeleteKey(std::string_view text, std::string_view section, std::string_view key)
{
    return EditText(text, section, &key, nullptr);
}

std::optional<std::string> DeleteSection(std::string_view text, std::string_view section)
{
    return EditText(text, section, nullptr, nullptr);
}

} // namespace IniText

// ---------------------------------------------------------------------------------
// [SECTION] UTF-16LE files
// ---------------------------------------------------------------------------------

namespace IniText {

namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendWord(std::string& out, char32_t word)
{
    out.push_back(static_cast<char>(word & 0xFF));
    out.push_back(static_cast<char>(word >> 8));
}

} // namespace

bool IsUtf16(std::string_view bytes) { return bytes.substr(0, kUtf16Mark.size()) == kUtf16Mark; }

std::string FromUtf16(std::string_view bytes, bool& whole)
{
    bytes.remove_prefix(kUtf16Mark.size());
    whole = bytes.size() % 2 == 0;
    const std::size_t words = bytes.size() / 2;
    auto word = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    };
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < words; ++i) {
        const char32_t w = word(i);
        if (IsHighSurrogate(w) && i + 1 < words && IsLowSurrogate(word(i + 1))) {
            AppendUtf8(text, 0x10000 + ((w - 0xD800) << 10) + (word(i + 1) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(text, w); // a lone surrogate too, in its three-byte form
        }
    }
    return text;
}

std::string ToUtf16(std::string_view text)
{
    std::string bytes(kUtf16Mark);
    bytes.reserve(2 * text.size() + kUtf16Mark.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        // The three-byte form of a surrogate, which UTF-8 proper has not, is
        // what FromUtf16 makes of a lone one.
        if (at(i) == 0xED && i + 2 < text.size() && (at(i + 1) & 0xE0) == 0xA0 && (at(i + 2) & 0xC0) == 0x80) {
            AppendWord(bytes, 0xD000 | (at(i + 1) & 0x3F) << 6 | (at(i + 2) & 0x3F));
            i += 3;
            continue;
        }
        char32_t cp = 0;
        DecodeUtf8(text, i, cp);
        if (cp >= 0x10000) {
            AppendWord(bytes, 0xD800 + ((cp - 0x10000) >> 10));
            AppendWord(bytes, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            AppendWord(bytes, cp);
        }
    }
    return bytes;
}

} // namespace IniText
