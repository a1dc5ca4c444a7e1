#pragma once
// What both platforms' DurableFile share: the read of a whole file through the
// platform's own read call, and the bounded wait for the writers' locks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/DurableFile.h"

namespace durable {

// A file larger than this is treated as unreadable rather than loaded.
inline constexpr std::uint64_t kMaxFileSize = std::uint64_t{64} << 20;

// Reads an open file to its end through `readSome(at, room, got)`, which reads
// at most `room` bytes to `at`, sets `got` (0 at the end of the file) and is
// false on an error. `sizeHint` is the size the file had when it was opened; it
// is a hint only, since the file may grow or shrink while it is read. Failed,
// with the text empty, on an error or past kMaxFileSize.
template <class ReadSome>
DurableFile::ReadResult ReadToEnd(std::uint64_t sizeHint, std::string& text, ReadSome readSome)
{
    using ReadResult = DurableFile::ReadResult;
    text.clear();
    if (sizeHint > kMaxFileSize)
        return ReadResult::Failed;
    ReadResult result = ReadResult::Read;
    std::size_t used = 0;
    text.resize(static_cast<std::size_t>(sizeHint) + 1);
    for (;;) {
        if (used == text.size()) {
            if (text.size() > kMaxFileSize) {
                result = ReadResult::Failed;
                break;
            }
            text.resize(text.size() * 2);
        }
        std::size_t got = 0;
        if (!readSome(text.data() + used, text.size() - used, got)) {
            result = ReadResult::Failed;
            break;
        }
        if (got == 0)
            break;
        used += got;
    }
    text.resize(result == ReadResult::Read ? used : 0);
    return result;
}

using Clock = std::chrono::steady_clock;

// When a writer that starts now stops waiting for the writers' locks: after the
// bounded wait (200 ms), or at once in the moments after a wait ran out. A
// write runs on the GUI thread and must not wait without end for a lock that
// whoever else may take can keep; and a close writes several settings one after
// another, each of which waiting its full time would stop the window for all of
// them together.
Clock::time_point LockDeadline();

// Tells how the wait for the locks ended: one that ran out starts the moments
// (two seconds) of trying once; a lock taken ends them at once.
void NoteLockWait(bool ranOut);

} // namespace durable
