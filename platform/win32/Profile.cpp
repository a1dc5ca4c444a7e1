#include "platform/win32/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/CodePage.h"

// Index:
// [SECTION] The text: lines and what they hold
// [SECTION] Reading a value or a list of names
// [SECTION] Editing the text
// [SECTION] Files: reading, symbolic links, the folder lock, atomic replacement
// [SECTION] The two calls

namespace {

// A settings file larger than this is treated as unreadable rather than loaded.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ---------------------------------------------------------------------------------
// [SECTION] The text: lines and what they hold
// ---------------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimTrailingBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the text. Offsets index the whole text; a line's bytes are
// [Begin, Next), of which [Begin, End) is its text and [End, Next) its ending.
struct Line {
    std::size_t Begin = 0;
    std::size_t TextBegin = 0; // after the byte-order mark on the first line
    std::size_t End = 0;
    std::size_t Next = 0;
    LineKind Kind = LineKind::Other;
    bool Matchable = false;      // sections: false for a broken header, which no name matches
    std::string_view Name;       // sections and keys, trimmed
    std::size_t ValueBegin = 0;  // keys: first byte after '=' and the blanks after it
    std::string_view Value;      // keys: trimmed, one pair of matching quotes removed
};

// Walks the lines of a text. Lines end at LF; a CR right before it belongs to the
// ending. The last line may have no ending.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : m_Text(text) {}

    bool Next(Line& line)
    {
        if (m_Pos >= m_Text.size())
            return false;
        line = Line{};
        line.Begin = m_Pos;
        line.TextBegin = m_Pos;
        if (m_Pos == 0 && m_Text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.TextBegin = kByteOrderMark.size();
        std::size_t lf = m_Text.find('\n', line.TextBegin);
        if (lf == std::string_view::npos) {
            // A last line without LF: a CR at its very end still counts as its ending.
            line.End = line.Next = m_Text.size();
            if (line.End > line.TextBegin && m_Text[line.End - 1] == '\r')
                --line.End;
        } else {
            line.Next = lf + 1;
            line.End = (lf > line.TextBegin && m_Text[lf - 1] == '\r') ? lf - 1 : lf;
        }
        m_Pos = line.Next;
        Classify(line);
        return true;
    }

private:
    void Classify(Line& line) const
    {
        std::string_view s = m_Text.substr(line.TextBegin, line.End - line.TextBegin);
        bool hasNul = s.find('\0') != std::string_view::npos;
        std::size_t i = 0;
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        if (i == s.size()) {
            line.Kind = LineKind::Blank;
            return;
        }
        char first = s[i];
        if (first == '[') {
            // A header always ends the section before it, even when broken, so that
            // the keys under a damaged header never join another section.
            line.Kind = LineKind::Section;
            std::size_t close = s.find(']', i + 1);
            line.Matchable = close != std::string_view::npos && !hasNul;
            if (line.Matchable)
                line.Name = TrimBlanks(s.substr(i + 1, close - i - 1));
            return;
        }
        if (first == ';' || first == '#') {
            line.Kind = LineKind::Comment;
            return;
        }
        std::size_t eq = s.find('=', i);
        if (eq == std::string_view::npos || hasNul) {
            line.Kind = LineKind::Other;
            return;
        }
        line.Kind = LineKind::Key;
        line.Name = TrimBlanks(s.substr(i, eq - i));
        std::size_t v = eq + 1;
        while (v < s.size() && IsBlank(s[v]))
            ++v;
        line.ValueBegin = line.TextBegin + v;
        std::string_view value = TrimTrailingBlanks(s.substr(v));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        line.Value = value;
    }

    std::string_view m_Text;
    std::size_t m_Pos = 0;
};

// The line ending new lines take: that of the first line, LF when there is none.
std::string_view LineEndingOf(std::string_view text)
{
    std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r')
        return "\r\n";
    return "\n";
}

bool EndsInLf(std::string_view text, const Line& line) { return line.Next > line.End && text[line.Next - 1] == '\n'; }

// What completes a text whose last line has no LF: the LF alone after a CR, which
// the line already ends in.
std::string_view EndingToAdd(std::string_view text, std::string_view eol)
{
    return !text.empty() && text.back() == '\r' ? std::string_view("\n") : eol;
}

// ---------------------------------------------------------------------------------
// [SECTION] Reading a value or a list of names
// ---------------------------------------------------------------------------------

// The value of the first matching key in the first matching section.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key)
{
    LineScanner scanner(text);
    Line line;
    bool inSection = false;
    while (scanner.Next(line)) {
        if (line.Kind == LineKind::Section) {
            if (inSection)
                return std::nullopt;
            inSection = line.Matchable && SameName(line.Name, section);
        } else if (inSection && line.Kind == LineKind::Key && SameName(line.Name, key)) {
            return line.Value;
        }
    }
    return std::nullopt;
}

void AddUnique(std::vector<std::string_view>& names, std::string_view name)
{
    for (std::string_view n : names)
        if (SameName(n, name))
            return;
    names.push_back(name);
}

std::vector<std::string_view> SectionNames(std::string_view text)
{
    std::vector<std::string_view> names;
    LineScanner scanner(text);
    Line line;
    while (scanner.Next(line))
        if (line.Kind == LineKind::Section && line.Matchable)
            AddUnique(names, line.Name);
    return names;
}

std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section)
{
    std::vector<std::string_view> names;
    LineScanner scanner(text);
    Line line;
    bool inSection = false;
    while (scanner.Next(line)) {
        if (line.Kind == LineKind::Section) {
            if (inSection)
                break;
            inSection = line.Matchable && SameName(line.Name, section);
        } else if (inSection && line.Kind == LineKind::Key) {
            AddUnique(names, line.Name);
        }
    }
    return names;
}

