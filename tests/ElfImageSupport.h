/*
 * Builds a small ELF file in memory, 32 or 64 bit and in either byte order, around sections the
 * caller supplies. MakeElf appends the data first and notes where each piece landed, then fills in
 * the headers, which need those final offsets. The returned Elf carries the bytes together with
 * the positions of the fields a reader follows, so a test can overwrite one of them in Data. The
 * positions hold as long as nothing is inserted before them.
 */
#pragma once
// Crafted ELF images holding sections of our choice, for the tests of the ELF
// section lookup and of the version calls over Linux files.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/VersionBlockSupport.h"

namespace versiontest {

struct ElfSection {
    std::string Name;
    Bytes Data;
    std::uint32_t Type = 1; // SHT_PROGBITS
};

struct ElfOptions {
    bool Is64 = true;
    bool Big = false;
    bool Extended = false; // the count and the string table's index in section 0
};

// Where the fields of a crafted image lie, to spoil them.
struct Elf {
    Bytes Data;
    bool Is64, Big;
    std::size_t ShOffField, ShEntSizeField, ShNumField, ShStrNdxField;
    std::size_t ShOff, EntSize;
    // Index 0 is the null header, so the caller's first section is at index 1.
    std::size_t Header(std::size_t index) const { return ShOff + index * EntSize; }
    std::size_t NameField(std::size_t i) const { return Header(i); }
    std::size_t TypeField(std::size_t i) const { return Header(i) + 4; }
    std::size_t OffsetField(std::size_t i) const { return Header(i) + (Is64 ? 24 : 16); }
    std::size_t SizeField(std::size_t i) const { return Header(i) + (Is64 ? 32 : 20); }
    // Bytes in an offset or size field; names and types take 4 in both classes.
    int Width() const { return Is64 ? 8 : 4; }
};

// Header, section data, the section-name table, then the section headers:
// [0] null, [1..n] the sections, [n + 1] ".shstrtab".
inline Elf MakeElf(const std::vector<ElfSection>& sections, ElfOptions o = {})
{
    Elf e{};
    e.Is64 = o.Is64;
    e.Big = o.Big;
    const std::size_t headerSize = o.Is64 ? 64 : 52;
    e.EntSize = o.Is64 ? 64 : 40;
    e.ShOffField = o.Is64 ? 40 : 32;
    e.ShEntSizeField = o.Is64 ? 58 : 46;
    e.ShNumField = o.Is64 ? 60 : 48;
    e.ShStrNdxField = o.Is64 ? 62 : 50;
    Bytes& d = e.Data;
    d.assign(headerSize, 0);
    d[0] = 0x7F, d[1] = 'E', d[2] = 'L', d[3] = 'F';
    d[4] = o.Is64 ? 2 : 1;
    d[5] = o.Big ? 2 : 1;
    d[6] = 1;

    // The table opens with a NUL so that name offset 0, which the null header keeps, reads as an
    // empty name.
    std::string names(1, '\0');
    std::vector<std::size_t> nameAt, dataAt;
    for (const ElfSection& s : sections) {
        nameAt.push_back(names.size());
        names += s.Name + '\0';
        // Starts each section on a multiple of 8: the 52-byte header of a 32-bit image is padded
        // to 56, the 64-byte one needs nothing.
        while (d.size() % 8)
            d.push_back(0);
        dataAt.push_back(d.size());
        d.insert(d.end(), s.Data.begin(), s.Data.end());
    }
    const std::size_t strName = names.size();
    names += std::string(".shstrtab") + '\0';
    const std::size_t strAt = d.size();
    d.insert(d.end(), names.begin(), names.end());
    while (d.size() % 8)
        d.push_back(0);
    e.ShOff = d.size();
    const std::size_t count = sections.size() + 2;
    // Zero filling leaves the null header, and the header fields not written below, at 0.
    d.resize(d.size() + count * e.EntSize, 0);

    const int w = e.Width();
    PutN(d, e.ShOffField, e.ShOff, w, o.Big);
    PutN(d, e.ShEntSizeField, e.EntSize, 2, o.Big);
    // In the extended form 0 here and 0xFFFF in the next field send the reader to section 0, whose
    // size field holds the count and whose link field holds the string table's index.
    PutN(d, e.ShNumField, o.Extended ? 0 : count, 2, o.Big);
    PutN(d, e.ShStrNdxField, o.Extended ? 0xFFFF : count - 1, 2, o.Big);
    if (o.Extended) {
        PutN(d, e.SizeField(0), count, w, o.Big);
        PutN(d, e.Header(0) + (o.Is64 ? 40 : 24), count - 1, 4, o.Big);
    }
    auto header = [&](std::size_t i, std::size_t name, std::uint32_t type, std::size_t at, std::size_t size) {
        PutN(d, e.NameField(i), name, 4, o.Big);
        PutN(d, e.TypeField(i), type, 4, o.Big);
        PutN(d, e.OffsetField(i), at, w, o.Big);
        PutN(d, e.SizeField(i), size, w, o.Big);
    };
    for (std::size_t i = 0; i < sections.size(); ++i)
        header(i + 1, nameAt[i], sections[i].Type, dataAt[i], sections[i].Data.size());
    // Type 3 is SHT_STRTAB. This header is the last one, matching the index count - 1 stored
    // above.
    header(count - 1, strName, 3, strAt, names.size());
    return e;
}

inline std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

} // namespace versiontest
