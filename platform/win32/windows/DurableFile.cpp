#include "platform/win32/DurableFile.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/DurableFileShared.h"
#include "platform/win32/windows/SystemBridge.h"
#include "platform/win32/windows/WidePath.h"

// Index:
// [SECTION] Reading a whole file
// [SECTION] Paths and links
// [SECTION] The lock
// [SECTION] Atomic replacement
// [SECTION] The interface

namespace {

using ReadResult = DurableFile::ReadResult;
using durable::Clock;

// ---------------------------------------------------------------------------------
// [SECTION] Reading a whole file
// ---------------------------------------------------------------------------------

// Reads the whole disk file open at `file`; a pipe, a console or a device is
// refused, as is a file larger than the limit.
ReadResult ReadOpenFile(void* file, std::string& text, Bridge::FileFacts& facts)
{
    text.clear();
    if (!Bridge::DescribeFile(file, facts) || !facts.Disk || (facts.Attributes & Bridge::AttributeDirectory))
        return ReadResult::Failed;
    return durable::ReadToEnd(facts.Size, text, [file](char* at, std::size_t room, std::size_t& got) {
        std::uint32_t n = 0;
        if (!Bridge::ReadSome(file, at, static_cast<std::uint32_t>(room), n))
            return false;
        got = n;
        return true;
    });
}

// Opens and reads the file at the path: Missing when there is none (nor its
// folder), Failed when it cannot be opened for reading (a folder, a file this
// reader may not read, a pipe with no free instance).
ReadResult ReadWholeFile(const std::u16string& path, std::string& text, Bridge::FileFacts& facts)
{
    text.clear();
    Bridge::FileError error{};
    void* file = Bridge::OpenForReading(path, error);
    if (!file)
        return error == Bridge::FileError::NotFound ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadOpenFile(file, text, facts);
    Bridge::CloseFile(file);
    return result;
}

// ---------------------------------------------------------------------------------
// [SECTION] Paths and links
// ---------------------------------------------------------------------------------

using widepath::FolderOf;
using widepath::IsSeparator;
using widepath::Split;
using widepath::SplitPath;

// The file that links (reparse points) at the path end at, which is the path
// itself when it is no link. False for a link that ends at nothing (a loop, or
// a file that is gone): replacing it would put a file where the link was.
bool ResolveLinks(const std::u16string& path, std::u16string& resolved)
{
    const std::uint32_t attributes = Bridge::FileAttributes(path);
    if (attributes == Bridge::NoAttributes || !(attributes & Bridge::AttributeReparsePoint)) {
        resolved = path;
        return true;
    }
    return Bridge::FinalPath(path, resolved);
}

// ---------------------------------------------------------------------------------
// [SECTION] The lock
// ---------------------------------------------------------------------------------

// The lock's two bytes: the gate, held only while its holder waits for the lock,
// and the lock itself.
constexpr std::uint64_t kGateByte = 0;
constexpr std::uint64_t kLockByte = 1;

// Polls for a byte's lock until the deadline, trying at least once.
bool LockByteUntil(void* file, std::uint64_t byte, Clock::time_point deadline)
{
    for (;;) {
        const Bridge::LockResult result = Bridge::TryLockByte(file, byte);
        if (result == Bridge::LockResult::Locked)
            return true;
        if (result == Bridge::LockResult::Failed || Clock::now() >= deadline)
            return false;
        Bridge::Sleep(1);
    }
}

// The writers' lock of one file, held around their read-modify-write. Readers
// need no lock, because a file is only ever replaced whole by a rename.
//
// It is a byte of a lock file beside the target (".name.lock"): a file that
// does not exist yet needs a lock as much as one that does, and a folder takes
// no byte-range lock. The lock file is opened to be deleted as its last handle
// closes, so it is there only while someone writes; one that a power loss left
// goes with the next write. A process that dies closes its handles, which frees
// its lock.
//
// The wait is polled, so a writer that lets go and at once locks again would
// almost always win over one that polls: the gate byte hands the lock over. A
// waiter takes the gate first and holds it while it waits for the lock, so the
// writer that just let go waits at the gate until the waiter has had its turn.
//
// Whatever is not locked by the deadline is done without the lock: the
// replacement is still atomic, so the file is never lost, but a writer at the
// same moment may lose its change.
class WriteLock {
public:
    explicit WriteLock(const std::u16string& lockPath)
    {
        const Clock::time_point deadline = durable::LockDeadline();
        // Between its last handle's close and its deletion the lock file cannot
        // be opened; the one made next can.
        Bridge::FileError error{};
        for (;;) {
            m_File = Bridge::OpenLockFile(lockPath, error);
            if (m_File || (error != Bridge::FileError::Busy && error != Bridge::FileError::AccessDenied) ||
                Clock::now() >= deadline)
                break;
            Bridge::Sleep(1);
        }
        bool locked = false;
        if (m_File) {
            const bool gate = LockByteUntil(m_File, kGateByte, deadline);
            locked = LockByteUntil(m_File, kLockByte, deadline);
            if (gate)
                Bridge::UnlockByte(m_File, kGateByte);
        }
        // A folder that cannot be written is no wait that ran out.
        const bool unwritable = error == Bridge::FileError::AccessDenied || error == Bridge::FileError::NotFound;
        durable::NoteLockWait(!locked && !unwritable);
    }
    ~WriteLock() { Bridge::CloseFile(m_File); } // also releases the lock
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    void* m_File = nullptr;
};

// ---------------------------------------------------------------------------------
// [SECTION] Atomic replacement
// ---------------------------------------------------------------------------------

// The temporary file of a write: the file's name between a dot and the writer's
// process id, so that one left by a killed writer is known as such.
std::u16string TempName(const std::u16string& name, std::uint32_t pid)
{
    return u"." + name + u"." + Utf8ToUtf16(std::to_string(pid)) + u".tmp";
}

// The process id in a name made by TempName for `name` (compared without regard
// to ASCII case, as the system compares names); 0 for any other name.
std::uint32_t TempNameOwner(std::u16string_view entry, const std::u16string& name)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    auto same = [&](std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (lower(a[i]) != lower(b[i]))
                return false;
        return true;
    };
    if (entry.size() < name.size() + 6 || entry.front() != u'.' || !same(entry.substr(1, name.size()), name))
        return 0;
    entry.remove_prefix(1 + name.size());
    if (entry.front() != u'.' || !same(entry.substr(entry.size() - 4), u".tmp"))
        return 0;
    std::u16string_view digits = entry.substr(1, entry.size() - 5);
    if (digits.empty() || digits.size() > 10 || digits.front() == u'0')
        return 0;
    std::uint64_t pid = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        pid = pid * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    return pid > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(pid);
}

