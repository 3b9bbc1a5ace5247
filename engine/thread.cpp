// Whose the library is.
#include "thread.h"

#include "context.h"
#include "refusals.h"

namespace vx {

// Keeps the library with one thread at a time: a start claims it by swapping 0 for its own thread
// value, and it goes back to 0 once neither engine runs.
std::atomic<std::uintptr_t> ownerThread{0};

namespace {

// The start that gave the library to its thread, for the message.
std::atomic<const char*> claimedBy{nullptr};

}  // namespace

bool onOwnerThreadAfterAll(const char* function) {
    const std::uintptr_t owner = ownerThread.load(std::memory_order_acquire);
    if (owner == 0 || owner == currentThread()) return true;
    otherThread(function, claimedBy.load(std::memory_order_relaxed));
    return false;
}

bool claimThread(const char* function) {
    std::uintptr_t none = 0;
    const std::uintptr_t self = currentThread();
    if (ownerThread.load(std::memory_order_relaxed) == self) return true;
    // Of threads starting at once, one wins the swap. The name is stored after it, so a thread
    // refused in between may read null or an earlier start's name.
    if (ownerThread.compare_exchange_strong(none, self, std::memory_order_acq_rel)) {
        claimedBy.store(function, std::memory_order_relaxed);
        return true;
    }
    otherThread(function, claimedBy.load(std::memory_order_relaxed));
    return false;
}

void releaseThreadIfIdle() {
    if (!context.Device && !context.SoundEngine) ownerThread.store(0, std::memory_order_release);
}

}  // namespace vx
