// The Linux sources behind each registry root, installed on first use.
#include "platform/win32/Registry.h"
#include "platform/win32/DynData.h"
#include "platform/win32/MachineFacts.h"
#include "platform/win32/PerfData.h"

std::unique_ptr<RegistrySource> MakeDefaultRegistrySource(HKEY root)
{
    if (root == HKEY_PERFORMANCE_DATA)
        return MakePerformanceDataSource();
    if (root == HKEY_DYN_DATA)
        return MakeDynDataSource();
    if (root == HKEY_LOCAL_MACHINE)
        return MakeMachineFactsSource();
    return nullptr;
}
