#include "platform/win32/Profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <chrono>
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
// [SECTION] Files: reading, symbolic links, the locks, atomic replacement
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
// [SECTION] Files: reading, symbolic links, the locks, atomic replacement
// ---------------------------------------------------------------------------------

enum class ReadResult { Read, Missing, Failed };

// Reads the whole regular file open at fd.
ReadResult ReadOpenFile(int fd, std::string& text, struct stat& st)
{
    text.clear();
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxFileSize)
        return ReadResult::Failed;
    // The size is a hint only: the file may grow or shrink while it is read.
    ReadResult result = ReadResult::Read;
    std::size_t used = 0;
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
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
    return result;
}

// Opens a file for reading without blocking (a FIFO or a device at the path is
// refused, not waited on).
int OpenForReading(int dirFd, const char* name, int extraFlags)
{
    return openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags);
}

ReadResult ReadWholeFile(int dirFd, const char* name, int extraFlags, std::string& text, struct stat& st)
{
    text.clear();
    int fd = OpenForReading(dirFd, name, extraFlags);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadOpenFile(fd, text, st);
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

// How long a writer waits for its locks before it writes without them. Whoever can
// read the folder or the file can take the same locks and keep them; a write runs
// on the GUI thread and must not wait for them without end.
constexpr std::chrono::milliseconds kLockWait{200};

using Clock = std::chrono::steady_clock;

// After a wait ran out, the writes of the next moments try the locks once and
// wait no more: a close writes several settings one after another, and each
// waiting its full time would stop the window for all of them together. A lock
// taken ends this at once.
constexpr std::chrono::milliseconds kHeldMemory{2000};
std::atomic<Clock::rep> g_LockHeldUntil{0};

Clock::time_point LockDeadline()
{
    const Clock::time_point now = Clock::now();
    return now.time_since_epoch().count() < g_LockHeldUntil.load() ? now : now + kLockWait;
}

void NoteLockWait(bool ranOut)
{
    g_LockHeldUntil.store(ranOut ? (Clock::now() + kHeldMemory).time_since_epoch().count() : 0);
}

void WakeUp(int) {}

// Takes an exclusive flock on fd, waiting until deadline at most. The wait is the
// kernel's own, which hands the lock over as its holder lets go; polling would
// mostly miss the moment between two writes of a busy writer. A timer aimed at
// this thread interrupts the wait at the deadline, and again every few
// milliseconds after, in case a signal lands just before the call it should end.
bool LockUntil(int fd, Clock::time_point deadline)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK)
        return false;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return false;

    const int signo = SIGRTMIN;
    struct sigaction wake {}, oldAction {};
    wake.sa_handler = WakeUp;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0; // no SA_RESTART: the signal must end the wait
    if (sigaction(signo, &wake, &oldAction) != 0)
        return false;
    sigset_t unblock, oldMask;
    sigemptyset(&unblock);
    sigaddset(&unblock, signo);
    pthread_sigmask(SIG_UNBLOCK, &unblock, &oldMask);

    bool locked = false;
    struct sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signo;
    event._sigev_un._tid = gettid();
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        struct itimerspec when {};
        when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        when.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        when.it_interval.tv_nsec = 5000000;
        if (timer_settime(timer, 0, &when, nullptr) == 0) {
            for (;;) {
                if (flock(fd, LOCK_EX) == 0) {
                    locked = true;
                    break;
                }
                if (errno != EINTR || Clock::now() >= deadline)
                    break;
            }
        }
        timer_delete(timer); // a signal already sent reaches WakeUp as this returns
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(signo, &oldAction, nullptr);
    return locked;
}