DWORD CopyValue(std::string_view value, LPSTR out, DWORD size)
{
    std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

// Names each followed by a NUL, then one more NUL; cut to fit, ending in two NULs.
DWORD CopyList(const std::vector<std::string_view>& names, LPSTR out, DWORD size)
{
    std::string list;
    for (std::string_view n : names) {
        list.append(n);
        list.push_back('\0');
    }
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

// ---------------------------------------------------------------------------------
// [SECTION] Editing the text
// ---------------------------------------------------------------------------------

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that would come back differently, or break other lines, if
// written as they are.
bool ValidSectionName(std::string_view s) { return !HasLineBreak(s) && s.find(']') == std::string_view::npos; }

bool ValidKeyName(std::string_view s)
{
    if (HasLineBreak(s) || s.find('=') != std::string_view::npos)
        return false;
    return s.empty() || (s.front() != '[' && s.front() != ';' && s.front() != '#');
}

// The text after one write: `key` null deletes the section, `value` null deletes
// the key. Nothing when the write changes nothing.
std::optional<std::string> EditText(std::string_view text, std::string_view section, const std::string_view* key,
                                    const std::string_view* value)
{
    std::optional<Line> header;   // the first matching section's header
    std::size_t sectionEnd = text.size();
    std::optional<Line> match;    // the first matching key in it
    std::optional<Line> lastKey;  // its last key line
    bool lastLineBlank = false;
    bool hasContent = false;      // anything besides a byte-order mark

    LineScanner scanner(text);
    Line line;
    bool inSection = false;
    while (scanner.Next(line)) {
        hasContent = hasContent || line.Next > line.TextBegin;
        lastLineBlank = line.Kind == LineKind::Blank;
        if (line.Kind == LineKind::Section) {
            if (inSection) {
                sectionEnd = line.Begin;
                inSection = false; // the rest matters only for the shape of the last line
            } else if (!header && line.Matchable && SameName(line.Name, section)) {
                header = line;
                inSection = true;
            }
        } else if (inSection && line.Kind == LineKind::Key) {
            lastKey = line;
            if (!match && key && SameName(line.Name, *key))
                match = line;
        }
    }

    std::string out;
    if (!key) {
        if (!header)
            return std::nullopt;
        out.reserve(text.size());
        out.append(text.substr(0, header->TextBegin));
        out.append(text.substr(sectionEnd));
        return out;
    }
    if (!value) {
        if (!match)
            return std::nullopt;
        out.reserve(text.size());
        out.append(text.substr(0, match->Begin));
        out.append(text.substr(match->Next));
        return out;
    }

    std::string_view eol = LineEndingOf(text);
    out.reserve(text.size() + section.size() + key->size() + value->size() + 8);
    if (match) {
        out.append(text.substr(0, match->ValueBegin));
        out.append(*value);
        out.append(text.substr(match->End));
    } else if (header) {
        const Line& anchor = lastKey ? *lastKey : *header;
        out.append(text.substr(0, anchor.Next));
        if (!EndsInLf(text, anchor))
            out.append(EndingToAdd(text, eol)); // the anchor is the last line, without LF
        out.append(*key);
        out.push_back('=');
        out.append(*value);
        out.append(eol);
        out.append(text.substr(anchor.Next));
    } else {
        out.append(text);
        if (hasContent) {
            if (text.back() != '\n')
                out.append(EndingToAdd(text, eol)); // completes the last line, blank or not
            if (!lastLineBlank)
                out.append(eol);
        }
        out.push_back('[');
        out.append(section);
        out.push_back(']');
        out.append(eol);
        out.append(*key);
        out.push_back('=');
        out.append(*value);
        out.append(eol);
    }
    return out;
}

// ---------------------------------------------------------------------------------
// [SECTION] Files: reading, symbolic links, the folder lock, atomic replacement
// ---------------------------------------------------------------------------------

enum class ReadResult { Read, Missing, Failed };

// Reads a whole regular file. Opening never blocks (a FIFO or a device at the
// path is refused, not waited on).
ReadResult ReadWholeFile(int dirFd, const char* name, int extraFlags, std::string& text, struct stat& st)
{
    text.clear();
    int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadResult::Read;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxFileSize) {
        result = ReadResult::Failed;
    } else {
        // The size is a hint only: the file may grow or shrink while it is read.
        std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
        std::size_t used = 0;
        text.resize(capacity);
        for (;;) {
            if (used == text.size()) {
                if (text.size() > kMaxFileSize) {
                    result = ReadResult::Failed;
                    break;
                }
                text.resize(text.size() * 2);
            }
            ssize_t n = read(fd, text.data() + used, text.size() - used);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                result = ReadResult::Failed;
                break;
            }
            if (n == 0)
                break;
            used += static_cast<std::size_t>(n);
        }
        text.resize(result == ReadResult::Read ? used : 0);
    }
    close(fd);
    return result;
}

