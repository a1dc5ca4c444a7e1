// /proc/stat, read for the performance data source.
#include "platform/win32/PerfData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/SysInfo.h"

std::string ReadProcStat()
{
    // The text is read every half second: the file stays open and each reading
    // starts again at offset 0, where the kernel makes the text anew, into a
    // buffer kept from one reading to the next.
    static std::vector<char> buffer(32768);
    static int fd = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd < 0)
            fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        size_t used = 0;
        bool failed = false;
        for (;;) {
            if (used == buffer.size())
                buffer.resize(buffer.size() * 2);
            const ssize_t n = ::pread(fd, buffer.data() + used, buffer.size() - used, static_cast<off_t>(used));
            if (n < 0 && errno == EINTR)
                continue;
            failed = n < 0;
            if (n <= 0)
                break;
            used += static_cast<size_t>(n);
        }
        if (!failed)
            return std::string(buffer.data(), used);
        // A descriptor that no longer reads is opened afresh, once.
        ::close(fd);
        fd = -1;
    }
    return {};
}

long ProcStatTicksPerSecond()
{
    long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? ticks : 100;
}

PerformanceDataSource::PerformanceDataSource()
    : PerformanceDataSource(ReadProcStat,
                            [] {
                                SYSTEMTIME now{};
                                GetSystemTime(&now);
                                return now;
                            },
                            ProcStatTicksPerSecond())
{
}

std::unique_ptr<RegistrySource> MakePerformanceDataSource() { return std::make_unique<PerformanceDataSource>(); }
