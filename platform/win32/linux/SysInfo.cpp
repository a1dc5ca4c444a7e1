// The version and the clock of a Linux system.
#include "platform/win32/SysInfo.h"

#include <sys/utsname.h>

#include <charconv>
#include <cstring>
#include <ctime>

namespace {

// The kernel's release, as three numbers, behind the NT platform id.
class UnameVersionSource : public VersionSource {
public:
    bool GetVersion(OSVERSIONINFOA& info) override
    {
        utsname name{};
        if (uname(&name) != 0)
            return false;
        DWORD numbers[3] = {0, 0, 0};
        const char* p = name.release;
        const char* end = p + std::strlen(p);
        // Release "6.8.0-45-generic" gives 6, 8 and 0. With "6.8-rc1" the loop ends at the '-',
        // and the build number keeps its initial 0, as does a number too large for a DWORD.
        for (int i = 0; i < 3 && p < end; ++i) {
            auto [next, ec] = std::from_chars(p, end, numbers[i]);
            if (ec != std::errc())
                break;
            p = next;
            if (p == end || *p != '.')
                break;
            ++p;
        }
        // Written only once uname has succeeded, so a failure leaves the caller's fields as they
        // were.
        info.dwMajorVersion = numbers[0];
        info.dwMinorVersion = numbers[1];
        info.dwBuildNumber = numbers[2];
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
        std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
        return true;
    }
};

} // namespace

std::unique_ptr<VersionSource> MakeDefaultVersionSource() { return std::make_unique<UnameVersionSource>(); }

void GetSystemTime(SYSTEMTIME* st)
{
    if (!st)
        return;
    timespec now{};
    // One reading supplies both the date and the milliseconds, so they cannot fall in different
    // seconds.
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    // tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2. Weekdays start
    // at Sunday as 0 on both sides.
    st->wYear = static_cast<WORD>(utc.tm_year + 1900);
    st->wMonth = static_cast<WORD>(utc.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
    st->wDay = static_cast<WORD>(utc.tm_mday);
    st->wHour = static_cast<WORD>(utc.tm_hour);
    st->wMinute = static_cast<WORD>(utc.tm_min);
    // A leap second reads as the last second of its minute.
    st->wSecond = static_cast<WORD>(utc.tm_sec > 59 ? 59 : utc.tm_sec);
    // Division cuts rather than rounds, so 999999999 ns gives 999, never 1000.
    st->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}
