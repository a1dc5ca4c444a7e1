// The system's calls, in standard types. Nothing here but forwarding, sizing of
// buffers and the wide text the calls take: the rules of our calls live in the
// files that include our own headers.
#include "platform/win32/windows/SystemBridge.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mmsystem.h>
#include <shlobj.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Forwards calls made with UTF-16 strings, integers and untyped handles to the Windows API, and
// hands the results back in the same standard types. Text goes in through Wide, which views the
// caller's string in place, and comes out through Text, which copies it. File handles pass through
// Opened, which turns the system's invalid handle into null and an error class; they go back
// through CloseFile, as process handles do through CloseProcess and fonts through FreeGdiFont.
// Several calls whose result size is not known beforehand are repeated with a larger buffer, up to
// a limit.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The length is explicit so that callers can bound the scan of a fixed-size field with wcsnlen,
// and so that text with nulls inside it survives whole.
std::u16string Text(const wchar_t* text, std::size_t length)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// These are predefined handles that need no opening, so ReadRegistryValue closes a key only when
// it opened a subkey itself. A value outside the enumeration gives null.
HKEY RootKey(Bridge::RegistryRoot root)
{
    switch (root) {
    case Bridge::RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case Bridge::RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case Bridge::RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case Bridge::RegistryRoot::Users: return HKEY_USERS;
    case Bridge::RegistryRoot::PerformanceData: return HKEY_PERFORMANCE_DATA;
    case Bridge::RegistryRoot::DynData: return HKEY_DYN_DATA;
    }
    return nullptr;
}

// The performance data is never asked for its size: the system reports only
// that the buffer was too small, so the buffer doubles until the block fits.
constexpr DWORD kFirstPerformanceBuffer = 64 * 1024;
// From 64 KiB, ten doublings reach this limit, well within the retries ReadRegistryValue allows.
constexpr DWORD kMostPerformanceBuffer = 64 * 1024 * 1024;

// Folds system codes into the few cases callers tell apart. A file that already exists, as
// CreateNewFile may meet, comes out as Other.
Bridge::FileError ErrorOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Bridge::FileError::NotFound;
    case ERROR_ACCESS_DENIED:
        return Bridge::FileError::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PIPE_BUSY:
        return Bridge::FileError::Busy;
    default:
        return Bridge::FileError::Other;
    }
}

// CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. The last error is read at once,
// since a further system call could replace it.
void* Opened(HANDLE handle, Bridge::FileError& error)
{
    if (handle == INVALID_HANDLE_VALUE) {
        error = ErrorOf(::GetLastError());
        return nullptr;
    }
    error = Bridge::FileError::None;
    return handle;
}

// Lets other handles read, write, rename or delete the file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

