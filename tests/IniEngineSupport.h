#pragma once
// What the profile call tests share: one-line reads and writes, bytes shown with
// their line breaks, and a scratch folder with a file named test.ini.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Profile.h"
#include "tests/IniFileSupport.h"

namespace initest {

inline std::string Get(const std::string& file, const char* section, const char* key, const char* fallback = "(default)")
{
    std::vector<char> buffer(1 << 21);
    DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), static_cast<DWORD>(buffer.size()),
                                       file.c_str());
    return std::string(buffer.data(), n);
}

inline bool Put(const std::string& file, const char* section, const char* key, const char* value)
{
    return WritePrivateProfileStringA(section, key, value, file.c_str()) != FALSE;
}

// Shown in failure messages with the line breaks and odd bytes visible.
inline std::string Visible(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 32 || c >= 127)
            out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace initest

class IniEngine : public ::testing::Test {
protected:
    initest::TempDir m_Dir;
    std::string m_File = m_Dir.File("test.ini");
};

using initest::Get;
using initest::Put;
using initest::Visible;
