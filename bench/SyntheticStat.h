#pragma once
// A /proc/stat of any number of processors whose figures change on every read,
// installed as the performance data source, with a clock one second further on
// every read. The texts are made beforehand, so a read costs what the kernel's
// would not: the benchmarks time the sampler, not the making of its input.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/PerfData.h"
#include "platform/win32/Registry.h"

class SyntheticStat {
public:
    explicit SyntheticStat(int processors, int texts = 64)
    {
        std::vector<unsigned long long> busy(static_cast<size_t>(processors), 1000);
        std::vector<unsigned long long> idle(static_cast<size_t>(processors), 100000);
        for (int t = 0; t < texts; ++t) {
            std::string text = "cpu  1 2 3 4 5 6 7 8 0 0\n";
            for (int i = 0; i < processors; ++i) {
                // Each processor is busy a different share of each second.
                const unsigned long long b = 1 + static_cast<unsigned long long>((t * 7 + i * 13) % 97);
                busy[static_cast<size_t>(i)] += b;
                idle[static_cast<size_t>(i)] += 100 - b;
                text += "cpu" + std::to_string(i) + " " + std::to_string(busy[static_cast<size_t>(i)]) + " 0 0 " +
                        std::to_string(idle[static_cast<size_t>(i)]) + " 0 0 0 0 0 0\n";
            }
            m_Texts.push_back(text + "intr 1 2 3\nctxt 4\nbtime 5\n");
        }
    }

    // Installs the source; the returned one is the source it replaced.
    std::unique_ptr<RegistrySource> Install()
    {
        GetRegistrySource(HKEY_PERFORMANCE_DATA);
        return SetRegistrySource(HKEY_PERFORMANCE_DATA,
                                 std::make_unique<PerformanceDataSource>([this] { return Next(); },
                                                                         [this] { return Clock(); }, 100));
    }

private:
    std::string Next()
    {
        const std::string& text = m_Texts[m_Read % m_Texts.size()];
        ++m_Read;
        return text;
    }
    SYSTEMTIME Clock() const
    {
        return SYSTEMTIME{2024, 5, 3, static_cast<WORD>(1 + (m_Read / 86400) % 28), static_cast<WORD>((m_Read / 3600) % 24),
                          static_cast<WORD>((m_Read / 60) % 60), static_cast<WORD>(m_Read % 60), 0};
    }

    std::vector<std::string> m_Texts;
    size_t m_Read = 0;
};
