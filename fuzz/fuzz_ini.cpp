// Fuzzes the ini text engine: reads of every kind on arbitrary bytes, then one
// edit, checking what must hold whatever the bytes were. No files: the engine
// is pure text. The input is read as IniFuzzInput.h tells.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/IniText.h"

#include "IniFuzzInput.h"

namespace {

void Check(bool holds)
{
    if (!holds)
        abort();
}

bool IsPartOf(std::string_view part, std::string_view text)
{
    return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

// The values of the first sections and keys of a text, as reads find them.
struct Pair {
    std::string Section, Key;
    std::string Value;
};

std::vector<Pair> SomeValues(std::string_view text)
{
    std::vector<Pair> pairs;
    const std::vector<std::string_view> sections = IniText::SectionNames(text);
    for (std::size_t s = 0; s < std::min<std::size_t>(sections.size(), 8); ++s) {
        const std::vector<std::string_view> keys = IniText::KeyNames(text, sections[s]);
        for (std::size_t k = 0; k < std::min<std::size_t>(keys.size(), 8); ++k) {
            std::optional<std::string_view> value = IniText::FindValue(text, sections[s], keys[k]);
            Check(value.has_value()); // every key listed reads a value
            pairs.push_back({std::string(sections[s]), std::string(keys[k]), std::string(*value)});
        }
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IniFuzzInput in;
    if (!ReadIniFuzzInput(data, size, in))
        return 0;
    const std::string& text = in.Text;
    const std::string_view section = AsName(in.Section), key = AsName(in.Key);

    // A UTF-16LE file's words come back from its text exactly.
    if (IniText::IsUtf16(text)) {
        bool whole = false;
        const std::string decoded = IniText::FromUtf16(text, whole);
        if (whole)
            Check(IniText::ToUtf16(decoded) == text);
    }

    // Reads: what they find are pieces of the text, neither empty nor holding a
    // line end, and a value found is the value of a key listed.
    for (std::string_view name : IniText::SectionNames(text))
        Check(IsPartOf(name, text) && !name.empty() && name.find_first_of("\r\n") == std::string_view::npos);
    const std::vector<std::string_view> keys = IniText::KeyNames(text, section);
    for (std::string_view name : keys)
        Check(IsPartOf(name, text) && !name.empty() && name.find_first_of("\r\n") == std::string_view::npos);
    const std::optional<std::string_view> found = IniText::FindValue(text, section, key);
    if (found) {
        Check(IsPartOf(*found, text));
        Check(key.empty() ||
              std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return EqualsIgnoringCase(k, key); }));
    }
    const std::vector<Pair> before = SomeValues(text);

    // One edit, of names the calls would let through.
    if (!IniText::ValidSectionName(section) || !IniText::ValidKeyName(key))
        return 0;
    std::optional<std::string> edited;
    if (in.Edit == IniEdit::SetValue) {
        edited = IniText::SetValue(text, section, key, "v42");
        Check(edited.has_value());
        Check(IniText::FindValue(*edited, section, key) == std::optional<std::string_view>("v42"));
        Check(IniText::SetValue(*edited, section, key, "v42") == edited); // a second set changes nothing
    } else if (in.Edit == IniEdit::DeleteKey) {
        edited = IniText::DeleteKey(text, section, key);
        Check(edited.has_value() == found.has_value()); // nothing to delete, nothing changed
    } else {
        edited = IniText::DeleteSection(text, section);
        const std::vector<std::string_view> sections = IniText::SectionNames(text);
        Check(section.empty() || edited.has_value() == std::any_of(sections.begin(), sections.end(), [&](std::string_view s) {
                  return EqualsIgnoringCase(s, section);
              }));
    }
    if (!edited)
        return 0;

    // The edit leaves every other value alone. A deleted key or section may
    // uncover a later one of the same name, so those are not compared.
    for (const Pair& p : before) {
        const bool gone = in.Edit == IniEdit::DeleteSection || EqualsIgnoringCase(p.Key, key);
        if (gone && EqualsIgnoringCase(p.Section, section))
            continue;
        const std::optional<std::string_view> now = IniText::FindValue(*edited, p.Section, p.Key);
        Check(now.has_value() && *now == p.Value);
    }

    Check(ChangedOneStretch(text, *edited, in.Edit));
    return 0;
}
