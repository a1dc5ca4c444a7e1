/*
 * Reads and writes ini values as text through the private-profile calls, naming the file anew in
 * each call. The integer and boolean methods are layers over ReadString and WriteString, so buffer
 * growth and write errors are handled there. WriteValues goes its own way, handing a whole list to
 * one call.
 */
#include "platform/vcl/IniFiles.h"

#include <vector>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/Profile.h"

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const
{
    // A value that fills the buffer may have been cut: read again with a larger one.
    std::vector<char> buffer(2048);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD n = GetPrivateProfileStringA(section.c_str(), ident.c_str(), defaultValue.c_str(), buffer.data(), size,
                                           m_FileName.c_str());
        // A cut value returns size - 1 characters: 2047 from the first buffer means another try
        // with 8192. Growth stops at 2^27 bytes, after eight steps, and whatever was read then is
        // returned.
        if (n < size - 1 || buffer.size() >= (std::size_t{1} << 27))
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const
{
    int value = 0;
    return TryStrToInt(ReadString(section, ident, ""), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), m_FileName.c_str()))
        throw Exception("Unable to write to " + m_FileName);
}

void TIniFile::WriteValues(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::vector<ProfileValue> list;
    // The list holds bare pointers into the strings of `values`, so the loop must bind by
    // reference; copies would die before the write.
    for (const auto& [key, value] : values)
        list.push_back({key.c_str(), value.c_str()});
    if (!WritePrivateProfileValues(section.c_str(), list.data(), list.size(), m_FileName.c_str()))
        throw Exception("Unable to write to " + m_FileName);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}