// The folder a writer works in and the locks it holds around its read-modify-
// write. Readers need no lock, because a file is only ever replaced whole by a
// rename.
//
// Two advisory locks, each taken by whoever can: the folder's, which covers a
// file that does not exist yet, by writers who can read the folder (a folder opens
// only for reading, and a descriptor opened with O_PATH takes no lock); and the
// settings file's, by every writer of an existing file, which opens it for reading
// anyway. So a writer in a folder it may write but not read needs no more rights
// for its locks than for its write. A writer that got the file's lock after a wait
// checks that the file at the path is still the one it locked (the holder may have
// replaced it) and otherwise locks the new one. Whatever is not locked by the
// deadline is done without the lock: the replacement is still atomic, so the file
// is never lost, but a writer at the same moment may lose its change.
class WriteLock {
public:
    WriteLock(const std::string& folder, const std::string& name)
    {
        m_FolderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_FolderReadable = m_FolderFd >= 0;
        if (m_FolderFd < 0 && errno == EACCES)
            m_FolderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_FolderFd < 0)
            return;
        const Clock::time_point deadline = LockDeadline();
        bool ranOut = m_FolderReadable && !LockUntil(m_FolderFd, deadline);
        TakeFileLock(name, deadline, ranOut);
        NoteLockWait(ranOut);
    }
    ~WriteLock()
    {
        if (m_FileFd >= 0)
            close(m_FileFd); // also releases the locks
        if (m_FolderFd >= 0)
            close(m_FolderFd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    int FolderFd() const { return m_FolderFd; }
    // The settings file, open for reading; -1 when it could not be opened, with
    // FileErrno saying why (ENOENT: there is none yet).
    int FileFd() const { return m_FileFd; }
    int FileErrno() const { return m_FileErrno; }
    // Whether the folder can be listed.
    bool FolderReadable() const { return m_FolderReadable; }

private:
    // The settings file open for reading and, by the deadline, locked; ranOut
    // tells that its lock was not had in time.
    void TakeFileLock(const std::string& name, Clock::time_point deadline, bool& ranOut)
    {
        for (;;) {
            m_FileFd = OpenForReading(m_FolderFd, name.c_str(), O_NOFOLLOW);
            if (m_FileFd < 0) {
                m_FileErrno = errno;
                return;
            }
            struct stat st;
            if (fstat(m_FileFd, &st) != 0 || !S_ISREG(st.st_mode))
                return; // the read refuses it
            if (!LockUntil(m_FileFd, deadline)) {
                ranOut = true;
                return;
            }
            struct stat now;
            if (fstatat(m_FolderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
                now.st_ino == st.st_ino)
                return;
            close(m_FileFd); // replaced while this writer waited
            if (Clock::now() >= deadline) {
                // Still replaced over and over: read the newest unlocked.
                ranOut = true;
                m_FileFd = OpenForReading(m_FolderFd, name.c_str(), O_NOFOLLOW);
                m_FileErrno = m_FileFd < 0 ? errno : 0;
                return;
            }
        }
    }

    int m_FolderFd = -1;
    int m_FileFd = -1;
    int m_FileErrno = 0;
    bool m_FolderReadable = false;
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

// The temporary file of a write: the settings file's name between a dot and the
// writer's process id, so that one left by a killed writer is known as such.
std::string TempName(const std::string& name, pid_t pid)
{
    return std::string(1, '.').append(name).append(".").append(std::to_string(pid)).append(".tmp");
}

// The process id in a name made by TempName for `name`; 0 for any other name.
pid_t TempNameOwner(std::string_view entry, const std::string& name)
{
    if (entry.size() < name.size() + 6 || entry.front() != '.' || entry.substr(1, name.size()) != name)
        return 0;
    entry.remove_prefix(1 + name.size());
    if (entry.front() != '.' || entry.substr(entry.size() - 4) != ".tmp")
        return 0;
    std::string_view digits = entry.substr(1, entry.size() - 5);
    if (digits.empty() || digits.size() > 9 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    pid_t pid = 0;
    for (char c : digits)
        pid = pid * 10 + (c - '0');
    return pid;
}

// Removes the temporary files of writers that died before their rename: names
// made by TempName for this file whose process is gone. This process is not in a
// write while it clears, so a file with its own id is a dead one's too. Nothing
// else in the folder is touched, and a folder that cannot be listed is left as
// it is.
void RemoveStaleTempFiles(const WriteLock& folder, const std::string& name)
{
    if (!folder.FolderReadable())
        return;
    int fd = openat(folder.FolderFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        pid_t pid = TempNameOwner(entry->d_name, name);
        if (pid > 0 && (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)))
            stale.emplace_back(entry->d_name);
    }
    for (const std::string& s : stale)
        unlinkat(folder.FolderFd(), s.c_str(), 0);
    closedir(dir);
}

// Replaces file `name` of the folder with `text`: a temporary file beside it,
// flushed to disk, renamed over it, and the folder flushed so that the rename
// lasts. `old` is the file being replaced, whose owner and permission bits the
// new one keeps; null for a new file, which gets the usual 0666 less the umask.
bool ReplaceFile(const WriteLock& folder, const std::string& name, std::string_view text, const struct stat* old)
{
    RemoveStaleTempFiles(folder, name);
    const std::string temp = TempName(name, getpid());
    unlinkat(folder.FolderFd(), temp.c_str(), 0); // in an unlistable folder, at least this process's own
    int fd = openat(folder.FolderFd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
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
    ok = ok && renameat(folder.FolderFd(), temp.c_str(), folder.FolderFd(), name.c_str()) == 0;
    if (!ok) {
        unlinkat(folder.FolderFd(), temp.c_str(), 0);
        return false;
    }
    // The new file is in place; a folder that cannot be flushed (some file
    // systems refuse, and a folder opened only to be searched cannot be) does not
    // make the write a failure.
    fsync(folder.FolderFd());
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
    WriteLock folder(DirName(target), name);
    if (folder.FolderFd() < 0)
        return false;

    std::string text;
    struct stat st {};
    ReadResult read = ReadResult::Missing;
    if (folder.FileFd() >= 0)
        read = ReadOpenFile(folder.FileFd(), text, st);
    else if (folder.FileErrno() != ENOENT)
        read = ReadResult::Failed;
    if (read == ReadResult::Failed)
        return false; // never replace a file whose lines could not be kept
    bool exists = read == ReadResult::Read;
    if (exists && IsReadOnly(folder.FolderFd(), name, st))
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
