#include "platform/win32/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/DurableFileShared.h"

// Index:
// [SECTION] Reading a whole file
// [SECTION] Symbolic links
// [SECTION] The locks
// [SECTION] Atomic replacement
// [SECTION] The interface

namespace {

using ReadResult = DurableFile::ReadResult;
using durable::Clock;

// ---------------------------------------------------------------------------------
// [SECTION] Reading a whole file
// ---------------------------------------------------------------------------------

// Reads the whole regular file open at fd.
ReadResult ReadOpenFile(int fd, std::string& text, struct stat& st)
{
    text.clear();
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return ReadResult::Failed;
    return durable::ReadToEnd(static_cast<std::uint64_t>(st.st_size), text,
                              [fd](char* at, std::size_t room, std::size_t& got) {
                                  for (;;) {
                                      const ssize_t n = read(fd, at, room);
                                      if (n >= 0) {
                                          got = static_cast<std::size_t>(n);
                                          return true;
                                      }
                                      if (errno != EINTR)
                                          return false;
                                  }
                              });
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

// ---------------------------------------------------------------------------------
// [SECTION] Symbolic links
// ---------------------------------------------------------------------------------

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

// Whether a write may go through a symbolic link: only one of the user this
// program runs as, or of root, as the kernel's protected_symlinks rule lets a
// link in a shared folder be followed. The kernel also follows a link of the
// folder's owner; a writer here does not, since a folder of another user's is
// exactly where that user could plant a link to a file only this writer may
// change.
bool MayFollow(const struct stat& link) { return link.st_uid == geteuid() || link.st_uid == 0; }

// Follows symbolic links at the path to the file they end at, which may not exist
// yet (a dangling link names the file a write creates). False for a loop, or a
// link on the way that MayFollow refuses.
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
        if (!MayFollow(st))
            return false;
        std::string target(PATH_MAX, '\0');
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return false;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : DirName(path) + "/" + target;
    }
    return false;
}

// ---------------------------------------------------------------------------------
// [SECTION] The locks
// ---------------------------------------------------------------------------------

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
// file's own, by every writer of an existing file, which opens it for reading
// anyway. So a writer in a folder it may write but not read needs no more rights
// for its locks than for its write. A writer that got the file's lock after a wait
// checks that the file at the path is still the one it locked (the holder may have
// replaced it) and otherwise locks the new one. Whatever is not locked by the
// deadline is done without the lock: the replacement is still atomic, so the file
// is never lost, but a writer at the same moment may lose its change.
class WriteLock {
public:
    // Opens the folder; the locks are taken by Take.
    explicit WriteLock(const std::string& folder)
    {
        m_FolderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_FolderReadable = m_FolderFd >= 0;
        if (m_FolderFd < 0 && errno == EACCES)
            m_FolderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }

    // Takes the locks on the folder and on file `name` in it, as far as the
    // deadline lets, and opens the file.
    void Take(const std::string& name)
    {
        if (m_FolderFd < 0 || m_Taken)
            return;
        m_Taken = true;
        const Clock::time_point deadline = durable::LockDeadline();
        bool ranOut = m_FolderReadable && !LockUntil(m_FolderFd, deadline);
        TakeFileLock(name, deadline, ranOut);
        durable::NoteLockWait(ranOut);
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
    // Whether Take ran.
    bool Taken() const { return m_Taken; }
    // After Take: the file, open for reading; -1 when it could not be opened, with
    // FileErrno saying why (ENOENT: there is none yet).
    int FileFd() const { return m_FileFd; }
    int FileErrno() const { return m_FileErrno; }
    // Whether the folder can be listed.
    bool FolderReadable() const { return m_FolderReadable; }

private:
    // The file open for reading and, by the deadline, locked; ranOut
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
    bool m_Taken = false;
};

// ---------------------------------------------------------------------------------
// [SECTION] Atomic replacement
// ---------------------------------------------------------------------------------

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

// The temporary file of a write: the file's name between a dot and the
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

// A file a write must not replace: no write permission bit at all, or none for
// this writer.
bool RefusesWrites(int dirFd, const std::string& name, const struct stat& st)
{
    return (st.st_mode & 0222) == 0 || faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) != 0;
}


} // namespace

// ---------------------------------------------------------------------------------
// [SECTION] The interface
// ---------------------------------------------------------------------------------

struct DurableFile::State {
    State(const std::string& folder, std::string fileName) : Name(std::move(fileName)), Lock(folder) {}

    std::string Name; // the file's name in its folder
    WriteLock Lock;
    bool Exists = false; // whether Read found the file
    struct stat Found {}; // the file Read found
};

DurableFile::ReadResult DurableFile::ReadWhole(const char* path, std::string& text)
{
    struct stat st {};
    return ReadWholeFile(AT_FDCWD, path, 0, text, st);
}

DurableFile::DurableFile(const char* path)
{
    std::string target;
    if (!ResolveLinks(path, target))
        return;
    std::string name = BaseName(target);
    if (name.empty() || name == "." || name == "..")
        return;
    m_State = std::make_unique<State>(DirName(target), std::move(name));
    if (m_State->Lock.FolderFd() < 0)
        m_State.reset();
}

DurableFile::~DurableFile() = default;

bool DurableFile::IsOpen() const { return m_State != nullptr; }

DurableFile::ReadResult DurableFile::Read(std::string& text)
{
    text.clear();
    if (!m_State)
        return ReadResult::Failed;
    ReadResult read = ReadResult::Missing;
    if (!m_State->Lock.Taken())
        read = ReadWholeFile(m_State->Lock.FolderFd(), m_State->Name.c_str(), O_NOFOLLOW, text, m_State->Found);
    else if (m_State->Lock.FileFd() >= 0)
        read = ReadOpenFile(m_State->Lock.FileFd(), text, m_State->Found);
    else if (m_State->Lock.FileErrno() != ENOENT)
        read = ReadResult::Failed;
    m_State->Exists = read == ReadResult::Read;
    return read;
}

void DurableFile::Lock()
{
    if (m_State)
        m_State->Lock.Take(m_State->Name);
}

bool DurableFile::IsReadOnly() const
{
    return m_State && m_State->Exists && RefusesWrites(m_State->Lock.FolderFd(), m_State->Name, m_State->Found);
}

bool DurableFile::Replace(std::string_view text)
{
    if (!m_State)
        return false;
    return ReplaceFile(m_State->Lock, m_State->Name, text, m_State->Exists ? &m_State->Found : nullptr);
}
