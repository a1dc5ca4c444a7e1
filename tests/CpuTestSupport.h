#pragma once
// Time stamps for crafted performance data.
#include <gtest/gtest.h>

#include "platform/win32/PerfData.h"
#include "platform/win32/SysInfo.h"

// 12:00:<second>.<ms> on 1 May 2024, UTC.
inline SYSTEMTIME At(int second, int ms = 0)
{
    return SYSTEMTIME{2024, 5, 3, 1, 12, 0, static_cast<WORD>(second), static_cast<WORD>(ms)};
}

inline ULONGLONG FileTimeOf(const SYSTEMTIME& st)
{
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
    return FileTimeToCount(ft);
}
