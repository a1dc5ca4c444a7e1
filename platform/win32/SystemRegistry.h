#pragma once
// A registry root of a Windows system, through the system's wide calls. Paths and
// value names go to the system as UTF-16; string values (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) come back as UTF-8, the text of the program's "A" calls, always
// ending in a NUL even where the stored value lacks one; any other value is
// passed on byte for byte. The calls are handed in, so that the conversion is
// tested on crafted answers on every platform.
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Registry.h"

class SystemRegistrySource : public RegistrySource {
public:
    // RegOpenKeyExW of the sub-key, closed again: the system's error code.
    using Open = std::function<LONG(const std::u16string& path, REGSAM access)>;
    // RegQueryValueExW of the whole value with its type: the system's error code.
    using Read = std::function<LONG(const std::u16string& path, const std::u16string& name, DWORD& type,
                                    std::vector<BYTE>& data)>;

    SystemRegistrySource(Open open, Read read);

    bool OpenKey(const std::string& path, REGSAM access) override;
    LONG QueryValue(const std::string& path, const std::string& valueName, DWORD* type, BYTE* data,
                    DWORD* cbData) override;

private:
    Open FOpen;
    Read FRead;
};

// The value as the program reads it, from the value as the wide call gave it.
std::vector<BYTE> NarrowRegistryValue(DWORD type, const std::vector<BYTE>& wide);
