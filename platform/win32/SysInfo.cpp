/*
 * Answers version queries from a replaceable source and converts calendar times to file times. The
 * version calls share one slot, filled with the live source on first use unless another was
 * installed before. The time conversion keeps no state: it checks the ranges, counts days since
 * 1601 and scales the result to 100 ns units.
 */
#include "platform/win32/SysInfo.h"

#include <optional>

namespace {

// Empty until first use, then the live source or whatever a test installed.
std::optional<std::unique_ptr<VersionSource>>& Slot()
{
    static std::optional<std::unique_ptr<VersionSource>> slot;
    return slot;
}

VersionSource* CurrentSource()
{
    auto& slot = Slot();
    // This tests whether the slot was ever filled, not the pointer in it, so an installed null
    // source stays null.
    if (!slot)
        slot = MakeDefaultVersionSource();
    return slot->get();
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Days from 1601-01-01 to the given date of the Gregorian calendar.
long long DaysSince1601(int y, int m, int d)
{
    // Counting from March makes the leap day the last day of a year.
    if (m <= 2) {
        --y;
        m += 12;
    }
    long long years = y - 1600;
    long long days = years * 365 + years / 4 - years / 100 + years / 400;
    // With March as month 3 the term gives 0 for March, 31 for April and 61 for May. 1601-01-01
    // becomes month 13 of 1600: 1532 / 5 = 306, less 306 is day 0.
    days += (153 * (m - 3) + 2) / 5 + d - 1;
    // 1601-01-01 is day 306 of the year that starts on 1600-03-01.
    return days - 306;
}

} // namespace

std::unique_ptr<VersionSource> SetVersionSource(std::unique_ptr<VersionSource> source)
{
    auto& slot = Slot();
    std::unique_ptr<VersionSource> previous = slot ? std::move(*slot) : MakeDefaultVersionSource();
    slot = std::move(source);
    return previous;
}

BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
        return FALSE;
    VersionSource* source = CurrentSource();
    // Filled apart from the caller's structure, which stays untouched when the source fails.
    OSVERSIONINFOA answer{};
    if (!source || !source->GetVersion(answer))
        return FALSE;
    answer.dwOSVersionInfoSize = info->dwOSVersionInfoSize;
    answer.szCSDVersion[sizeof answer.szCSDVersion - 1] = '\0';
    *info = answer;
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft)
{
    if (!st || !ft)
        return FALSE;
    // The month is checked before DaysInMonth uses it as an index.
    if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59 || st->wMilliseconds > 999)
        return FALSE;
    long long days = DaysSince1601(st->wYear, st->wMonth, st->wDay);
    long long ms = ((days * 24 + st->wHour) * 60 + st->wMinute) * 60000LL + st->wSecond * 1000LL + st->wMilliseconds;
    // One millisecond is 10000 units: 1970-01-01 is day 134774, which gives 116444736000000000.
    // Year 30827 still fits in 63 bits.
    auto count = static_cast<ULONGLONG>(ms) * 10000ull;
    ft->dwLowDateTime = static_cast<DWORD>(count & 0xFFFFFFFFu);
    ft->dwHighDateTime = static_cast<DWORD>(count >> 32);
    return TRUE;
}
