// Turns the text description of the version block (resources/version/version.txt)
// into the version-resource layout and writes it as a C++ source that places the
// bytes in the ELF section ".qversion", or as the raw bytes with --raw.
//
//   verblock [--raw] DESCRIPTION OUTPUT
//
// Layout of every node: wLength (bytes of the node with its children, without
// trailing padding), wValueLength, wType (1 text, 0 binary), the NUL-terminated
// UTF-16 key, padding to 32 bits, the value, padding to 32 bits, the children. All
// offsets are counted from the start of the block, which is 32-bit aligned.
//
//   VS_VERSION_INFO        binary, the 52-byte VS_FIXEDFILEINFO
//     StringFileInfo       text, no value
//       <table>            text, no value (8 hex digits: language, code page)
//         <name>           text, value length in UTF-16 words with the NUL
//     VarFileInfo          text, no value
//       Translation        binary, 32-bit entries: language low, code page high
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A description error, reported with the file and line.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- UTF-8 to UTF-16 ---------------------------------------------------------

std::u16string Utf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
            throw DescriptionError("text is not valid UTF-8");
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                throw DescriptionError("text is not valid UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw DescriptionError("text is not valid UTF-8");
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// --- Nodes -------------------------------------------------------------------

struct Node {
    std::string Key;
    std::uint16_t Type = 1;          // 1 text, 0 binary
    std::uint16_t ValueLength = 0;   // words for text, bytes for binary
    Bytes Value;
    std::vector<Node> Children;
};

void PutWord(Bytes& out, size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void AppendWord(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendDword(Bytes& out, std::uint32_t value)
{
    AppendWord(out, value & 0xFFFF);
    AppendWord(out, value >> 16);
}

void Pad(Bytes& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

void Write(Bytes& out, const Node& node)
{
    const size_t start = out.size();
    AppendWord(out, 0); // wLength, known at the end
    AppendWord(out, node.ValueLength);
    AppendWord(out, node.Type);
    for (char16_t c : Utf16(node.Key))
        AppendWord(out, c);
    AppendWord(out, 0);
    Pad(out);
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    for (const Node& child : node.Children) {
        Pad(out);
        Write(out, child);
    }
    const size_t length = out.size() - start;
    if (length > 0xFFFF)
        throw DescriptionError("the node \"" + node.Key + "\" is longer than 65535 bytes");
    PutWord(out, start, static_cast<std::uint32_t>(length));
}

Node TextNode(const std::string& key, const std::string& value)
{
    Node node;
    node.Key = key;
    const std::u16string text = Utf16(value);
    if (text.size() + 1 > 0xFFFF)
        throw DescriptionError("the value of \"" + key + "\" is too long");
    for (char16_t c : text)
        AppendWord(node.Value, c);
    AppendWord(node.Value, 0);
    node.ValueLength = static_cast<std::uint16_t>(text.size() + 1);
    return node;
}

// --- The description ---------------------------------------------------------

struct Description {
    // The thirteen fields of VS_FIXEDFILEINFO after the signature's defaults.
    std::uint32_t Fixed[13] = {0xFEEF04BD, 0x00010000, 0, 0, 0, 0, 0x3F, 0, 0x40004, 1, 0, 0, 0};
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> Tables;
    std::vector<std::uint32_t> Translations;
};

// A decimal number, or a hexadecimal one after "0x".
std::uint32_t Number(const std::string& text, std::uint32_t max)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(digits, &used, hex ? 16 : 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != digits.size() || digits[0] == '-' || digits[0] == '+' || value > max)
        throw DescriptionError("\"" + text + "\" is not a number from 0 to " + std::to_string(max));
    return static_cast<std::uint32_t>(value);
}

// "1.0.0.0" as the high and the low 32-bit halves.
std::pair<std::uint32_t, std::uint32_t> Version(const std::string& text)
{
    std::uint32_t parts[4];
    std::istringstream in(text);
    std::string part;
    int n = 0;
    while (std::getline(in, part, '.')) {
        if (n == 4)
            throw DescriptionError("\"" + text + "\" is not a version of four numbers");
        parts[n++] = Number(part, 0xFFFF);
    }
    if (n != 4)
        throw DescriptionError("\"" + text + "\" is not a version of four numbers");
    return {(parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]};
}

// The value after the keyword: the rest of the line without surrounding blanks,
// or a quoted text with escapes.
std::string Value(const std::string& rest)
{
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = rest.find_last_not_of(" \t");
    std::string v = rest.substr(first, last - first + 1);
    if (v[0] != '"')
        return v;
    std::string out;
    size_t i = 1;
    for (; i < v.size() && v[i] != '"'; ++i) {
        if (v[i] != '\\') {
            out += v[i];
            continue;
        }
        if (++i == v.size())
            break;
        switch (v[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        default: throw DescriptionError(std::string("unknown escape \\") + v[i]);
        }
    }
    if (i + 1 != v.size())
        throw DescriptionError("a quoted value must end with its closing quote");
    return out;
}

bool IsTableName(const std::string& name)
{
    if (name.size() != 8)
        return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

Description Read(std::istream& in, const std::string& file)
{
    Description d;
    enum class Section { None, Fixed, Strings } section = Section::None;
    std::set<std::string> seenFixed;
    std::set<std::string> seenKeys;
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#')
                continue;
            const size_t end = line.find_first_of(" \t", start);
            const std::string keyword = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::string value = end == std::string::npos ? std::string() : Value(line.substr(end));

            if (keyword == "end") {
                if (section == Section::None)
                    throw DescriptionError("\"end\" without a section");
                section = Section::None;
            } else if (section == Section::Fixed) {
                static const char* const kFields[] = {"FileFlagsMask", "FileFlags", "FileOS", "FileType",
                                                      "FileSubtype"};
                if (!seenFixed.insert(keyword).second)
                    throw DescriptionError("\"" + keyword + "\" is given twice");
                if (keyword == "FileVersion" || keyword == "ProductVersion") {
                    auto [high, low] = Version(value);
                    const int at = keyword == "FileVersion" ? 2 : 4;
                    d.Fixed[at] = high;
                    d.Fixed[at + 1] = low;
                } else {
                    int at = -1;
                    for (int k = 0; k < 5; ++k)
                        if (keyword == kFields[k])
                            at = 6 + k;
                    if (at < 0)
                        throw DescriptionError("unknown fixed field \"" + keyword + "\"");
                    d.Fixed[at] = Number(value, 0xFFFFFFFF);
                }
            } else if (section == Section::Strings) {
                if (!seenKeys.insert(keyword).second)
                    throw DescriptionError("\"" + keyword + "\" is given twice in the table");
                d.Tables.back().second.emplace_back(keyword, value);
            } else if (keyword == "fixed") {
                section = Section::Fixed;
            } else if (keyword == "strings") {
                if (!IsTableName(value))
                    throw DescriptionError("a string table is named by 8 hex digits, not \"" + value + "\"");
                for (const auto& table : d.Tables)
                    if (table.first == value)
                        throw DescriptionError("the table " + value + " is given twice");
                d.Tables.push_back({value, {}});
                seenKeys.clear();
                section = Section::Strings;
            } else if (keyword == "translation") {
                std::istringstream words(value);
                std::string language, codePage;
                while (words >> language) {
                    if (!(words >> codePage))
                        throw DescriptionError("a translation is a language and a code page");
                    d.Translations.push_back(Number(language, 0xFFFF) | (Number(codePage, 0xFFFF) << 16));
                }
            } else {
                throw DescriptionError("unknown keyword \"" + keyword + "\"");
            }
        }
        if (section != Section::None)
            throw DescriptionError("the last section has no \"end\"");
        if (d.Tables.empty())
            throw DescriptionError("the description has no string table");
    } catch (const DescriptionError& e) {
        throw DescriptionError(file + ":" + std::to_string(number) + ": " + e.what());
    }
    return d;
}

Bytes Build(const Description& d)
{
    Node root;
    root.Key = "VS_VERSION_INFO";
    root.Type = 0;
    root.ValueLength = 52;
    for (std::uint32_t field : d.Fixed)
        AppendDword(root.Value, field);

    Node strings;
    strings.Key = "StringFileInfo";
    for (const auto& [name, entries] : d.Tables) {
        Node table;
        table.Key = name;
        for (const auto& [key, value] : entries)
            table.Children.push_back(TextNode(key, value));
        strings.Children.push_back(std::move(table));
    }
    root.Children.push_back(std::move(strings));

    if (!d.Translations.empty()) {
        Node translation;
        translation.Key = "Translation";
        translation.Type = 0;
        translation.ValueLength = static_cast<std::uint16_t>(4 * d.Translations.size());
        for (std::uint32_t t : d.Translations)
            AppendDword(translation.Value, t);
        Node var;
        var.Key = "VarFileInfo";
        var.Children.push_back(std::move(translation));
        root.Children.push_back(std::move(var));
    }

    Bytes out;
    Write(out, root);
    return out;
}

std::string Source(const Bytes& block, const std::string& description)
{
    const std::string name = description.substr(description.find_last_of('/') + 1);
    std::string out = "// Generated by tools/verblock.cpp from " + name +
                      ". Do not edit.\n"
                      "// The version block in the version-resource layout. It lives in a section of its\n"
                      "// own, kept by the compiler and the linker, where GetFileVersionInfoA finds it.\n"
                      "__attribute__((section(\".qversion\"), used, retain, aligned(4)))\n"
                      "static const unsigned char QuillmereVersionBlock[" +
                      std::to_string(block.size()) + "] = {";
    for (size_t k = 0; k < block.size(); ++k) {
        if (k % 16 == 0)
            out += "\n   ";
        out += ' ';
        out += std::to_string(block[k]);
        out += ',';
    }
    out += "\n};\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bool raw = argc == 4 && std::string(argv[1]) == "--raw";
    if (argc != 3 && !raw) {
        std::fprintf(stderr, "usage: verblock [--raw] DESCRIPTION OUTPUT\n");
        return 2;
    }
    const std::string input = argv[raw ? 2 : 1];
    const std::string output = argv[raw ? 3 : 2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "verblock: cannot read %s\n", input.c_str());
        return 1;
    }
    try {
        const Bytes block = Build(Read(in, input));
        std::string text = raw ? std::string(block.begin(), block.end()) : Source(block, input);
        // Written beside the target and renamed, so a failed run never leaves half a file.
        const std::string temporary = output + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
            out.flush();
            if (!out)
                throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), output.c_str()) != 0)
            throw std::runtime_error("cannot write " + output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verblock: %s\n", e.what());
        return 1;
    }
    return 0;
}
