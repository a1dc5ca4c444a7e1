#include "platform/win32/Version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/CodePage.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] ELF section lookup

// Integers of an ELF image in the image's byte order.
struct ElfOrder {
    bool Big = false;
    std::uint64_t Get(const BYTE* p, int bytes) const
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(p[Big ? bytes - 1 - i : i]) << (8 * i);
        return v;
    }
};

// Where the fields of the two ELF classes lie.
struct ElfClass {
    std::size_t HeaderSize;          // of the file header
    std::size_t ShOff, ShEntSize, ShNum, ShStrNdx;
    int OffBytes;                    // width of offsets and sizes
    std::size_t SectionHeaderSize;   // least e_shentsize
    std::size_t ShName, ShType, ShOffset, ShSize, ShLink;
};

constexpr ElfClass kElf32{52, 32, 46, 48, 50, 4, 40, 0, 4, 16, 20, 24};
constexpr ElfClass kElf64{64, 40, 58, 60, 62, 8, 64, 0, 4, 24, 32, 40};

constexpr std::uint32_t SHT_STRTAB = 3;
constexpr std::uint32_t SHT_NOBITS = 8;
constexpr std::uint64_t SHN_XINDEX = 0xFFFF;
// More section headers than this is not an executable we made.
constexpr std::uint64_t kMaxSections = 0x10000;
// No version block is longer than its 16-bit root length.
constexpr std::uint64_t kMaxBlock = 0x10000;

struct Section {
    std::uint64_t Name, Type, Offset, Size, Link;
};

// Whether [offset, offset + size) lies inside an image of fileSize bytes.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

std::optional<std::vector<BYTE>> FindElfSection(const ReadBytesAt& read, std::uint64_t fileSize,
                                                std::string_view name)
{
    BYTE header[64] = {};
    if (fileSize < 16 || !read(0, header, 16))
        return std::nullopt;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F' || header[6] != 1)
        return std::nullopt;
    if ((header[4] != 1 && header[4] != 2) || (header[5] != 1 && header[5] != 2))
        return std::nullopt;
    const ElfClass& c = header[4] == 1 ? kElf32 : kElf64;
    const ElfOrder order{header[5] == 2};
    if (fileSize < c.HeaderSize || !read(0, header, c.HeaderSize))
        return std::nullopt;

    const std::uint64_t shoff = order.Get(header + c.ShOff, c.OffBytes);
    const std::uint64_t entSize = order.Get(header + c.ShEntSize, 2);
    std::uint64_t count = order.Get(header + c.ShNum, 2);
    std::uint64_t strIndex = order.Get(header + c.ShStrNdx, 2);
    if (shoff == 0 || entSize < c.SectionHeaderSize || !Inside(shoff, entSize, fileSize))
        return std::nullopt;

    std::vector<BYTE> entry(entSize);
    auto readSection = [&](std::uint64_t index, Section& s) {
        const std::uint64_t at = shoff + index * entSize;
        if (!read(at, entry.data(), entry.size()))
            return false;
        s.Name = order.Get(entry.data() + c.ShName, 4);
        s.Type = order.Get(entry.data() + c.ShType, 4);
        s.Offset = order.Get(entry.data() + c.ShOffset, c.OffBytes);
        s.Size = order.Get(entry.data() + c.ShSize, c.OffBytes);
        s.Link = order.Get(entry.data() + c.ShLink, 4);
        return true;
    };

    // With many sections the count and the string table's index live in section 0.
    Section first{};
    if (!readSection(0, first))
        return std::nullopt;
    if (count == 0)
        count = first.Size;
    if (strIndex == SHN_XINDEX)
        strIndex = first.Link;
    if (count == 0 || count > kMaxSections || (fileSize - shoff) / entSize < count || strIndex >= count)
        return std::nullopt;

    Section strings{};
    if (!readSection(strIndex, strings) || strings.Type != SHT_STRTAB ||
        !Inside(strings.Offset, strings.Size, fileSize))
        return std::nullopt;

    std::string wanted(name);
    wanted += '\0';
    std::vector<BYTE> candidate(wanted.size());
    for (std::uint64_t i = 0; i < count; ++i) {
        Section s{};
        if (!readSection(i, s))
            return std::nullopt;
        if (s.Name >= strings.Size || strings.Size - s.Name < wanted.size())
            continue;
        if (!read(strings.Offset + s.Name, candidate.data(), candidate.size()) ||
            std::memcmp(candidate.data(), wanted.data(), wanted.size()) != 0)
            continue;
        if (s.Type == SHT_NOBITS || !Inside(s.Offset, s.Size, fileSize))
            return std::nullopt;
        std::vector<BYTE> bytes(static_cast<std::size_t>(s.Size < kMaxBlock ? s.Size : kMaxBlock));
        if (!bytes.empty() && !read(s.Offset, bytes.data(), bytes.size()))
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

std::optional<std::vector<BYTE>> ReadFileSection(const char* path, std::string_view name)
{
    if (!path)
        return std::nullopt;
    // Non-blocking, so a FIFO at the path cannot hold the caller; it is refused below.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::vector<BYTE>> result;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        auto readAt = [fd](std::uint64_t offset, void* out, std::size_t size) {
            auto* p = static_cast<char*>(out);
            while (size > 0) {
                const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                p += n;
                size -= static_cast<std::size_t>(n);
                offset += static_cast<std::uint64_t>(n);
            }
            return true;
        };
        result = FindElfSection(readAt, static_cast<std::uint64_t>(st.st_size), name);
    }
    close(fd);
    return result;
}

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

std::vector<BYTE> FileVersionInfo(LPCSTR fileName)
{
    const auto section = ReadFileSection(fileName, VERSION_SECTION_NAME);
    if (!section)
        return {};
    return MakeVersionInfo(section->data(), section->size());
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

BOOL VerQueryValueA(const void* block, LPCSTR subBlock, void** buffer, UINT* len)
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
