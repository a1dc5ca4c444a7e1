#include "platform/win32/Resources.h"

#include <cstdint>

#include "platform/win32/EmbeddedResources.h"

namespace {

// The program's module handle: the address of something of ours, never
// dereferenced, only compared.
const char kProgramModule = 0;

HMODULE ProgramModule()
{
    return reinterpret_cast<HMODULE>(const_cast<char*>(&kProgramModule));
}

bool IsProgram(HMODULE module)
{
    return !module || module == ProgramModule();
}

// Windows passes small integers for numeric names and types (MAKEINTRESOURCE):
// any pointer below 64 Ki. They must never be read as strings.
bool IsIntResource(LPCSTR p)
{
    return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}

// The table entry a handle stands for, or null when the handle is not one of
// ours: handles are checked against the table, so a stale or made-up one cannot
// be followed.
const EmbeddedResource* EntryOf(const void* handle)
{
    for (const EmbeddedResource* r = g_EmbeddedResources; r->Name; ++r)
        if (r == handle)
            return r;
    return nullptr;
}

template <class Handle>
Handle HandleOf(const EmbeddedResource* r)
{
    return reinterpret_cast<Handle>(const_cast<EmbeddedResource*>(r));
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    return moduleName ? nullptr : ProgramModule();
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!IsProgram(module) || IsIntResource(name) || IsIntResource(type))
        return nullptr;
    return HandleOf<HRSRC>(FindEmbeddedResource(name, type));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    if (!IsProgram(module))
        return nullptr;
    return HandleOf<HGLOBAL>(EntryOf(resource));
}

void* LockResource(HGLOBAL loaded)
{
    const EmbeddedResource* r = EntryOf(loaded);
    return r ? const_cast<unsigned char*>(r->Data) : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const EmbeddedResource* r = IsProgram(module) ? EntryOf(resource) : nullptr;
    return r ? static_cast<DWORD>(r->Size) : 0;
}
