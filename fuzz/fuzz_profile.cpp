// Fuzzes the profile calls over real files, as the settings unit makes them:
// reads of every kind on arbitrary bytes, cut to small buffers, the ini file
// class's number reads, then one write, checking what must hold whatever the
// bytes were (fuzz_ini checks the text engine alone).
//
// Input: byte 0 picks the write (set a value, delete a key, delete a section),
// bytes 1 and 2 give the lengths of the section and key names that follow, and
// the rest is the file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vcl/IniFiles.h"
#include "platform/win32/Profile.h"

namespace {

// A scratch folder in memory where there is one, so that flushes cost nothing.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        struct stat st;
        std::string pattern = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
        pattern += "/fuzz_profile-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        return pattern + "/fuzz.ini";
    }();
    return path;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Get(const char* section, const char* key, DWORD size = 4096)
{
    std::vector<char> buffer(size);
    DWORD n = GetPrivateProfileStringA(section, key, "(none)", buffer.data(), size, ScratchFile().c_str());
    if (n >= size)
        abort(); // the result must leave room for the terminating NUL
    return std::string(buffer.data(), n);
}

bool IsOptions(std::string name)
{
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.erase(0, 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    return strcasecmp(name.c_str(), "options") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int operation = data[0] % 3;
    std::size_t sectionLength = data[1] % 16, keyLength = data[2] % 16;
    if (size < 3 + sectionLength + keyLength)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string section(bytes + 3, sectionLength);
    std::string key(bytes + 3 + sectionLength, keyLength);
    std::string text(bytes + 3 + sectionLength + keyLength, size - 3 - sectionLength - keyLength);
    const std::string& file = ScratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // Reads: values, cut values, lists of names in small and large buffers.
    Get(section.c_str(), key.c_str());
    Get(section.c_str(), key.c_str(), 2);
    Get(section.c_str(), nullptr);
    Get(section.c_str(), nullptr, 3);
    Get(nullptr, nullptr);
    Get(nullptr, nullptr, 5);
    const std::string otherBefore = Get("Options", "Slide Size");
    TIniFile ini(file);
    ini.ReadInteger(section, key, 3);
    ini.ReadBool(section, key, true);

    // One write.
    BOOL ok = FALSE;
    if (operation == 0)
        ok = WritePrivateProfileStringA(section.c_str(), key.c_str(), "v42", file.c_str());
    else if (operation == 1)
        ok = WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str());
    else
        ok = WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str());

    std::string after = ReadAll(file);
    if (!ok && after != text)
        abort(); // a refused write must leave the file as it was
    if (ok && operation == 0) {
        if (Get(section.c_str(), key.c_str()) != "v42")
            abort(); // the value written is the value read
        if (!IsOptions(section) && Get("Options", "Slide Size") != otherBefore)
            abort(); // a write to one section leaves the others' values alone
    }
    if (ok) {
        // The write changed one stretch of the file: a set removes no line break
        // (it replaces a value or adds lines), a delete only removes bytes.
        std::size_t limit = std::min(after.size(), text.size());
        std::size_t prefix = 0, suffix = 0;
        while (prefix < limit && after[prefix] == text[prefix])
            ++prefix;
        while (suffix < limit - prefix && after[after.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        std::string removed = text.substr(prefix, text.size() - suffix - prefix);
        if (operation == 0 && removed.find('\n') != std::string::npos)
            abort();
        if (operation != 0 && prefix + suffix != after.size())
            abort();
    }
    return 0;
}