namespace Bridge {

// --- kernel32 -------------------------------------------------------------------

bool GetVersion(OsVersion& version)
{
    OSVERSIONINFOW info{};
    // GetVersionExW fails unless the structure states its own size beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    // GetVersionExW is deprecated for its answer on newer systems, which the
    // program's manifest settles; it is the call the program makes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info))
        return false;
#pragma GCC diagnostic pop
    version.Major = info.dwMajorVersion;
    version.Minor = info.dwMinorVersion;
    version.Build = info.dwBuildNumber;
    version.PlatformId = info.dwPlatformId;
    // The field holds 128 characters, and the scan stops there even without a terminator.
    version.ServicePack = Text(info.szCSDVersion, wcsnlen(info.szCSDVersion, 128));
    return true;
}

void GetSystemTime(std::uint16_t fields[8])
{
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    // The order is that of SYSTEMTIME, so the day of the week stands third, before the day of the
    // month. The time is UTC.
    const WORD values[8] = {now.wYear,   now.wMonth,  now.wDayOfWeek, now.wDay,
                            now.wHour,   now.wMinute, now.wSecond,    now.wMilliseconds};
    for (int i = 0; i < 8; ++i)
        fields[i] = values[i];
}

std::u16string ProgramFileName()
{
    // A result that fills the buffer is a path cut short.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size())
            return Text(path.data(), n);
        // The sizes run 260, 520 and so on up to 33280, which is past the longest path Windows
        // supports. A path still cut short there gives an empty string, as a failed call does.
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

unsigned WinExec(const std::u16string& commandLine, unsigned showCommand)
{
    BOOL lost = FALSE;
    // With no output buffer the call just counts bytes, the terminator included because the length
    // is given as -1. It also sets lost when a character has no exact match in the ANSI code page.
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide(commandLine), -1, nullptr, 0,
                                           nullptr, &lost);
    // A command line that would change in conversion is refused, since a replaced character could
    // name a different program.
    if (size <= 0 || lost)
        return ERROR_FILE_NOT_FOUND;
    std::string ansi(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide(commandLine), -1, ansi.data(), size, nullptr, &lost);
    return ::WinExec(ansi.c_str(), showCommand);
}

// --- kernel32: files -----------------------------------------------------------------

void* OpenForReading(const std::u16string& path, FileError& error)
{
    // The file must exist already. The sequential hint tunes the system's cache for reading from
    // front to back.
    return Opened(::CreateFileW(Wide(path), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
                  error);
}

bool MayWrite(const std::u16string& path)
{
    // Opening an existing file for writing and closing it again tests the access without creating
    // or altering anything. A missing file gives false, and the answer holds just for the moment
    // of the call.
    HANDLE file = ::CreateFileW(Wide(path), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

void* CreateNewFile(const std::u16string& path, std::uint32_t attributes, FileError& error)
{
    // CREATE_NEW fails when the name is taken, so an existing file is not overwritten. Sharing is
    // 0, which keeps other handles out until this one is closed.
    return Opened(::CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr),
                  error);
}

void* OpenLockFile(const std::u16string& path, FileError& error)
{
    // Whoever comes first creates the file and later callers open the same one. It is deleted once
    // the last handle to it closes; until then, further opens succeed only if they share deletion,
    // which kShareAll does.
    return Opened(::CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr),
                  error);
}

void CloseFile(void* file)
{
    if (file)
        ::CloseHandle(file);
}

bool DescribeFile(void* file, FileFacts& facts)
{
    facts = {};
    // A pipe or console has no size or attributes to ask for: it succeeds with those facts at
    // their defaults and Disk false.
    facts.Disk = ::GetFileType(file) == FILE_TYPE_DISK;
    if (!facts.Disk)
        return true;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return false;
    facts.Attributes = info.dwFileAttributes;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. Widening before the
    // shift keeps the high half from being lost.
    facts.Size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

bool ReadSome(void* file, void* data, std::uint32_t size, std::uint32_t& got)
{
    DWORD n = 0;
    // Fewer bytes than asked is no failure, and the end of a disk file is success with got at 0. A
    // caller that needs the full size has to call again.
    const BOOL ok = ::ReadFile(file, data, size, &n, nullptr);
    got = n;
    return ok != FALSE;
}

bool WriteAll(void* file, const void* data, std::size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        // WriteFile takes a 32-bit length, so large data goes in pieces of at most 1 GiB: 2.5 GiB
        // is written as 1, 1 and 0.5.
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD n = 0;
        // A write that succeeds with nothing written counts as failure; otherwise the loop would
        // not end.
        if (!::WriteFile(file, at, chunk, &n, nullptr) || n == 0)
            return false;
        at += n;
        size -= n;
    }
    return true;
}

// The system demands write access for a flush, so a handle from OpenForReading fails here.
bool FlushFile(void* file) { return ::FlushFileBuffers(file) != FALSE; }

LockResult TryLockByte(void* file, std::uint64_t offset)
{
    // The 64-bit offset travels in the OVERLAPPED structure as two halves. The byte may lie beyond
    // the end of the file, so an empty file can be locked too.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return LockResult::Locked;
    const DWORD error = ::GetLastError();
    // The call does not wait: a byte held through another handle, even one of this process, gives
    // Busy and may be tried again. Other errors give Failed.
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockResult::Busy : LockResult::Failed;
}

void UnlockByte(void* file, std::uint64_t offset)
{
    // The offset and the length of one byte must match those given to TryLockByte, or the system
    // finds no such lock.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    ::UnlockFileEx(file, 0, 1, 0, &at);
}

bool MoveReplacing(const std::u16string& from, const std::u16string& to)
{
    // Write-through holds the return until the move has reached the disk. Copying is not allowed
    // for, so a move to another volume fails.
    return ::MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool RemoveFile(const std::u16string& path) { return ::DeleteFileW(Wide(path)) != FALSE; }

// False also when the folder exists already or its parent is missing; parents are not created.
bool MakeFolder(const std::u16string& path) { return ::CreateDirectoryW(Wide(path), nullptr) != FALSE; }

std::u16string SystemProfileString(const char16_t* section, const char16_t* key, const char16_t* fallback,
                                   const std::u16string& file)
{
    auto wide = [](const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); };
    std::vector<wchar_t> buffer(1 << 16);
    // A null section or key asks for a list of names separated by nulls; building the text from
    // the returned length keeps the whole list. An answer beyond 65536 characters is cut to fit.
    const DWORD n = ::GetPrivateProfileStringW(wide(section), wide(key), wide(fallback), buffer.data(),
                                               static_cast<DWORD>(buffer.size()), Wide(file));
    return Text(buffer.data(), n);
}

bool SystemWriteProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                              const std::u16string& file)
{
    auto wide = [](const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); };
    // A null value deletes the key, and a null key deletes the whole section.
    return ::WritePrivateProfileStringW(wide(section), wide(key), wide(value), Wide(file)) != FALSE;
}

