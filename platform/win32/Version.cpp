#include "platform/win32/Version.h"

#include <cstring>
#include <string>

#include "platform/win32/CodePage.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Version block nodes

constexpr int kMaxDepth = 8;
constexpr std::size_t kFixedInfoSize = sizeof(VS_FIXEDFILEINFO);

std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// One node of a block, as offsets from the block's start.
struct Node {
    std::size_t Begin = 0, End = 0;          // the node without trailing padding
    WORD Type = 0;
    std::size_t Key = 0, KeyUnits = 0;       // the key's UTF-16 words, without the NUL
    std::size_t Value = 0, ValueBytes = 0;
    std::size_t Children = 0;
};

// Reads the node at begin, which must lie inside [begin, limit).
bool ReadNode(const BYTE* data, std::size_t begin, std::size_t limit, Node& node)
{
    if (begin % 4 != 0 || begin > limit || limit - begin < 6)
        return false;
    const std::size_t length = Word(data + begin);
    if (length < 6 || length > limit - begin)
        return false;
    node.Begin = begin;
    node.End = begin + length;
    const WORD valueLength = Word(data + begin + 2);
    node.Type = Word(data + begin + 4);
    if (node.Type > 1)
        return false;
    node.Key = begin + 6;
    std::size_t p = node.Key;
    while (true) {
        if (node.End - p < 2)
            return false;    // the key runs out of the node
        if (Word(data + p) == 0)
            break;
        p += 2;
    }
    node.KeyUnits = (p - node.Key) / 2;
    node.Value = Align4(p + 2);
    node.ValueBytes = node.Type == 1 ? 2 * std::size_t{valueLength} : valueLength;
    if (node.ValueBytes > 0 && (node.Value > node.End || node.ValueBytes > node.End - node.Value))
        return false;
    node.Children = Align4(node.Value + node.ValueBytes);
    return true;
}

// Calls f for each child of node in order; false when a child is not a node.
template <class F>
bool ForEachChild(const BYTE* data, const Node& node, F&& f)
{
    for (std::size_t p = node.Children; p < node.End;) {
        Node child;
        if (!ReadNode(data, p, node.End, child))
            return false;
        if (!f(child))
            return true;
        p = Align4(child.End);
    }
    return true;
}

bool IsWellFormed(const BYTE* data, const Node& node, int depth)
{
    if (depth > kMaxDepth)
        return false;
    bool ok = true;
    const bool walked = ForEachChild(data, node, [&](const Node& child) {
        ok = IsWellFormed(data, child, depth + 1);
        return ok;
    });
    return walked && ok;
}

// The key as UTF-8.
std::string KeyText(const BYTE* data, const Node& node);