std::string DirName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links at the path to the file they end at, which may not exist
// yet (a dangling link names the file a write creates). False for a loop.
bool ResolveLinks(std::string path, std::string& resolved)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            resolved = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = path;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return false;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : DirName(path) + "/" + target;
    }
    return false;
}

// An exclusive advisory lock on a folder, held while the object lives. Every
// writer of a file in the folder takes it around its read-modify-write; readers
// do not need it, because a file is only ever replaced whole by a rename. The
// folder is locked rather than the file because the file is replaced (a lock on
// the old one would guard nothing) and may not exist yet, and rather than a lock
// file beside it so that nothing but the settings file is left in the folder.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
    {
        m_Fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_Fd < 0)
            return;
        int r;
        do
            r = flock(m_Fd, LOCK_EX);
        while (r != 0 && errno == EINTR);
        m_Held = r == 0;
    }
    ~FolderLock()
    {
        if (m_Fd >= 0)
            close(m_Fd); // also releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    int Fd() const { return m_Fd; }
    // False where the file system offers no locks; writers then still replace
    // the file atomically, but may lose each other's keys.
    bool Held() const { return m_Held; }

private:
    int m_Fd = -1;
    bool m_Held = false;
};

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaces file `name` of the folder with `text`: a temporary file beside it,
// flushed to disk, renamed over it, and the folder flushed so that the rename
// lasts. `old` is the file being replaced, whose owner and permission bits the
// new one keeps; null for a new file, which gets the usual 0666 less the umask.
bool ReplaceFile(const FolderLock& folder, const std::string& name, std::string_view text, const struct stat* old)
{
    static unsigned counter = 0;
    std::string temp(1, '.');
    temp.append(name).append(".tmp");
    if (folder.Held()) {
        // Under the lock no other writer uses the name: whatever is there was left
        // by a writer that died before its rename.
        unlinkat(folder.Fd(), temp.c_str(), 0);
    } else {
        temp.append(".").append(std::to_string(getpid())).append(".").append(std::to_string(++counter));
    }
    int fd = openat(folder.Fd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    old ? 0600 : 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    if (old) {
        if (old->st_uid != geteuid() || old->st_gid != getegid()) {
            // Only possible for a privileged writer or a group change; else the new
            // file simply belongs to the writer, as any rewritten file would.
            if (fchown(fd, old->st_uid, old->st_gid) != 0) {
            }
        }
        ok = fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, text) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && renameat(folder.Fd(), temp.c_str(), folder.Fd(), name.c_str()) == 0;
    if (!ok) {
        unlinkat(folder.Fd(), temp.c_str(), 0);
        return false;
    }
    // The new file is in place; a folder that cannot be flushed (some file
    // systems refuse) does not make the write a failure.
    fsync(folder.Fd());
    return true;
}

// A file the profile calls must not write: no write permission bit at all (the
// counterpart of the read-only attribute, refused even to a privileged writer),
// or none for this writer.
bool IsReadOnly(int dirFd, const std::string& name, const struct stat& st)
{
    return (st.st_mode & 0222) == 0 || faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) != 0;
}

