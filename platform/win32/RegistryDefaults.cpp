// The Linux sources behind each registry root, installed on first use.
#include "platform/win32/Registry.h"

std::unique_ptr<RegistrySource> MakeDefaultRegistrySource(HKEY root)
{
    (void)root;
    return nullptr;
}
