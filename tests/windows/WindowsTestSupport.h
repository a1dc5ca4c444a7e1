#pragma once
// Helpers of the Windows tests: what a command of the system prints (its `ver`,
// its `reg`), the second opinion that the layer's answers are checked against.
#include "tests/IniFileSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace wintest {

// The scratch folder and whole-file helpers are the ini tests' own.
using initest::ReadFile;
using initest::WriteFile;

// The ini tests' scratch folder, its files named with the system's separator.
class TempFolder : public initest::TempDir {
public:
    std::string File(const std::string& name) const { return (std::filesystem::path(Path()) / name).string(); }
};

// What the command prints on its standard output, run by the system's shell.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = _popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe))
        out += chunk;
    _pclose(pipe);
    return out;
}

// ASCII letters compared without regard to case, as Windows compares paths.
inline bool SamePath(std::string a, std::string b)
{
    for (std::string* s : {&a, &b})
        for (char& c : *s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return a == b;
}

} // namespace wintest
