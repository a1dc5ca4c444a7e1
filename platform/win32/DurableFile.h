#pragma once
// A file that is only ever replaced whole: a reader sees the old text or the
// new, never a mix, and a crash at any moment leaves one of the two. Readers
// take no lock. A writer's read-modify-write holds the writers' locks, waiting
// for them a bounded time, so concurrent writers of different parts of the
// text never lose each other's changes. Knows nothing of what the text says.
//
// On Linux (linux/DurableFile.cpp): advisory flocks on the file and its folder,
// a temporary file in the same folder, fsync, rename and an fsync of the folder.
// On Windows (windows/DurableFile.cpp): a LockFileEx byte of a lock file beside
// the file, deleted as its last handle closes, polled for the same bounded
// time; a temporary file beside the file, FlushFileBuffers and MoveFileExW with
// write-through. There "symbolic links" are reparse points (one that ends at
// nothing is refused, not written through), "permission bits" are the
// attributes (the read-only one refuses writes; hidden, system and archive are
// kept), and the owner and access rules of a replaced file are not kept: the
// new file takes those its folder gives.
#include <memory>
#include <string>
#include <string_view>

class DurableFile {
public:
    enum class ReadResult {
        Read,    // the text is the whole file
        Missing, // there is no file (yet); the text is empty
        Failed,  // the file cannot be read, is not a regular file or is larger than 64 MiB; the text is empty
    };

    // Reads the whole file at `path`, through symbolic links, without waiting:
    // a FIFO or a device at the path is refused, not waited on.
    static ReadResult ReadWhole(const char* path, std::string& text);

    // Starts one read-modify-write of the file at `path`: finds the file its
    // symbolic links end at (which may not exist yet: a dangling link names the
    // file a write creates) and opens its folder. On Linux a link is followed
    // only when it belongs to the user the program runs as or to root (the
    // kernel's protected_symlinks rule for shared folders, without its
    // exception for the folder's owner); any other link on the way leaves the
    // file not open, so that no write goes through a link someone else planted.
    explicit DurableFile(const char* path);
    ~DurableFile(); // releases the locks
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Whether there is a file to work on: false for a loop of links, a link
    // that may not be followed, a path naming no file name, or a folder that
    // cannot be opened.
    bool IsOpen() const;

    // Takes the writers' locks, for a write that will change the file. The
    // locks need no rights beyond the write's own. The wait for them is bounded
    // (200 ms; after a wait that ran out, the writes of the next two seconds
    // try once and wait no more), and the write goes on without a lock it did
    // not get: the replacement is still atomic, but a change another writer
    // makes at the same moment may be lost. A write that would change nothing
    // needs no lock: it reads, finds nothing to do and stops.
    void Lock();

    // The file's whole text, read as ReadWhole reads: as it is now, and after
    // Lock as it is under the locks.
    ReadResult Read(std::string& text);

    // Whether the file that Read found refuses writes: no write permission bit
    // at all (the counterpart of the read-only attribute, refused even to a
    // privileged writer), or none for this writer. False when there was none.
    bool IsReadOnly() const;

    // Replaces the file with `text`: a temporary file in the same folder
    // (named after the file and this process's id; those of writers that died
    // before their rename are removed first), flushed to disk and renamed over
    // the file, then the folder flushed so that the rename lasts. The new file
    // keeps the owner and permission bits of the file that Read found; a new
    // file gets 0666 less the umask. False, with the old file as it was, when
    // the write cannot be made (a folder that cannot be written, a full disk).
    bool Replace(std::string_view text);

private:
    struct State;
    std::unique_ptr<State> m_State;
};
