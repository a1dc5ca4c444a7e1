#pragma once
// Windows paths in UTF-16 cut at their last name: either separator counts, and a
// drive's colon ends its folder ("C:name" is a file in C:'s current folder).
#include <string>

namespace widepath {

inline bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A path cut into its folder, as a prefix that ends in a separator (or the drive's
// colon, or nothing for the current folder), and the file's name.
struct SplitPath {
    std::u16string Prefix;
    std::u16string Name;
};

inline SplitPath Split(const std::u16string& path)
{
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]) && path[cut - 1] != u':')
        --cut;
    return {path.substr(0, cut), path.substr(cut)};
}

// The folder of a prefix as GetFileAttributesW takes it.
inline std::u16string FolderOf(const std::u16string& prefix)
{
    if (prefix.empty())
        return u".";
    if (prefix.back() == u':')
        return prefix + u".";
    // A root ("\", "C:\") keeps its separator; any other folder loses it.
    if (prefix.size() == 1 || (prefix.size() == 3 && prefix[1] == u':'))
        return prefix;
    return prefix.substr(0, prefix.size() - 1);
}

} // namespace widepath
