#pragma once
// Helpers of the ini tests that both platforms run: a scratch folder that is
// removed afterwards, whole-file reads and writes, and a folder's names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <stdlib.h>
#include <sys/stat.h>
#endif

namespace initest {

// A fresh folder under the system's temporary folder; on Linux readable by
// everyone, so an unprivileged child can use it too.
class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        // Tests run side by side in several processes, and the clock alone can
        // give two of them one name: the process number and a try count make it
        // unique, and the atomic create tells whose it is.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string stem = "quillmere-ini-" + std::to_string(_getpid()) + "-" + std::to_string(stamp);
        for (int attempt = 0; m_Path.empty(); ++attempt) {
            if (attempt == 1000)
                throw std::runtime_error("no fresh scratch folder under the temporary folder");
            const std::filesystem::path path =
                std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(attempt));
            std::error_code ec;
            if (std::filesystem::create_directory(path, ec))
                m_Path = path.string();
            else if (ec)
                throw std::runtime_error("cannot make a scratch folder: " + ec.message());
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-ini-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_Path = pattern;
        chmod(m_Path.c_str(), 0755);
#endif
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
#ifdef _WIN32
        // A read-only file cannot be deleted on Windows.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Path, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
#endif
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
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

inline bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
           !ec;
}

// Takes every write permission bit off a file: on Windows its read-only
// attribute. MakeWritable gives the owner's back.
inline bool MakeReadOnly(const std::string& path)
{
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove, ec);
    return !ec;
}

inline bool MakeWritable(const std::string& path)
{
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    return !ec;
}

// A text whose LF line ends are those of a new settings file on this platform:
// CR LF on Windows, as the system writes them, LF on Linux.
inline std::string NewFile(const std::string& text)
{
#ifdef _WIN32
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
#else
    return text;
#endif
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace initest
