#include "platform/win32/Registry.h"

#include <cstring>
#include <map>

namespace {

// An opened key: the root it belongs to and its full sub-key path.
struct OpenKeyRecord {
    HKEY Root;
    std::string Path;
};

bool IsRoot(HKEY key)
{
    auto v = reinterpret_cast<std::uintptr_t>(key);
    return v >= 0x80000000 && v <= 0x80000006;
}

std::map<std::uintptr_t, std::unique_ptr<RegistrySource>>& Sources()
{
    static std::map<std::uintptr_t, std::unique_ptr<RegistrySource>> sources;
    return sources;
}

// Opened keys are records owned here; the handle is the record's address.
std::map<HKEY, std::unique_ptr<OpenKeyRecord>>& OpenKeys()
{
    static std::map<HKEY, std::unique_ptr<OpenKeyRecord>> keys;
    return keys;
}

// Resolves a handle (a root or an opened key) to its root and path.
bool Resolve(HKEY key, HKEY& root, std::string& path)
{
    if (IsRoot(key)) {
        root = key;
        path.clear();
        return true;
    }
    auto it = OpenKeys().find(key);
    if (it == OpenKeys().end())
        return false;
    root = it->second->Root;
    path = it->second->Path;
    return true;
}

std::string Join(const std::string& base, const std::string& sub)
{
    if (base.empty())
        return sub;
    if (sub.empty())
        return base;
    return base + "\\" + sub;
}

} // namespace

// Defined in RegistryDefaults.cpp: the live source of a root.
std::unique_ptr<RegistrySource> MakeDefaultRegistrySource(HKEY root);

LONG DeliverRegistryValue(const std::vector<BYTE>& value, DWORD valueType, DWORD* type, BYTE* data, DWORD* cbData)
{
    if (type)
        *type = valueType;
    const auto size = static_cast<DWORD>(value.size());
    if (data && *cbData < size) {
        *cbData = size;
        return ERROR_MORE_DATA;
    }
    if (data && size > 0)
        std::memcpy(data, value.data(), size);
    *cbData = size;
    return ERROR_SUCCESS;
}

std::unique_ptr<RegistrySource> SetRegistrySource(HKEY root, std::unique_ptr<RegistrySource> source)
{
    // The live source is made first, so that a caller who puts the returned
    // source back restores the root as it was.
    GetRegistrySource(root);
    auto& slot = Sources()[reinterpret_cast<std::uintptr_t>(root)];
    std::swap(slot, source);
    return source;
}

RegistrySource* GetRegistrySource(HKEY root)
{
    auto key = reinterpret_cast<std::uintptr_t>(root);
    auto it = Sources().find(key);
    if (it == Sources().end())
        it = Sources().emplace(key, MakeDefaultRegistrySource(root)).first;
    return it->second.get();
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    HKEY root;
    std::string path;
    if (!Resolve(key, root, path))
        return ERROR_INVALID_HANDLE;
    RegistrySource* source = GetRegistrySource(root);
    std::string full = Join(path, subKey ? subKey : "");
    if (!source || !source->OpenKey(full, desired))
        return ERROR_FILE_NOT_FOUND;
    auto record = std::make_unique<OpenKeyRecord>(OpenKeyRecord{root, full});
    HKEY handle = reinterpret_cast<HKEY>(record.get());
    OpenKeys()[handle] = std::move(record);
    *result = handle;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* cbData)
{
    HKEY root;
    std::string path;
    if (!Resolve(key, root, path))
        return ERROR_INVALID_HANDLE;
    if (data && !cbData)
        return ERROR_INVALID_PARAMETER;
    RegistrySource* source = GetRegistrySource(root);
    if (!source)
        return ERROR_FILE_NOT_FOUND;
    DWORD ignored = 0;
    return source->QueryValue(path, valueName ? valueName : "", type, data, cbData ? cbData : &ignored);
}

LONG RegCloseKey(HKEY key)
{
    if (IsRoot(key))
        return ERROR_SUCCESS;
    return OpenKeys().erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
