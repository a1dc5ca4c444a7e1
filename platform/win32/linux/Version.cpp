// The version calls over the ELF section that holds an executable's version block.
#include "platform/win32/Version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

// The block in the file's version section, with the UTF-8 text of its strings.
std::vector<BYTE> FileVersionInfo(LPCSTR fileName)
{
    const auto section = ReadFileSection(fileName, VERSION_SECTION_NAME);
    if (!section)
        return {};
    return MakeVersionInfo(section->data(), section->size());
}

BOOL VerQueryValueA(const void* block, LPCSTR subBlock, void** buffer, UINT* len)
{
    return QueryVersionInfo(block, subBlock, buffer, len);
}
