#pragma once
// The class library's ini file class over the private-profile calls. The object
// only records a file name: every read and every write goes to the file at once,
// and nothing is cached between calls.
#include <string>
#include <utility>
#include <vector>

class TIniFile {
public:
    // Records the path; the file is neither opened nor created.
    explicit TIniFile(const std::string& fileName) : m_FileName(fileName) {}

    const std::string& FileName() const { return m_FileName; }

    // Reads never raise: a missing file, section or key gives the default.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // Decimal with an optional sign, or hexadecimal when the text is longer than
    // two characters and starts with "0x" or "0X"; any other text gives the default.
    int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
    // An integer whose default is 1 or 0; any non-zero value is true.
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;

    // Writes raise Exception("Unable to write to <FileName>") when the file cannot
    // be written; the file then stays as it was.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    // Signed decimal text.
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    // "1" or "0".
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    // Several values of one section, in order, in one replacement of the file:
    // all of them are written or, with the same exception, none. With no
    // values it only raises when the file cannot be written now.
    void WriteValues(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);

private:
    std::string m_FileName;
};