// One read-modify-write of the file under its folder's lock: Edit gives the
// new text, or nothing when the text stays as it is.
template <class Edit>
bool WriteProfile(const char* fileName, Edit edit)
{
    std::string target;
    if (!ResolveLinks(fileName, target))
        return false;
    std::string name = BaseName(target);
    if (name.empty() || name == "." || name == "..")
        return false;
    FolderLock folder(DirName(target));
    if (folder.Fd() < 0)
        return false;

    std::string text;
    struct stat st {};
    ReadResult read = ReadWholeFile(folder.Fd(), name.c_str(), O_NOFOLLOW, text, st);
    if (read == ReadResult::Failed)
        return false; // never replace a file whose lines could not be kept
    bool exists = read == ReadResult::Read;
    if (exists && IsReadOnly(folder.Fd(), name, st))
        return false;

    std::optional<std::string> edited = edit(std::string_view(text));
    if (!edited)
        return true;
    return ReplaceFile(folder, name, *edited, exists ? &st : nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------
// [SECTION] The two calls
// ---------------------------------------------------------------------------------

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName)
{
    if (!returned || size == 0)
        return 0;
    std::string text;
    struct stat st {};
    if (fileName && *fileName)
        ReadWholeFile(AT_FDCWD, fileName, 0, text, st);
    if (!appName)
        return CopyList(SectionNames(text), returned, size);
    std::string_view section = TrimBlanks(appName);
    if (!keyName)
        return CopyList(KeyNames(text, section), returned, size);
    std::optional<std::string_view> value = FindValue(text, section, TrimBlanks(keyName));
    if (!value)
        value = TrimTrailingBlanks(defaultValue ? defaultValue : "");
    return CopyValue(*value, returned, size);
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName)
{
    if (!appName)
        return (!keyName && !value) ? TRUE : FALSE; // all null: flush a cache we do not have
    if (!fileName || !*fileName)
        return FALSE;
    std::string_view section = TrimBlanks(appName);
    if (!ValidSectionName(section))
        return FALSE;
    std::string_view key, text;
    if (keyName) {
        key = TrimBlanks(keyName);
        if (!ValidKeyName(key))
            return FALSE;
    }
    if (value) {
        text = value;
        if (HasLineBreak(text))
            return FALSE;
    }
    const std::string_view* keyArg = keyName ? &key : nullptr;
    const std::string_view* valueArg = keyName && value ? &text : nullptr;
    return WriteProfile(fileName, [&](std::string_view old) { return EditText(old, section, keyArg, valueArg); })
               ? TRUE
               : FALSE;
}

BOOL WritePrivateProfileValues(LPCSTR appName, const ProfileValue* values, std::size_t count, LPCSTR fileName)
{
    if (!appName || !fileName || !*fileName || (count > 0 && !values))
        return FALSE;
    std::string_view section = TrimBlanks(appName);
    if (!ValidSectionName(section))
        return FALSE;
    std::vector<std::string_view> keys, texts;
    for (std::size_t i = 0; i < count; ++i) {
        if (!values[i].Key || !values[i].Value)
            return FALSE;
        keys.push_back(TrimBlanks(values[i].Key));
        texts.emplace_back(values[i].Value);
        if (!ValidKeyName(keys.back()) || HasLineBreak(texts.back()))
            return FALSE;
    }
    return WriteProfile(fileName,
                        [&](std::string_view old) {
                            std::optional<std::string> text;
                            for (std::size_t i = 0; i < count; ++i)
                                if (auto next = EditText(text ? std::string_view(*text) : old, section, &keys[i],
                                                         &texts[i]))
                                    text = std::move(next);
                            return text;
                        })
               ? TRUE
               : FALSE;
}
