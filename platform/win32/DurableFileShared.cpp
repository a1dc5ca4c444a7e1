/*
 * Keeps one process-wide moment, in steady-clock ticks, before which LockDeadline grants no wait;
 * NoteLockWait sets or clears it.
 */
#include "platform/win32/DurableFileShared.h"

#include <atomic>

namespace durable {

namespace {

constexpr std::chrono::milliseconds kLockWait{200};
constexpr std::chrono::milliseconds kHeldMemory{2000};
std::atomic<Clock::rep> g_LockHeldUntil{0};

} // namespace

Clock::time_point LockDeadline()
{
    const Clock::time_point now = Clock::now();
    return now.time_since_epoch().count() < g_LockHeldUntil.load() ? now : now + kLockWait;
}

void NoteLockWait(bool ranOut)
{
    // Zero brings back the full wait for the next writer.
    g_LockHeldUntil.store(ranOut ? (Clock::now() + kHeldMemory).time_since_epoch().count() : 0);
}

} // namespace durable
