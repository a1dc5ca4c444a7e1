/*
 * Builds version blocks in memory and reads values back out of them. A test describes a block as a
 * tree of VNode made with Text, Binary and Container under Root; Build passes the tree to
 * Serialise, which writes it depth first into one byte vector and notes where each node begins.
 * Query then looks a value up by path through VerQueryValueA. Put16 and PutN overwrite bytes in
 * place, so they fill in headers here and can also change a field of a finished block.
 */
#pragma once
// Crafted version blocks, written from the published layout, and a lookup that
// gives a value as bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/Version.h"

namespace versiontest {

using Bytes = std::vector<BYTE>;

// Overwrites two bytes that must already exist. Out of range, the assertion returns from this
// function only, so nothing is written but the caller runs on. 0x1234 is stored as 34 12, or as 12
// 34 when big.
inline void Put16(Bytes& b, std::size_t at, std::uint32_t v, bool big = false)
{
    ASSERT_LE(at + 2, b.size());
    b[at + (big ? 1 : 0)] = static_cast<BYTE>(v & 0xFF);
    b[at + (big ? 0 : 1)] = static_cast<BYTE>((v >> 8) & 0xFF);
}

// Takes the lowest byte of v first and picks its place from the byte order: with n = 4 and big,
// byte 0 lands at at + 3. n must not exceed 8, since a 64-bit value cannot be shifted further.
inline void PutN(Bytes& b, std::size_t at, std::uint64_t v, int n, bool big = false)
{
    ASSERT_LE(at + static_cast<std::size_t>(n), b.size());
    for (int i = 0; i < n; ++i)
        b[at + static_cast<std::size_t>(big ? n - 1 - i : i)] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
}

// ---------------------------------------------------------------------------
// Crafted version blocks, written from the published layout

struct VNode {
    std::u16string Key;
    WORD Type = 1;
    // Counts UTF-16 units for text and bytes for binary data. Serialise writes it as given and
    // never checks it against Value, so a test can make the two disagree.
    WORD ValueLength = 0;
    Bytes Value;
    std::vector<VNode> Children;
};

// The length includes the closing zero: "2.3" gives ValueLength 4 and 8 bytes of Value.
inline VNode Text(const std::u16string& key, const std::u16string& value)
{
    VNode n{key, 1, static_cast<WORD>(value.size() + 1), {}, {}};
    for (char16_t c : value) {
        n.Value.push_back(static_cast<BYTE>(c & 0xFF));
        n.Value.push_back(static_cast<BYTE>(c >> 8));
    }
    n.Value.push_back(0);
    n.Value.push_back(0);
    return n;
}

inline VNode Container(const std::u16string& key, std::vector<VNode> children)
{
    return VNode{key, 1, 0, {}, std::move(children)};
}

inline VNode Binary(const std::u16string& key, Bytes value)
{
    return VNode{key, 0, static_cast<WORD>(value.size()), value, {}};
}

// Shifts fix the order as little-endian whatever the host: 0x04E40409 becomes 09 04 E4 04.
inline Bytes Dwords(std::initializer_list<std::uint32_t> values)
{
    Bytes out;
    for (std::uint32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>((v >> (8 * i)) & 0xFF));
    return out;
}

inline VNode Root(std::vector<VNode> children)
{
    VNode root = Binary(u"VS_VERSION_INFO", Dwords({0xFEEF04BD, 0x00010000, 0x00010002, 0x00030004, 0x00050006,
                                                     0x00070008, 0x3F, 0, 0x40004, 1, 0, 0, 0}));
    root.Children = std::move(children);
    return root;
}

// A serialised block and where each node starts, by its path of keys ("" is the root).
struct Block {
    Bytes Data;
    std::map<std::string, std::size_t> At;
};

inline void Serialise(Block& b, const VNode& n, const std::string& path)
{
    // Padding before a node is added ahead of start, so it counts in the parent's length but not
    // in the node's own.
    while (b.Data.size() % 4)
        b.Data.push_back(0);
    const std::size_t start = b.Data.size();
    b.At[path] = start;
    // Reserves the three 16-bit header fields. The first, the total length, stays zero until the
    // children are written.
    b.Data.resize(start + 6);
    Put16(b.Data, start + 2, n.ValueLength);
    Put16(b.Data, start + 4, n.Type);
    for (char16_t c : n.Key) {
        b.Data.push_back(static_cast<BYTE>(c & 0xFF));
        b.Data.push_back(static_cast<BYTE>(c >> 8));
    }
    b.Data.push_back(0);
    b.Data.push_back(0);
    while (b.Data.size() % 4)
        b.Data.push_back(0);
    b.Data.insert(b.Data.end(), n.Value.begin(), n.Value.end());
    // Keys are narrowed char by char, so they should be ASCII. Siblings with equal keys share a
    // path, and At keeps the later one.
    for (const VNode& child : n.Children)
        Serialise(b, child, (path.empty() ? "" : path + "\\") + std::string(child.Key.begin(), child.Key.end()));
    // For ProductName = "Tool", 6 header and 24 key bytes pad to 32, and 10 value bytes make the
    // length 42.
    Put16(b.Data, start, static_cast<std::uint32_t>(b.Data.size() - start));
}

inline Block Build(const VNode& root)
{
    Block b;
    Serialise(b, root, "");
    return b;
}

using Strings = std::vector<std::pair<std::u16string, std::u16string>>;

inline const Strings kStandard = {
    {u"CompanyName", u"Acme Ltd"},        {u"FileDescription", u"A tool"},
    {u"FileVersion", u"2.3.4.5"},         {u"InternalName", u"tool"},
    {u"LegalCopyright", u"(C) Acme"},     {u"LegalTrademarks", u"Acme(TM)"},
    {u"OriginalFilename", u"tool.exe"},   {u"ProductName", u"Tool"},
    {u"ProductVersion", u"2.3"},          {u"Comments", u"Stuff"},
};

// The default table name matches the Translation value, language 0409 and code page 04E4. Another
// table name leaves Translation unchanged.
inline VNode StandardRoot(const std::u16string& table = u"040904E4", const Strings& strings = kStandard)
{
    std::vector<VNode> entries;
    for (const auto& [k, v] : strings)
        entries.push_back(Text(k, v));
    return Root({Container(u"StringFileInfo", {Container(table, entries)}),
                 Container(u"VarFileInfo", {Binary(u"Translation", Dwords({0x04E40409}))})});
}

inline std::optional<std::string> Query(const Bytes& info, const char* path, UINT* length = nullptr)
{
    void* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(info.data(), path, &value, &len))
        return std::nullopt;
    if (length)
        *length = len;
    // Copies by length, not up to a zero byte, so binary values come back whole.
    return std::string(static_cast<const char*>(value), len);
}

// The rows the about page lists for the program's own version block, as the
// build made it (the version from the build, the other values from
// resources/version/version.txt.in).
inline const std::vector<std::string> kProgramVersionRows = {
    "           TradeMark = Quillmere(TM)",
    "        Company Name = Quillmere Developers",
    "        File Version = " QUILLMERE_FILE_VERSION,
    "     Product Version = " QUILLMERE_FILE_VERSION,
    "           Copyright = (C) 2026 Quillmere",
    "       Internal Name = quillmere",
    "   Original Filename = quillmere",
    "         Description = Quillmere about window",
    "        Product Name = Quillmere",
};

} // namespace versiontest
