// The system's registry behind each root, installed on first use; the
// performance data with its mend (PerfData.h).
#include "platform/win32/PerfData.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemRegistry.h"
#include "platform/win32/windows/SystemBridge.h"

namespace {

// Maps a root to the bridge's name for it by a linear search. On false, system is left unchanged.
bool SystemRoot(HKEY root, Bridge::RegistryRoot& system)
{
    const std::pair<HKEY, Bridge::RegistryRoot> roots[] = {
        {HKEY_CLASSES_ROOT, Bridge::RegistryRoot::ClassesRoot},
        {HKEY_CURRENT_USER, Bridge::RegistryRoot::CurrentUser},
        {HKEY_LOCAL_MACHINE, Bridge::RegistryRoot::LocalMachine},
        {HKEY_USERS, Bridge::RegistryRoot::Users},
        {HKEY_DYN_DATA, Bridge::RegistryRoot::DynData},
    };
    for (const auto& [ours, theirs] : roots) {
        if (ours == root) {
            system = theirs;
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<RegistrySource> MakeDefaultRegistrySource(HKEY root)
{
    // This comes before the lookup because the table in SystemRoot has no entry for this root,
    // which would otherwise end as null.
    if (root == HKEY_PERFORMANCE_DATA)
        return MakePerformanceDataSource();
    Bridge::RegistryRoot system{};
    if (!SystemRoot(root, system))
        return nullptr;
    // Both lambdas capture system by value, since the source that keeps them outlives this call's
    // local variable.
    auto open = [system](const std::u16string& path, REGSAM access) {
        return static_cast<LONG>(Bridge::OpenRegistryKey(system, path, access));
    };
    auto read = [system](const std::u16string& path, const std::u16string& name, DWORD& type,
                         std::vector<BYTE>& data) {
        // The bridge fills a std::uint32_t, a different type from DWORD on Windows, so the value
        // goes through a local. type is assigned even when the read fails.
        std::uint32_t kind = 0;
        const LONG result = static_cast<LONG>(Bridge::ReadRegistryValue(system, path, name, kind, data));
        type = kind;
        return result;
    };
    return std::make_unique<SystemRegistrySource>(open, read);
}
