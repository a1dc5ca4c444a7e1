#pragma once
// The registry calls of advapi32, answered by one source per root key. A source
// serves the values of its root: from Linux facts on Linux, from the system's
// registry on Windows; tests install crafted sources.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003});
inline HKEY const HKEY_PERFORMANCE_DATA = reinterpret_cast<HKEY>(std::uintptr_t{0x80000004});
inline HKEY const HKEY_DYN_DATA = reinterpret_cast<HKEY>(std::uintptr_t{0x80000006});

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// What one root key answers. Paths are the sub-key paths as the caller gave them
// (backslash separated); a source decides how it matches them.
class RegistrySource {
public:
    virtual ~RegistrySource() = default;
    // Whether the key exists and may be opened with this access.
    virtual bool OpenKey(const std::string& path, REGSAM access) = 0;
    // RegQueryValueEx's contract: with data null only the size is reported; a
    // buffer too small gives ERROR_MORE_DATA with *cbData set to the size needed.
    virtual LONG QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                            DWORD* cbData) = 0;
};

// Hands a whole value of that type to a caller by the contract of QueryValue.
LONG DeliverRegistryValue(const std::vector<BYTE>& value, DWORD valueType, DWORD* type, BYTE* data, DWORD* cbData);

// Replaces the source of a root key; returns the previous one. A null source
// makes every key of that root fail to open.
std::unique_ptr<RegistrySource> SetRegistrySource(HKEY root, std::unique_ptr<RegistrySource> source);
RegistrySource* GetRegistrySource(HKEY root);

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, HKEY* result);
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* cbData);
LONG RegCloseKey(HKEY key);
