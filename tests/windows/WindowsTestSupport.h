#pragma once
// Helpers of the Windows tests: a scratch folder that is removed afterwards, whole
// files, and what a command of the system prints (its `ver`, its `reg`), the
// second opinion that the layer's answers are checked against.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace wintest {

class TempFolder {
public:
    TempFolder()
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Path = std::filesystem::temp_directory_path() / ("quillmere-test-" + std::to_string(stamp));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return m_Path.string(); }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
