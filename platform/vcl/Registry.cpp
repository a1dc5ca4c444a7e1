/*
 * Holds at most one open registry key and reads string values from it. Both public ways to open go
 * through Open, which swaps the handle and its path together. CloseKey clears both, and it also
 * serves a change of root and the destructor, so a handle is released once.
 */
#include "platform/vcl/Registry.h"

#include <vector>

TRegistry::TRegistry() = default;

TRegistry::TRegistry(REGSAM access) : FAccess(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root)
{
    if (root == FRootKey)
        return;
    // The open key and its path belong to the old root.
    CloseKey();
    FRootKey = root;
}

bool TRegistry::Open(const std::string& key, REGSAM access)
{
    // With "Software" open, "App" leads to "Software\App", but "\App" starts at the root.
    const bool absolute = !key.empty() && key[0] == '\\';
    const std::string path = absolute ? key.substr(1) : key;
    const bool relative = !absolute && FCurrentKey;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(relative ? FCurrentKey : FRootKey, path.c_str(), 0, access, &opened) != ERROR_SUCCESS)
        return false;
    std::string full = path;
    if (relative && !FCurrentPath.empty())
        full = path.empty() ? FCurrentPath : FCurrentPath + "\\" + path;
    // Closed only now: a relative open needs the old handle, and a failed one must leave it in
    // place.
    CloseKey();
    FCurrentKey = opened;
    FCurrentPath = full;
    return true;
}

bool TRegistry::OpenKey(const std::string& key, bool) { return Open(key, FAccess); }

bool TRegistry::OpenKeyReadOnly(const std::string& key) { return Open(key, KEY_READ); }

void TRegistry::CloseKey()
{
    if (FCurrentKey)
        RegCloseKey(FCurrentKey);
    FCurrentKey = nullptr;
    FCurrentPath.clear();
}

std::string TRegistry::ReadString(const std::string& name) const
{
    if (!FCurrentKey)
        return {};
    // The value may change between the size and the read; a few tries settle it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        if (RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return {};
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return {};
        // The extra byte keeps the buffer non-empty for a value of size 0; the scan below stops at
        // got, so a text stored without a null is read correctly too.
        std::vector<BYTE> data(size + 1, 0);
        DWORD got = size;
        const LONG rc = RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, data.data(), &got);
        if (rc == ERROR_MORE_DATA)
            continue;
        // The type is tested again because the value may have been replaced since the size was
        // asked.
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        const auto* text = reinterpret_cast<const char*>(data.data());
        std::size_t length = 0;
        while (length < got && text[length] != '\0')
            ++length;
        return std::string(text, length);
    }
    return {};
}

bool TRegistry::ValueExists(const std::string& name) const
{
    return FCurrentKey && RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
