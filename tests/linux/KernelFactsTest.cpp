// The Linux answers that read the running kernel: the machine's busy share under
// HKEY_DYN_DATA, the version from the kernel's release, and the processors the
// sampler finds through the live performance source.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/win32/DynData.h"
#include "platform/win32/PerfData.h"
#include "platform/win32/SysInfo.h"
#include "sysinfo/CpuUsage_U.h"

// ---------------------------------------------------------------------------
// The kernel statistics


TEST(DynDataSource, BusyPercentageOfTheWholeMachineSinceTheLastRead)
{
    std::string text;
    // The lambda returns text as it stands at the moment of the read, so assigning to text between
    // reads plays the part of the kernel's counters moving on.
    DynDataSource source([&] { return text; });
    EXPECT_TRUE(source.OpenKey("PerfStats\\StartStat", KEY_ALL_ACCESS));
    EXPECT_TRUE(source.OpenKey("perfstats\\STATDATA", KEY_READ));
    EXPECT_TRUE(source.OpenKey("PerfStats\\StopStat", KEY_ALL_ACCESS));
    EXPECT_FALSE(source.OpenKey("PerfStats\\Other", KEY_READ));

    auto read = [&](const char* key) {
        // 0xFFFF is no percentage, so a call that reports success without writing the value still
        // fails the comparison. size goes in as the buffer's length and comes back as the value's.
        DWORD value = 0xFFFF, size = 4;
        EXPECT_EQ(source.QueryValue(key, "KERNEL\\CPUUsage", nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, 4u);
        return value;
    };
    // Fields: user nice system idle iowait irq softirq steal guest guest_nice.
    const struct {
        const char* Line;
        DWORD Expected;
        const char* Why;
    } steps[] = {
        {"cpu  100 0 100 700 100 0 0 0 50 0", 20, "since boot; guest time is inside user time"},
        {"cpu  130 0 120 740 110 0 0 0 80 0", 50, "50 busy of 100"},
        {"cpu  130 0 120 740 110 0 0 0 80 0", 50, "no tick passed: the last percentage"},
        {"cpu  130 0 120 800 100 10 10 10 80 0", 33, "iowait stepping back is floored; irq and steal are busy"},
        {"cpu  132 0 120 801 100 10 10 10 80 0", 67, "rounded to the nearest"},
        {"cpu  232 0 120 801 100 10 10 10 80 0", 100, "all busy"},
    };
    // The rows depend on their order, since a result is the difference from the row before. Row
    // two adds 30 user, 20 system, 40 idle and 10 iowait: 50 busy of 100. Row four adds 60 idle
    // and 30 of irq, softirq and steal, while iowait falls by 10 and counts as 0: 30 of 90 gives
    // 33. Row five is 2 of 3, rounded to 67.
    for (const auto& s : steps) {
        text = std::string(s.Line) + "\ncpu0 1 2 3 4 5\n";
        EXPECT_EQ(read("PerfStats\\StatData"), s.Expected) << s.Line << ": " << s.Why;
    }

    // Two bytes cannot hold the DWORD: the call refuses and raises size to the 4 it needs.
    DWORD value = 0, size = 2;
    EXPECT_EQ(source.QueryValue("PerfStats\\StatData", "KERNEL\\CPUUsage", nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(source.QueryValue("PerfStats\\StatData", "KERNEL\\Other", nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(source.QueryValue("PerfStats", "KERNEL\\CPUUsage", nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
}

// ---------------------------------------------------------------------------
// The version and the processors of this machine

TEST(GetVersionExA, NTFamilyWithTheKernelReleaseAndOnlyFor148Bytes)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u);

    // From a release such as 6.1.0-18-amd64 these reads take 6, the dot and 1, and stop there.
    std::ifstream release("/proc/sys/kernel/osrelease");
    unsigned major = 0, minor = 0;
    char dot = 0;
    release >> major >> dot >> minor;
    EXPECT_EQ(info.dwMajorVersion, major);
    EXPECT_EQ(info.dwMinorVersion, minor);

    // Sizes on both sides of 148 are refused, and the platform id, still zero, shows that a
    // refused call does not fill it in.
    for (DWORD size : {0u, 147u, 149u, 156u}) {
        OSVERSIONINFOA other{};
        other.dwOSVersionInfoSize = size;
        EXPECT_FALSE(GetVersionExA(&other)) << "size " << size;
        EXPECT_EQ(other.dwPlatformId, 0u);
    }
    EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(CpuUsageUnit, CountsThisMachinesProcessorsThroughTheLiveSource)
{
    CpuUsageUnitStart();
    int online = 0;
    for (const ProcStatCpu& cpu : ParseProcStat(ReadProcStat()))
        online += cpu.Cpu >= 0;
    EXPECT_EQ(CountProcessors(), online);
    SampleCpuData();
    // The load is unknown, so the check asks just for a finite number, which zero divided by zero
    // would not give.
    for (int i = 0; i < online; ++i)
        EXPECT_TRUE(std::isfinite(ProcessorUsage(i))) << "processor " << i;
    CpuUsageUnitStop();
}
