// Feeds arbitrary bytes to the two readers of a version block's way in: the ELF
// section lookup (the bytes as a whole file image) and the version block reader
// (the bytes as a section's contents, then queried as the about page and the
// class library do). Every read must stay inside the bytes; a block the reader
// accepts must answer its queries with values inside the information it built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32/Version.h"

namespace {

void QueryAll(const std::vector<BYTE>& info)
{
    static const char* const kQueries[] = {
        "\\", "\\VarFileInfo\\Translation", "StringFileInfo\\040904E4\\ProductName",
        "\\StringFileInfo\\040904e4\\legaltrademarks", "\\StringFileInfo", "\\\\StringFileInfo\\\\040904E4\\\\",
        "\\VarFileInfo\\Translation\\x", "StringFileInfo\\040904E4\\Comments",
    };
    const BYTE* begin = info.data();
    const BYTE* end = info.data() + info.size();
    for (const char* query : kQueries) {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(info.data(), query, &value, &length))
            continue;
        const auto* p = static_cast<const BYTE*>(value);
        if (p < begin || p > end || length > static_cast<std::size_t>(end - p))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // An exact-size copy, so any read past the end is caught.
    const std::vector<BYTE> bytes(data + 1, data + size);

    if (data[0] & 1) {
        auto read = [&](std::uint64_t offset, void* out, std::size_t n) {
            if (offset > bytes.size() || n > bytes.size() - offset)
                return false;
            std::memcpy(out, bytes.data() + offset, n);
            return true;
        };
        const auto section = FindElfSection(read, bytes.size(), VERSION_SECTION_NAME);
        if (section && section->size() > bytes.size())
            std::abort();
        if (section)
            QueryAll(MakeVersionInfo(section->data(), section->size()));
        return 0;
    }

    const std::size_t length = VersionBlockLength(bytes.data(), bytes.size());
    if (length > bytes.size())
        std::abort();
    const std::vector<BYTE> info = MakeVersionInfo(bytes.data(), bytes.size());
    if ((length == 0) != info.empty())
        std::abort();
    if (!info.empty()) {
        // Exactly the size it claims, so a read past the information is caught too.
        QueryAll(info);
    }
    return 0;
}
