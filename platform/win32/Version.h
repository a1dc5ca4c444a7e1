#pragma once
// The calls of version.dll. On Linux they are answered from the version block that
// the build links into the ELF section ".qversion" of an executable
// (tools/verblock.cpp writes it); on Windows the system's calls read the block
// from the executable's VERSIONINFO resource, which the build makes from the
// same description. Every call reads the file again; nothing is cached.
//
// The block is in the version-resource layout: nodes of wLength, wValueLength,
// wType (1 text, 0 binary), a NUL-terminated UTF-16 key, padding to 32 bits, the
// value, padding to 32 bits, the children. Text values count UTF-16 words, binary
// values bytes. Every length and offset is checked against the node that holds it
// before it is used; a block that breaks a rule is no version information at all.
//
// The "A" calls speak UTF-8, the program's text encoding: VerQueryValueA gives the
// strings of the block as UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/WinTypes.h"

inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;               // VS_FFI_SIGNATURE
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The section of an executable that holds its version block.
inline constexpr std::string_view VERSION_SECTION_NAME = ".qversion";

// Bytes of the buffer that GetFileVersionInfoA needs for the file's version
// information; 0 when the file has none: it cannot be read, is not ELF, has no
// version section, or its block is not well formed. handle, when given, is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle);

// Reads the file's version information into data. FALSE when the file has none or
// when it needs more than len bytes (the file may have changed since the size was
// asked); the buffer is then left as it was. A partial copy is never made, since
// VerQueryValueA trusts the block's own lengths.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD len, void* data);

// Looks up a value of a block filled by GetFileVersionInfoA (on Windows through
// the system's VerQueryValueW). subBlock is a path of keys separated by
// backslashes, matched without regard to case; the leading backslash may be left
// out:
//   "\"                            the VS_FIXEDFILEINFO, *len = 52
//   "\VarFileInfo\Translation"     the 32-bit translation entries, *len in bytes
//   "\StringFileInfo\<table>\<name>"  the value as UTF-8 text with a terminating
//                                  null, *len = its length without the null
// FALSE when a key is missing or the block is not well formed. len may be null.
BOOL VerQueryValueA(const void* block, LPCSTR subBlock, void** buffer, UINT* len);

// --- The pieces, for tests and fuzzers ----------------------------------------

// Random access to the bytes of a file image: false unless the whole range was read.
using ReadBytesAt = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

// The contents of the first section called name in the ELF image of fileSize bytes
// (32 or 64 bits, either byte order), at most the first 64 KiB of it, since no
// version block is longer. nullopt when the image is not ELF, has no such section,
// the section has no bytes in the file, or any header points outside the image.
std::optional<std::vector<BYTE>> FindElfSection(const ReadBytesAt& read, std::uint64_t fileSize,
                                                std::string_view name);

// The section of the file at path, read with pread; nullopt as above, or when the
// file cannot be opened or is not a regular file. The two ELF calls are Linux only.
std::optional<std::vector<BYTE>> ReadFileSection(const char* path, std::string_view name);

// The length (the root's wLength) of the well-formed version block that starts at
// data, or 0. Well formed: every node lies inside its parent, is 32-bit aligned,
// has a terminated key, a value inside the node and a wType of 0 or 1; the tree is
// at most 8 deep; the root is "VS_VERSION_INFO" with a 52-byte VS_FIXEDFILEINFO
// that carries the signature.
std::size_t VersionBlockLength(const BYTE* data, std::size_t size);

// The version information that GetFileVersionInfoA gives for a raw block: the block,
// then the UTF-8 text of each of its strings. Empty when the block is not well formed.
std::vector<BYTE> MakeVersionInfo(const BYTE* raw, std::size_t size);

// The file's version information as MakeVersionInfo lays it out, read the
// platform's way (linux/ and windows/ Version.cpp); empty when it has none.
std::vector<BYTE> FileVersionInfo(LPCSTR fileName);

// VerQueryValueA's lookup over a block that MakeVersionInfo made, by our own walk
// of its nodes: the Linux call itself, and on Windows the reference that the
// system's lookup is checked against.
BOOL QueryVersionInfo(const void* block, LPCSTR subBlock, void** buffer, UINT* len);

// The UTF-8 text, in a block that MakeVersionInfo made, of the text node whose
// value starts valueOffset bytes into the block; null when no node's value
// starts there or that node is binary.
const char* VersionTextAt(const void* block, std::size_t valueOffset);