// Removes the temporary files of writers that died before their rename: names
// made by TempName for this file whose process has ended. This process is not
// in a write while it clears, so a file with its own id is a dead one's too.
// Nothing else in the folder is touched.
void RemoveStaleTempFiles(const SplitPath& path)
{
    const std::uint32_t self = Bridge::CurrentProcessId();
    for (const std::u16string& entry : Bridge::FolderNames(path.Prefix + u"." + path.Name + u".*.tmp")) {
        const std::uint32_t pid = TempNameOwner(entry, path.Name);
        if (pid > 0 && (pid == self || Bridge::ProcessHasEnded(pid)))
            Bridge::RemoveFile(path.Prefix + entry);
    }
}

// How long a rename waits for a reader that opened the file without letting it
// be renamed over (the C runtime's fopen does) to close it.
constexpr std::chrono::milliseconds kRenameWait{200};

// The attributes of the old file that the new one keeps; the read-only one a
// write never meets, since such a file is not replaced.
constexpr std::uint32_t kKeptAttributes = Bridge::AttributeHidden | Bridge::AttributeSystem |
                                          Bridge::AttributeArchive | Bridge::AttributeNotContentIndexed;

// Replaces the file with `text`: a temporary file beside it, flushed to disk,
// moved over it with the move written through. `old` is the file being
// replaced, whose attributes the new one keeps; null for a new file.
bool ReplaceFile(const SplitPath& path, std::string_view text, const Bridge::FileFacts* old)
{
    RemoveStaleTempFiles(path);
    const std::u16string target = path.Prefix + path.Name;
    const std::u16string temp = path.Prefix + TempName(path.Name, Bridge::CurrentProcessId());
    Bridge::RemoveFile(temp);
    Bridge::FileError error{};
    void* file = Bridge::CreateNewFile(temp, old ? old->Attributes & kKeptAttributes : 0, error);
    if (!file)
        return false;
    bool ok = Bridge::WriteAll(file, text.data(), text.size()) && Bridge::FlushFile(file);
    Bridge::CloseFile(file);
    if (ok) {
        const Clock::time_point deadline = Clock::now() + kRenameWait;
        while (!(ok = Bridge::MoveReplacing(temp, target)) && Clock::now() < deadline)
            Bridge::Sleep(1);
    }
    if (!ok)
        Bridge::RemoveFile(temp);
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------------
// [SECTION] The interface
// ---------------------------------------------------------------------------------

struct DurableFile::State {
    explicit State(SplitPath where) : Path(std::move(where)) {}

    SplitPath Path;
    std::optional<WriteLock> Lock; // taken by DurableFile::Lock
    bool Exists = false;      // whether Read found the file
    Bridge::FileFacts Found{}; // the file Read found
};

DurableFile::ReadResult DurableFile::ReadWhole(const char* path, std::string& text)
{
    Bridge::FileFacts facts;
    return ReadWholeFile(Utf8ToUtf16(path), text, facts);
}

DurableFile::DurableFile(const char* path)
{
    std::u16string target;
    if (!ResolveLinks(Utf8ToUtf16(path), target))
        return;
    SplitPath split = Split(target);
    if (split.Name.empty() || split.Name == u"." || split.Name == u"..")
        return;
    const std::uint32_t folder = Bridge::FileAttributes(FolderOf(split.Prefix));
    if (folder == Bridge::NoAttributes || !(folder & Bridge::AttributeDirectory))
        return;
    m_State = std::make_unique<State>(std::move(split));
}

DurableFile::~DurableFile() = default;

bool DurableFile::IsOpen() const { return m_State != nullptr; }

DurableFile::ReadResult DurableFile::Read(std::string& text)
{
    text.clear();
    if (!m_State)
        return ReadResult::Failed;
    const ReadResult read = ReadWholeFile(m_State->Path.Prefix + m_State->Path.Name, text, m_State->Found);
    m_State->Exists = read == ReadResult::Read;
    return read;
}

void DurableFile::Lock()
{
    if (m_State && !m_State->Lock)
        m_State->Lock.emplace(m_State->Path.Prefix + u"." + m_State->Path.Name + u".lock");
}

bool DurableFile::IsReadOnly() const
{
    return m_State && m_State->Exists &&
           ((m_State->Found.Attributes & Bridge::AttributeReadOnly) ||
            !Bridge::MayWrite(m_State->Path.Prefix + m_State->Path.Name));
}

bool DurableFile::Replace(std::string_view text)
{
    if (!m_State)
        return false;
    return ReplaceFile(m_State->Path, text, m_State->Exists ? &m_State->Found : nullptr);
}
