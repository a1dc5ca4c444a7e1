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

// --- kernel32: files -----------------------------------------------------------------
// Handles are the system's; null stands for none (the system's
// INVALID_HANDLE_VALUE never leaves the bridge). Paths are UTF-16.

enum class FileError { None, NotFound, AccessDenied, Busy, Other };

// The file attribute bits, with their published values.
enum FileAttribute : std::uint32_t {
    AttributeReadOnly = 0x1,
    AttributeHidden = 0x2,
    AttributeSystem = 0x4,
    AttributeDirectory = 0x10,
    AttributeArchive = 0x20,
    AttributeReparsePoint = 0x400,
    AttributeNotContentIndexed = 0x2000,
    NoAttributes = 0xFFFFFFFF, // GetFileAttributesW's answer for a path it cannot see
};

// CreateFileW for reading an existing file, shared with readers, writers and a
// rename over it, never waiting (a pipe without a free instance is busy).
void* OpenForReading(const std::u16string& path, FileError& error);
// CreateFileW for writing an existing file, closed again: whether this writer may.
bool MayWrite(const std::u16string& path);
// CreateFileW of a new file (CREATE_NEW) for writing, with those attributes.
void* CreateNewFile(const std::u16string& path, std::uint32_t attributes, FileError& error);
// CreateFileW of the lock file of a write, opened or created, shared with
// every other writer, hidden, and deleted as its last handle closes (a process
// that dies closes its handles).
void* OpenLockFile(const std::u16string& path, FileError& error);
void CloseFile(void* file);

struct FileFacts {
    bool Disk = false;        // GetFileType is FILE_TYPE_DISK: no pipe, console or device
    std::uint32_t Attributes = 0;
    std::uint64_t Size = 0;
};
// GetFileType and GetFileInformationByHandle.
bool DescribeFile(void* file, FileFacts& facts);
// ReadFile; got 0 at the end of the file.
bool ReadSome(void* file, void* data, std::uint32_t size, std::uint32_t& got);
// WriteFile until all is written.
bool WriteAll(void* file, const void* data, std::size_t size);
// FlushFileBuffers.
bool FlushFile(void* file);

enum class LockResult { Locked, Busy, Failed };
// LockFileEx of one byte at offset, LOCKFILE_EXCLUSIVE_LOCK |
// LOCKFILE_FAIL_IMMEDIATELY: the system's own waits cannot be bounded (and
// Wine has no overlapped lock wait), so a bounded wait polls this.
LockResult TryLockByte(void* file, std::uint64_t offset);
// UnlockFileEx of that byte.
void UnlockByte(void* file, std::uint64_t offset);

// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: the
// rename over the target, on disk when it returns.
bool MoveReplacing(const std::u16string& from, const std::u16string& to);
// DeleteFileW.
bool RemoveFile(const std::u16string& path);
// CreateDirectoryW, with the rights the folder above gives.
bool MakeFolder(const std::u16string& path);
// GetFileAttributesW; NoAttributes when there is nothing at the path.
std::uint32_t FileAttributes(const std::u16string& path);
// SetFileAttributesW.
bool SetAttributes(const std::u16string& path, std::uint32_t attributes);
// The path the links (reparse points) at the path end at: GetFinalPathNameByHandleW
// of the file opened through them. False when they end at nothing.
bool FinalPath(const std::u16string& path, std::u16string& final);
// FindFirstFileW/FindNextFileW: the names in a folder that match the pattern
// ("folder\\.name.*.tmp"); empty when none do or the folder cannot be listed.
std::vector<std::u16string> FolderNames(const std::u16string& pattern);

// --- kernel32: the system's own profile calls --------------------------------------
// What the tests hold the engine of Profile.h to. A null section or key lists
// the names, as the calls do: each followed by a NUL.

// GetPrivateProfileStringW, with a buffer that holds the whole answer.
std::u16string SystemProfileString(const char16_t* section, const char16_t* key, const char16_t* fallback,
                                   const std::u16string& file);
// WritePrivateProfileStringW.
bool SystemWriteProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                              const std::u16string& file);

// --- kernel32: processes -------------------------------------------------------------

// GetCurrentProcessId.
std::uint32_t CurrentProcessId();
// Whether the process with that id has ended: OpenProcess finds none, or one
// whose handle is signalled (ended, its id still held by an open handle).
bool ProcessHasEnded(std::uint32_t processId);
// Sleep.
void Sleep(std::uint32_t milliseconds);

// CreateProcessW of a command line, inheriting this process's environment and
// no handles: the process's handle, or null.
void* StartProcess(const std::u16string& commandLine);
std::uint32_t ProcessIdOf(void* process);
// TerminateProcess with exit code 255.
bool EndProcess(void* process);
// WaitForSingleObject and GetExitCodeProcess: false when it still runs after
// the time given.
bool WaitForProcess(void* process, std::uint32_t milliseconds, std::uint32_t& exitCode);
void CloseProcess(void* process);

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
    int DigitizedDpi = 0;  // the density a raster strike was drawn for (tmDigitizedAspectY)
};
// EnumFontFamiliesExW of a family, in every character set: the facts of each
// face or raster strike it lists; empty when the system has no such family.
std::vector<FontFacts> FontFamilyFaces(const std::u16string& family);
// AddFontResourceExW, private to the process, of a file of the system's Fonts
// folder (GetWindowsDirectoryW's Fonts); false when the system took no font from it.
bool AddPrivateSystemFont(const std::u16string& fileName);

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