bool ReadRoot(const BYTE* data, std::size_t size, Node& root)
{
    if (!data || !ReadNode(data, 0, size, root) || root.Type != 0 || root.ValueBytes != kFixedInfoSize)
        return false;
    if (KeyText(data, root) != "VS_VERSION_INFO")
        return false;
    const BYTE* fixed = data + root.Value;
    const DWORD signature = Word(fixed) | (static_cast<DWORD>(Word(fixed + 2)) << 16);
    return signature == VS_FFI_SIGNATURE && IsWellFormed(data, root, 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Text

// UTF-16 words to UTF-8, up to the first NUL. A lone surrogate becomes U+FFFD, so
// the text never needs more than three bytes per word.
std::string Utf8(const BYTE* p, std::size_t units)
{
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t u = Word(p + 2 * i);
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = Word(p + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    return out;
}

std::string KeyText(const BYTE* data, const Node& node) { return Utf8(data + node.Key, node.KeyUnits); }

bool SameKey(const std::string& a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] The information block: the raw block, then the text of its strings
//
// The UTF-8 text of a text value at offset v of the block lies at
// TextArea(length) + v / 2 * 3: a value of n words needs at most 3n bytes and a
// null, and the next value starts at least 8 bytes (a header and a key) later, so
// the texts never overlap. Offsets of values are multiples of 4.

std::size_t TextArea(std::size_t blockLength) { return Align4(blockLength); }

std::size_t InfoSize(std::size_t blockLength) { return TextArea(blockLength) + Align4(blockLength) / 2 * 3 + 4; }

std::size_t TextAt(std::size_t blockLength, const Node& node) { return TextArea(blockLength) + node.Value / 2 * 3; }

void WriteTexts(BYTE* info, std::size_t blockLength, const Node& node)
{
    if (node.Type == 1 && node.ValueBytes > 0) {
        const std::string text = Utf8(info + node.Value, node.ValueBytes / 2);
        std::memcpy(info + TextAt(blockLength, node), text.data(), text.size());
    }
    ForEachChild(info, node, [&](const Node& child) {
        WriteTexts(info, blockLength, child);
        return true;
    });
}

} // namespace

std::size_t VersionBlockLength(const BYTE* data, std::size_t size)
{
    Node root;
    return ReadRoot(data, size, root) ? root.End : 0;
}

std::vector<BYTE> MakeVersionInfo(const BYTE* raw, std::size_t size)
{
    const std::size_t length = VersionBlockLength(raw, size);
    if (length == 0)
        return {};
    std::vector<BYTE> info(InfoSize(length), 0);
    std::memcpy(info.data(), raw, length);
    Node root;
    ReadNode(info.data(), 0, length, root);
    WriteTexts(info.data(), length, root);
    return info;
}

BOOL QueryVersionInfo(const void* block, LPCSTR subBlock, void** buffer, UINT* len)
{
    if (!block || !subBlock || !buffer)
        return FALSE;
    const auto* data = static_cast<const BYTE*>(block);
    // The block came from GetFileVersionInfoA, so its root length bounds it.
    Node root;
    if (!ReadRoot(data, Word(data), root))
        return FALSE;

    Node node = root;
    std::string_view path(subBlock);
    while (!path.empty()) {
        const std::size_t cut = path.find('\\');
        const std::string_view key = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        if (key.empty())
            continue;
        bool found = false;
        ForEachChild(data, node, [&](const Node& child) {
            found = SameKey(KeyText(data, child), key);
            if (found)
                node = child;
            return !found;
        });
        if (!found)
            return FALSE;
    }

    UINT length = 0;
    if (node.Type == 1) {
        const char* text = reinterpret_cast<const char*>(data + TextAt(root.End, node));
        *buffer = const_cast<char*>(text);
        length = static_cast<UINT>(std::strlen(text));
    } else {
        *buffer = const_cast<BYTE*>(data + node.Value);
        length = static_cast<UINT>(node.ValueBytes);
    }
    if (len)
        *len = length;
    return TRUE;
}

namespace {

// The node whose value starts at offset, in node's tree.
bool FindByValue(const BYTE* data, const Node& node, std::size_t offset, Node& found)
{
    if (node.Value == offset) {
        found = node;
        return true;
    }
    bool hit = false;
    ForEachChild(data, node, [&](const Node& child) {
        hit = FindByValue(data, child, offset, found);
        return !hit;
    });
    return hit;
}

} // namespace

const char* VersionTextAt(const void* block, std::size_t valueOffset)
{
    if (!block)
        return nullptr;
    const auto* data = static_cast<const BYTE*>(block);
    Node root, node;
    if (!ReadRoot(data, Word(data), root) || !FindByValue(data, root, valueOffset, node) || node.Type != 1)
        return nullptr;
    return reinterpret_cast<const char*>(data + TextAt(root.End, node));
}

// --- The calls over the platform's FileVersionInfo -----------------------------

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    return static_cast<DWORD>(FileVersionInfo(fileName).size());
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD len, void* data)
{
    if (!data)
        return FALSE;
    const std::vector<BYTE> info = FileVersionInfo(fileName);
    if (info.empty() || info.size() > len)
        return FALSE;
    std::memcpy(data, info.data(), info.size());
    return TRUE;
}