// Failure comes back as INVALID_FILE_ATTRIBUTES, which has all bits set, so compare against it
// before testing a single attribute.
std::uint32_t FileAttributes(const std::u16string& path) { return ::GetFileAttributesW(Wide(path)); }

bool SetAttributes(const std::u16string& path, std::uint32_t attributes)
{
    return ::SetFileAttributesW(Wide(path), attributes) != FALSE;
}

bool FinalPath(const std::u16string& path, std::u16string& final)
{
    // Access 0 is enough to ask for the name and needs no right to read the contents. Backup
    // semantics let a folder be opened as well as a file.
    HANDLE file = ::CreateFileW(Wide(path), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD n = ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // On a buffer too small the call returns the size it needs, terminator included; on success,
    // the length without it. A 300-character path first gives 301, and the second try has room for
    // 302.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    ::CloseHandle(file);
    if (n == 0 || n >= buffer.size())
        return false;
    final = Text(buffer.data(), n);
    return true;
}

std::vector<std::u16string> FolderNames(const std::u16string& pattern)
{
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    // The pattern may hold wildcards. A search that fails and one that matches nothing both give
    // an empty list, and the entries "." and ".." are kept when the system reports them.
    HANDLE search = ::FindFirstFileW(Wide(pattern), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(Text(found.cFileName, wcsnlen(found.cFileName, MAX_PATH)));
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// --- kernel32: processes -------------------------------------------------------------

std::uint32_t CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessHasEnded(std::uint32_t processId)
{
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process; denied means it runs
    // A process handle becomes signalled when the process ends, so a wait of zero asks without
    // blocking. The wait is what needs the SYNCHRONIZE right.
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

void Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void* StartProcess(const std::u16string& commandLine)
{
    std::u16string line = commandLine; // CreateProcessW may write to its command line
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // With no application name given, the system takes the program from the start of the command
    // line. The child inherits no handles.
    if (!::CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started))
        return nullptr;
    ::CloseHandle(started.hThread);
    // The caller owns this handle and gives it back through CloseProcess. The thread's handle is
    // not needed and is closed at once.
    return started.hProcess;
}

std::uint32_t ProcessIdOf(void* process) { return ::GetProcessId(process); }

// Termination is only started here, and the process may still exist on return; WaitForProcess
// tells when it is gone, with exit code 255 if this call ended it.
bool EndProcess(void* process) { return ::TerminateProcess(process, 255) != FALSE; }

bool WaitForProcess(void* process, std::uint32_t milliseconds, std::uint32_t& exitCode)
{
    // A timeout and a failed wait both give false and leave exitCode as it was.
    if (::WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    exitCode = code;
    return true;
}

void CloseProcess(void* process)
{
    if (process)
        ::CloseHandle(process);
}

// --- The program's resources ---------------------------------------------------------

void* ProgramModule() { return ::GetModuleHandleW(nullptr); }

// Finds a module already loaded in this process; it neither loads one nor adds a reference to it.
void* ModuleHandle(const std::u16string& name) { return ::GetModuleHandleW(Wide(name)); }

void* FindProgramResource(const std::u16string& name, const std::u16string& type)
{
    // The result feeds both LoadProgramResource and SizeofProgramResource, while
    // LockProgramResource takes what the load returned. Null means no resource of that name and
    // type.
    return ::FindResourceW(nullptr, Wide(name), Wide(type));
}

void* LoadProgramResource(void* found) { return ::LoadResource(nullptr, static_cast<HRSRC>(found)); }

void* LockProgramResource(void* loaded) { return ::LockResource(static_cast<HGLOBAL>(loaded)); }

std::uint32_t SizeofProgramResource(void* found) { return ::SizeofResource(nullptr, static_cast<HRSRC>(found)); }

// --- advapi32: the registry -----------------------------------------------------------

long OpenRegistryKey(RegistryRoot root, const std::u16string& path, std::uint32_t access)
{
    HKEY key = nullptr;
    // The key is closed again straight away, so the call answers whether it opens with that access
    // and leaves nothing for the caller to release.
    const LONG result = ::RegOpenKeyExW(RootKey(root), Wide(path), 0, access, &key);
    if (result == ERROR_SUCCESS)
        ::RegCloseKey(key);
    return result;
}

long ReadRegistryValue(RegistryRoot root, const std::u16string& path, const std::u16string& name,
                       std::uint32_t& type, std::vector<std::uint8_t>& data)
{
    // Stays the predefined root for an empty path and is replaced by an opened subkey otherwise;
    // sub records which, because just the subkey is closed at the end.
    HKEY key = RootKey(root);
    const bool sub = !path.empty();
    if (sub) {
        const LONG opened = ::RegOpenKeyExW(RootKey(root), Wide(path), 0, KEY_QUERY_VALUE, &key);
        if (opened != ERROR_SUCCESS)
            return opened;
    }
    const bool performance = root == RegistryRoot::PerformanceData;
    DWORD size = performance ? kFirstPerformanceBuffer : 0;
    DWORD kind = REG_NONE;
    LONG result = ERROR_SUCCESS;
    if (!performance)
        result = ::RegQueryValueExW(key, Wide(name), nullptr, &kind, nullptr, &size);
    // The value may grow between the size and the read; then the read is made again.
    for (int attempt = 0; result == ERROR_SUCCESS || result == ERROR_MORE_DATA; ++attempt) {
        data.resize(size);
        // The system writes to this copy, since for performance data the size it returns with
        // ERROR_MORE_DATA is undefined. The doubling below works from size, which stays known.
        DWORD got = size;
        result = ::RegQueryValueExW(key, Wide(name), nullptr, &kind, data.data(), &got);
        if (result == ERROR_SUCCESS) {
            data.resize(got);
            break;
        }
        // At most 33 reads are made, so a value that keeps growing cannot hold the caller here.
        if (result != ERROR_MORE_DATA || attempt == 32)
            break;
        if (performance) {
            if (size >= kMostPerformanceBuffer)
                break;
            size *= 2;
        } else {
            // A value grown from 100 to 150 bytes is read again with 150. If the reported size is
            // no larger than the last, doubling still makes room.
            size = got > size ? got : size * 2;
        }
    }
    if (sub)
        ::RegCloseKey(key);
    // The type is handed over even when the read failed, but the data is then emptied so that no
    // partial block gets out.
    type = kind;
    if (result != ERROR_SUCCESS)
        data.clear();
    return result;
}

// --- ntdll ------------------------------------------------------------------------------

std::vector<ProcessorTimes> GetProcessorTimes()
{
    std::vector<SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION> entries(64);
    for (;;) {
        ULONG returned = 0;
        const auto bytes = static_cast<ULONG>(entries.size() * sizeof entries[0]);
        const NTSTATUS status =
            ::NtQuerySystemInformation(SystemProcessorPerformanceInformation, entries.data(), bytes, &returned);
        // STATUS_INFO_LENGTH_MISMATCH: more processors than entries.
        if (status == static_cast<NTSTATUS>(0xC0000004L) && entries.size() < 4096) {
            // The entries grow 64, 256, 1024, 4096. A mismatch at 4096 is no longer retried and
            // ends as a failure, with an empty list.
            entries.resize(entries.size() * 4);
            continue;
        }
        if (status < 0)
            return {};
        // The system returns a byte count: at 48 bytes an entry, 384 bytes mean 8 processors.
        std::vector<ProcessorTimes> times(returned / sizeof entries[0]);
        for (std::size_t i = 0; i < times.size(); ++i) {
            times[i].Idle = static_cast<std::uint64_t>(entries[i].IdleTime.QuadPart);
            // Kernel time includes the idle time and is passed on that way;
            // SystemPerformanceDataSource takes the idle part out.
            times[i].Kernel = static_cast<std::uint64_t>(entries[i].KernelTime.QuadPart);
            times[i].User = static_cast<std::uint64_t>(entries[i].UserTime.QuadPart);
        }
        return times;
    }
}

// --- version.dll --------------------------------------------------------------------

std::vector<std::uint8_t> FileVersionInfo(const std::u16string& fileName)
{
    DWORD handle = 0;
    // The handle is required by the signature but carries nothing. Size 0 covers both a missing
    // file and one without version information.
    const DWORD size = ::GetFileVersionInfoSizeW(Wide(fileName), &handle);
    if (size == 0)
        return {};
    std::vector<std::uint8_t> info(size);
    if (!::GetFileVersionInfoW(Wide(fileName), 0, size, info.data()))
        return {};
    return info;
}

bool QueryVersionValue(const void* block, const std::u16string& subBlock, const void*& value, unsigned& length)
{
    void* found = nullptr;
    UINT got = 0;
    if (!::VerQueryValueW(block, Wide(subBlock), &found, &got))
        return false;
    // The pointer leads into the caller's block, so it is good only while that block lives. The
    // length counts characters for a string value and bytes for binary ones.
    value = found;
    length = got;
    return true;
}

// --- shell32 --------------------------------------------------------------------------

bool SpecialFolderPath(int csidl, std::u16string& path)
{
    LPITEMIDLIST list = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list)
        return false;
    wchar_t buffer[MAX_PATH] = {};
    // The shell allocated the item list, and it is freed before the result is tested so that both
    // outcomes release it. A folder that exists only in the shell has no path and gives false.
    const BOOL ok = ::SHGetPathFromIDListW(list, buffer);
    ::CoTaskMemFree(list);
    if (!ok)
        return false;
    path = Text(buffer, wcsnlen(buffer, MAX_PATH));
    return true;
}

// --- winmm ----------------------------------------------------------------------------

bool PlaySoundImage(const void* image, unsigned flags)
{
    // With SND_MEMORY the pointer is the sound's bytes, not a name, and null stops the sound now
    // playing. With SND_ASYNC the sound plays on after the return, so the image has to stay in
    // memory.
    return ::sndPlaySoundA(static_cast<LPCSTR>(image), flags) != FALSE;
}

bool PlaySoundNamed(const std::u16string& name, unsigned flags) { return ::sndPlaySoundW(Wide(name), flags) != FALSE; }

// --- gdi32: fonts and glyphs ----------------------------------------------------

namespace {

// What a font handle points to: a memory DC of its own with the font selected into it, so the text
// calls need no selecting. Old is the font the DC was created with, kept for FreeGdiFont to put
// back.
struct GdiFont {
    HDC Dc = nullptr;
    HFONT Font = nullptr;
    HGDIOBJ Old = nullptr;
};

// Leaves the underline and strikeout fields alone; GdiFontFacts fills those from the outline
// metrics.
void CopyFacts(const TEXTMETRICW& tm, FontFacts& facts)
{
    facts.Height = tm.tmHeight;
    facts.Ascent = tm.tmAscent;
    facts.Descent = tm.tmDescent;
    facts.InternalLeading = tm.tmInternalLeading;
    facts.AveCharWidth = tm.tmAveCharWidth;
    facts.Weight = tm.tmWeight;
    facts.Italic = tm.tmItalic != 0;
    // TMPF_VECTOR and TMPF_TRUETYPE both clear: a raster font.
    facts.Raster = (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
    facts.CharSet = tm.tmCharSet;
    facts.DigitizedDpi = tm.tmDigitizedAspectY;
}

// GDI calls this for each face it finds, and the last parameter carries the vector to fill.
// Returning 0 would stop the enumeration.
int CALLBACK ListFace(const LOGFONTW*, const TEXTMETRICW* tm, DWORD, LPARAM list)
{
    FontFacts facts;
    CopyFacts(*tm, facts);
    reinterpret_cast<std::vector<FontFacts>*>(list)->push_back(facts);
    return 1;
}

} // namespace

std::vector<FontFacts> FontFamilyFaces(const std::u16string& family)
{
    std::vector<FontFacts> faces;
    // An empty name would make GDI list one face of each family instead. The field holds 31
    // characters and a terminator, so a longer name cannot match.
    if (family.empty() || family.size() >= LF_FACESIZE)
        return faces;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc)
        return faces;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure was zeroed, so the name is terminated without copying a null.
    std::memcpy(lf.lfFaceName, family.c_str(), family.size() * sizeof(wchar_t));
    ::EnumFontFamiliesExW(dc, &lf, ListFace, reinterpret_cast<LPARAM>(&faces), 0);
    ::DeleteDC(dc);
    return faces;
}

bool AddPrivateSystemFont(const std::u16string& fileName)
{
    wchar_t folder[MAX_PATH];
    const UINT n = ::GetWindowsDirectoryW(folder, MAX_PATH);
    // A buffer too small gives the size needed instead of the length, hence the test against
    // MAX_PATH.
    if (n == 0 || n >= MAX_PATH)
        return false;
    std::wstring path(folder, n);
    path += L"\\Fonts\\";
    path.append(fileName.begin(), fileName.end());
    // FR_PRIVATE keeps the font to this process and drops it when the process ends. The call
    // returns how many fonts were added, 0 being failure.
    return ::AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0;
}

void* MakeGdiFont(const std::u16string& family, int height, int weight, bool italic)
{
    LOGFONTW lf{};
    // The sign matters to GDI: a positive height is that of the whole cell, a negative one that of
    // the characters without internal leading.
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // A longer name is cut to 31 characters here, unlike in FontFamilyFaces, which refuses it.
    const std::size_t n = family.size() < LF_FACESIZE - 1 ? family.size() : LF_FACESIZE - 1;
    std::memcpy(lf.lfFaceName, family.c_str(), n * sizeof(wchar_t));
    auto font = std::make_unique<GdiFont>();
    font->Font = ::CreateFontIndirectW(&lf);
    if (!font->Font)
        return nullptr;
    font->Dc = ::CreateCompatibleDC(nullptr);
    // The unique_ptr frees the structure on this way out but not the GDI font inside it, which has
    // to be deleted by hand.
    if (!font->Dc) {
        ::DeleteObject(font->Font);
        return nullptr;
    }
    font->Old = ::SelectObject(font->Dc, font->Font);
    return font.release();
}

void FreeGdiFont(void* handle)
{
    // The order counts: the old font goes back first, because GDI does not properly delete a font
    // still selected in a DC. Null is accepted.
    auto* font = static_cast<GdiFont*>(handle);
    if (!font)
        return;
    ::SelectObject(font->Dc, font->Old);
    ::DeleteDC(font->Dc);
    ::DeleteObject(font->Font);
    delete font;
}

std::u16string GdiFontFace(void* handle)
{
    wchar_t face[LF_FULLFACESIZE] = {};
    // GDI substitutes a near match when the family asked for is not installed, so this can differ
    // from the name given to MakeGdiFont.
    const int n = ::GetTextFaceW(static_cast<GdiFont*>(handle)->Dc, LF_FULLFACESIZE, face);
    return n > 0 ? Text(face, wcsnlen(face, LF_FULLFACESIZE)) : std::u16string();
}

bool GdiFontFacts(void* handle, FontFacts& facts)
{
    HDC dc = static_cast<GdiFont*>(handle)->Dc;
    TEXTMETRICW tm{};
    if (!::GetTextMetricsW(dc, &tm))
        return false;
    CopyFacts(tm, facts);
    // Raster fonts have no outline metrics, so they are not asked. For the others the first call
    // gives the size, which exceeds the structure because the font's name strings follow it.
    const UINT size = facts.Raster ? 0 : ::GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<std::uint8_t> buffer(size);
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (::GetOutlineTextMetricsW(dc, size, otm)) {
            facts.UnderlinePosition = otm->otmsUnderscorePosition;
            facts.UnderlineSize = static_cast<int>(otm->otmsUnderscoreSize);
            facts.StrikeoutPosition = otm->otmsStrikeoutPosition;
            facts.StrikeoutSize = static_cast<int>(otm->otmsStrikeoutSize);
        }
    }
    // Missing outline metrics are no failure: the general facts stand, and the underline and
    // strikeout fields keep what the caller passed in.
    return true;
}

bool GdiGlyph(void* handle, char16_t character, GlyphBitmap& glyph)
{
    HDC dc = static_cast<GdiFont*>(handle)->Dc;
    const wchar_t ch = static_cast<wchar_t>(character);
    glyph = GlyphBitmap{};
    SIZE extent{};
    if (!::GetTextExtentPoint32W(dc, &ch, 1, &extent))
        return false;
    glyph.Advance = extent.cx;
    TEXTMETRICW tm{};
    if (!::GetTextMetricsW(dc, &tm))
        return false;

    if (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) {
        // FIXED holds the fraction first and the whole part second, so {0, 1} is 1.0 and the glyph
        // is neither scaled nor turned.
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS gm{};
        const DWORD size = ::GetGlyphOutlineW(dc, ch, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR)
            return false;
        // The outline's own cell advance replaces the text extent measured above.
        glyph.Advance = gm.gmCellIncX;
        if (size == 0)
            return true;  // nothing inked: a space
        std::vector<std::uint8_t> levels(size);
        if (::GetGlyphOutlineW(dc, ch, GGO_GRAY8_BITMAP, &gm, size, levels.data(), &identity) == GDI_ERROR)
            return false;
        glyph.Left = gm.gmptGlyphOrigin.x;
        glyph.Top = gm.gmptGlyphOrigin.y;
        glyph.Width = static_cast<int>(gm.gmBlackBoxX);
        glyph.Rows = static_cast<int>(gm.gmBlackBoxY);
        // GDI pads each row to a multiple of 4 bytes: a glyph 5 pixels wide has rows of 8.
        // Coverage is stored without the padding.
        const std::size_t pitch = (gm.gmBlackBoxX + 3) & ~3u;
        // Keeps the loops below from reading past the levels should the box and the size disagree.
        if (pitch * gm.gmBlackBoxY > size)
            return false;
        glyph.Coverage.resize(static_cast<std::size_t>(glyph.Width) * static_cast<std::size_t>(glyph.Rows));
        for (int y = 0; y < glyph.Rows; ++y)
            for (int x = 0; x < glyph.Width; ++x) {
                const unsigned v = levels[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
                // The format has 65 levels, 0 to 64, stretched to 0 to 255 with rounding: 1 gives
                // 4, 32 gives 128, 64 gives 255.
                glyph.Coverage[static_cast<std::size_t>(y * glyph.Width + x)] =
                    static_cast<std::uint8_t>(v >= 64 ? 255 : (v * 255 + 32) / 64);
            }
        return true;
    }

    // A raster font: the character drawn black on white into its cell, with
    // room for an overhang either side.
    const int pad = tm.tmMaxCharWidth;
    // A character 8 wide in a font whose widest is 16 gets a bitmap 40 wide.
    const int width = extent.cx + 2 * pad, rows = tm.tmHeight;
    // With no cell to draw into, the glyph succeeds with its advance alone and no coverage.
    if (width <= 0 || rows <= 0)
        return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;  // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the bitmap can be filled and read as one run
    // of width times rows values.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return false;
    // Remembered because the bitmap must be out of the DC before it is deleted. Colour, mode and
    // alignment are not restored, as the DC belongs to this font.
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0xFFFFFFu);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // GDI may batch its drawing, so the flush has to come before the pixels are read directly.
    const BOOL drawn = ::ExtTextOutW(dc, pad, 0, 0, nullptr, &ch, 1, nullptr);
    ::GdiFlush();
    if (drawn) {
        // Undoes the padding: the bitmap starts pad pixels left of where the character was placed.
        // Top is measured up from the baseline, as it is for outline glyphs.
        glyph.Left = -pad;
        glyph.Top = tm.tmAscent;
        glyph.Width = width;
        glyph.Rows = rows;
        glyph.Coverage.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        // The lowest byte is blue, which serves for the whole pixel since the drawing is black on
        // white. Below 0x80 counts as ink, so coverage here is 0 or 255 with nothing between.
        for (std::size_t i = 0; i < glyph.Coverage.size(); ++i)
            glyph.Coverage[i] = (pixels[i] & 0xFFu) < 0x80 ? 255 : 0;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    return drawn != FALSE;
}

} // namespace Bridge
