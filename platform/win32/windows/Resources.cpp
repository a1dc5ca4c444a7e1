// The module and resource calls on Windows: the system's, over the program's own
// module. The system follows a handle wherever it points, so only handles these
// calls handed out are passed on; anything else gives null, as on Linux.
#include "platform/win32/Resources.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/win32/CodePage.h"
#include "platform/win32/windows/ProgramResource.h"
#include "platform/win32/windows/SystemBridge.h"

namespace {

std::set<const void*>& Found()
{
    static std::set<const void*> handles;
    return handles;
}

std::set<const void*>& Loaded()
{
    static std::set<const void*> handles;
    return handles;
}

bool IsProgram(HMODULE module) { return !module || module == GetModuleHandleA(nullptr); }

// Windows passes small integers for numeric names and types (MAKEINTRESOURCE):
// any pointer below 64 Ki. Our resources are named, so these find nothing.
bool IsIntResource(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    void* module = moduleName ? Bridge::ModuleHandle(Utf8ToUtf16(moduleName)) : Bridge::ProgramModule();
    return static_cast<HMODULE>(module);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!IsProgram(module) || IsIntResource(name) || IsIntResource(type))
        return nullptr;
    void* found = Bridge::FindProgramResource(Utf8ToUtf16(name), Utf8ToUtf16(type));
    if (found)
        Found().insert(found);
    return static_cast<HRSRC>(found);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    if (!IsProgram(module) || !Found().count(resource))
        return nullptr;
    void* loaded = Bridge::LoadProgramResource(resource);
    if (loaded)
        Loaded().insert(loaded);
    return static_cast<HGLOBAL>(loaded);
}

void* LockResource(HGLOBAL loaded)
{
    if (!Loaded().count(loaded))
        return nullptr;
    return Bridge::LockProgramResource(loaded);
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    if (!IsProgram(module) || !Found().count(resource))
        return 0;
    return Bridge::SizeofProgramResource(resource);
}

EmbeddedResource ProgramResource(const char* name, const char* type, const char* fileName)
{
    HRSRC found = FindResourceA(nullptr, name, type);
    const void* data = LockResource(LoadResource(nullptr, found));
    if (!data) {
        std::fprintf(stderr, "quillmere: the executable has no resource %s of type %s (%s)\n", name, type, fileName);
        std::abort();
    }
    return EmbeddedResource{name, type, fileName, static_cast<const unsigned char*>(data), SizeofResource(nullptr, found)};
}
