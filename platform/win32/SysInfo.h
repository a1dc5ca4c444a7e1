#pragma once
// The kernel32 calls about the system: the version query and the time calls.
#include <cstddef>
#include <memory>

#include "platform/win32/WinTypes.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1; // the Windows 95 family
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;       // must be 148
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(offsetof(OSVERSIONINFOA, dwMajorVersion) == 4);
static_assert(offsetof(OSVERSIONINFOA, dwMinorVersion) == 8);
static_assert(offsetof(OSVERSIONINFOA, dwBuildNumber) == 12);
static_assert(offsetof(OSVERSIONINFOA, dwPlatformId) == 16);
static_assert(offsetof(OSVERSIONINFOA, szCSDVersion) == 20);

// Where GetVersionExA's answer comes from. On Linux the live source says platform
// id 2 with the kernel release of uname ("6.1.0-18-amd64" gives 6, 1, build 0); on
// Windows it is the system's GetVersionExW, its service-pack text as UTF-8. Tests
// install another, for instance to run the program as the Windows 95 family.
class VersionSource {
public:
    virtual ~VersionSource() = default;
    // Fills every field but the size; false when the version is unknown.
    virtual bool GetVersion(OSVERSIONINFOA& info) = 0;
};

// Replaces the version source; returns the previous one (the live source is made
// on first use). A null source makes GetVersionExA fail.
std::unique_ptr<VersionSource> SetVersionSource(std::unique_ptr<VersionSource> source);
std::unique_ptr<VersionSource> MakeDefaultVersionSource();

// Fails (FALSE) when info is null or its size field is not 148.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// 100 ns intervals since 1601-01-01 UTC. Ignores the day of the week; fails on a
// date or time outside the SYSTEMTIME ranges (years 1601 to 30827, real calendar
// days, hours 0 to 23, minutes and seconds 0 to 59, milliseconds 0 to 999).
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

// The current UTC time, to the millisecond.
void GetSystemTime(SYSTEMTIME* systemTime);

// The FILETIME as one 64-bit count.
inline ULONGLONG FileTimeToCount(const FILETIME& t)
{
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// File time of the Unix epoch, 1970-01-01 UTC.
inline constexpr ULONGLONG UNIX_EPOCH_FILETIME = 116444736000000000ull;
