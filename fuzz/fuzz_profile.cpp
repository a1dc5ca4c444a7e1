// Fuzzes the profile calls over real files, as the settings unit makes them:
// reads of every kind on arbitrary bytes, cut to small buffers, the ini file
// class's number reads, then one write, checking what must hold whatever the
// bytes were (fuzz_ini checks the text engine alone). The input is read as
// IniFuzzInput.h tells, its text being the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vcl/IniFiles.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Profile.h"

#include "IniFuzzInput.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IniFuzzInput in;
    if (!ReadIniFuzzInput(data, size, in))
        return 0;
    const std::string &section = in.Section, &key = in.Key, &text = in.Text;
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
    if (in.Edit == IniEdit::SetValue)
        ok = WritePrivateProfileStringA(section.c_str(), key.c_str(), "v42", file.c_str());
    else if (in.Edit == IniEdit::DeleteKey)
        ok = WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str());
    else
        ok = WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str());

    std::string after = ReadAll(file);
    if (!ok && after != text)
        abort(); // a refused write must leave the file as it was
    if (ok && in.Edit == IniEdit::SetValue) {
        if (Get(section.c_str(), key.c_str()) != "v42")
            abort(); // the value written is the value read
        if (!EqualsIgnoringCase(AsName(section), "Options") && Get("Options", "Slide Size") != otherBefore)
            abort(); // a write to one section leaves the others' values alone
    }
    if (ok && IniText::IsUtf16(text)) {
        if (after != text && !IniText::IsUtf16(after))
            abort(); // a UTF-16LE file stays one
        bool whole = true;
        if (!ChangedOneStretch(IniText::FromUtf16(text, whole), IniText::FromUtf16(after, whole), in.Edit))
            abort(); // the write changed more than one stretch of the file's text
    } else if (ok && !ChangedOneStretch(text, after, in.Edit)) {
        abort(); // the write changed more than one stretch of the file
    }
    return 0;
}
