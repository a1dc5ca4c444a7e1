#pragma once
// The system's own calls behind signatures of standard types only. This header
// and SystemBridge.cpp are the one place that includes <windows.h>, so that its
// types (DWORD as unsigned long, its HKEY and HMODULE) and its macros
// (MessageBox, min, max) never meet the declarations of platform/win32, which
// use the same names with the published sizes. Our calls on Windows forward
// through here; wide text is UTF-16, as the system's wide calls take it.
#include <cstdint>
#include <string>
#include <vector>

namespace Bridge {

// --- kernel32 -------------------------------------------------------------------

struct OsVersion {
    std::uint32_t Major = 0, Minor = 0, Build = 0, PlatformId = 0;
    std::u16string ServicePack;
};
// GetVersionExW.
bool GetVersion(OsVersion& version);

// GetSystemTime, as the eight fields of a SYSTEMTIME in their order.
void GetSystemTime(std::uint16_t fields[8]);

// GetModuleFileNameW of the program's executable, however long; empty when the
// system cannot say.
std::u16string ProgramFileName();

// WinExec. The command line goes to the system in the ANSI code page; one that
// it cannot hold starts nothing and gives 2, as a program that is not found.
unsigned WinExec(const std::u16string& commandLine, unsigned showCommand);

// --- The program's resources ---------------------------------------------------------

// GetModuleHandleW(nullptr): the program's module.
void* ProgramModule();
// GetModuleHandleW of a module by name; null when it is not loaded.
void* ModuleHandle(const std::u16string& name);
// FindResourceW, LoadResource, LockResource and SizeofResource in the program's
// module, for resources named by text.
void* FindProgramResource(const std::u16string& name, const std::u16string& type);
void* LoadProgramResource(void* found);
void* LockProgramResource(void* loaded);
std::uint32_t SizeofProgramResource(void* found);

// --- advapi32: the registry -----------------------------------------------------------

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, DynData };

// RegOpenKeyExW of the sub-key with that access, closed again: the system's
// error code (0 when the key can be opened so).
long OpenRegistryKey(RegistryRoot root, const std::u16string& path, std::uint32_t access);

// RegQueryValueExW of a value of the sub-key (path empty: of the root itself),
// read whole into data however long it is, with its type. The system's error code.
long ReadRegistryValue(RegistryRoot root, const std::u16string& path, const std::u16string& name,
                       std::uint32_t& type, std::vector<std::uint8_t>& data);

// --- ntdll ------------------------------------------------------------------------------

// One processor's accumulated times in 100 ns units; Kernel includes Idle.
struct ProcessorTimes {
    std::uint64_t Idle = 0, Kernel = 0, User = 0;
};
// NtQuerySystemInformation(SystemProcessorPerformanceInformation), one entry per
// processor in the system's order; empty when the call fails.
std::vector<ProcessorTimes> GetProcessorTimes();

// --- version.dll --------------------------------------------------------------------

// GetFileVersionInfoSizeW and GetFileVersionInfoW: the file's version information,
// empty when it has none.
std::vector<std::uint8_t> FileVersionInfo(const std::u16string& fileName);

// VerQueryValueW over a block: where the value lies and its length (characters
// of a text, bytes of binary data).
bool QueryVersionValue(const void* block, const std::u16string& subBlock, const void*& value, unsigned& length);

// --- shell32 --------------------------------------------------------------------------

// SHGetSpecialFolderLocation, SHGetPathFromIDListW and CoTaskMemFree: the
// folder's file-system path; false when it has none.
bool SpecialFolderPath(int csidl, std::u16string& path);

// --- winmm ----------------------------------------------------------------------------

// sndPlaySoundA with a WAVE image in memory (SND_MEMORY in flags) or null.
bool PlaySoundImage(const void* image, unsigned flags);
// sndPlaySoundW with a file or a sound alias.
bool PlaySoundNamed(const std::u16string& name, unsigned flags);

// --- gdi32: fonts and glyphs ----------------------------------------------------

// A font's TEXTMETRICW, and of a TrueType font its underline and strike-out
// (OUTLINETEXTMETRICW), in pixels.
struct FontFacts {
    int Height = 0, Ascent = 0, Descent = 0, InternalLeading = 0, AveCharWidth = 0, Weight = 0;
    bool Italic = false;
    bool Raster = false;  // a bitmap font
    int CharSet = 0;
    int UnderlinePosition = 0, UnderlineSize = 0;  // above the baseline: negative below it
    int StrikeoutPosition = 0, StrikeoutSize = 0;
};
// EnumFontFamiliesExW of a family, in every character set: the facts of each
// face or raster strike it lists; empty when the system has no such family.
std::vector<FontFacts> FontFamilyFaces(const std::u16string& family);

// CreateFontIndirectW of the family at that LOGFONT height (negative: the em
// height; positive: the cell) and weight, selected into a memory DC of its
// own; null when the system makes none. FreeGdiFont deletes both.
void* MakeGdiFont(const std::u16string& family, int height, int weight, bool italic);
void FreeGdiFont(void* font);
// GetTextFaceW: the family the system took.
std::u16string GdiFontFace(void* font);
// GetTextMetricsW and GetOutlineTextMetricsW.
bool GdiFontFacts(void* font, FontFacts& facts);

// One glyph, top row first, coverage 0 to 255.
struct GlyphBitmap {
    int Left = 0, Top = 0, Width = 0, Rows = 0, Advance = 0;
    std::vector<std::uint8_t> Coverage;
};
// An outline font's glyph from GetGlyphOutlineW (GGO_GRAY8_BITMAP, 65 levels
// spread over 0 to 255); a raster font's, which that call does not draw, from
// ExtTextOutW into a DIB section of its cell, inked pixels 255. The advance is
// GetTextExtentPoint32W's.
bool GdiGlyph(void* font, char16_t character, GlyphBitmap& glyph);

} // namespace Bridge
