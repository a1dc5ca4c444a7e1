#pragma once
// HKEY_DYN_DATA as the Windows 95 family's kernel statistics: the keys
// "PerfStats\StartStat", "PerfStats\StatData" and "PerfStats\StopStat", each with the
// value "KERNEL\CPUUsage", a 4-byte percentage (0 to 100) of the time the whole
// machine was busy since the value was last read, from /proc/stat's "cpu" line.
// Linux only: on Windows the system's registry answers this root.
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/PerfData.h"
#include "platform/win32/Registry.h"

class DynDataSource : public RegistrySource {
public:
    using StatText = std::function<std::string()>;

    DynDataSource();
    explicit DynDataSource(StatText statText);

    // Opens "PerfStats" and its three statistics keys, matched without regard to case.
    bool OpenKey(const std::string& path, REGSAM access) override;
    // "KERNEL\CPUUsage" of a statistics key. Only a read with a buffer moves the
    // interval on; a read within the same clock tick repeats the last percentage.
    LONG QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                    DWORD* cbData) override;

private:
    StatText FStatText;
    bool FHaveLast = false;
    ULONGLONG FLast[ProcStatCpu::FieldCount] = {};
    DWORD FPercent = 0;
};

std::unique_ptr<RegistrySource> MakeDynDataSource();
