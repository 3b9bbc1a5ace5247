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

// The owner is named by its thread pointer, which the next thread made may
// be given once the owner has ended. So the owner's end is watched: when a
// thread that owns the library ends without stopping the engines, the
// library becomes the ended thread's (kEnded, which no thread pointer is)
// and no thread's calls are taken any more. The watch is made by the claim
// only, so the guard's comparison stays one load.
constexpr std::uintptr_t kEnded = 1;
std::atomic<std::uintptr_t> endedThread{0};

// Set on the ended thread itself, after its watch has gone: a thread that
// calls exit() goes on running the atexit handlers after its thread-local
// objects have ended, and is still the owner there. A new thread is given
// this as false, whatever block it is given.
thread_local bool ending = false;

struct OwnerWatch {
    bool armed = false;
    ~OwnerWatch() {
        if (!armed) return;
        std::uintptr_t self = currentThread();
        ending = true;
        endedThread.store(self, std::memory_order_relaxed);
        ownerThread.compare_exchange_strong(self, kEnded, std::memory_order_acq_rel);
    }
};
thread_local OwnerWatch watch;

// The owner ended, and this is still that thread (in its exit handlers).
bool endedHere() {
    return ownerThread.load(std::memory_order_acquire) == kEnded && ending &&
           endedThread.load(std::memory_order_relaxed) == currentThread();
}

}  // namespace

bool onOwnerThreadAfterAll(const char* function) {
    const std::uintptr_t owner = ownerThread.load(std::memory_order_acquire);
    if (owner == 0 || owner == currentThread()) return true;
    if (owner == kEnded) {
        if (endedHere()) return true;
        endedOwner(function, claimedBy.load(std::memory_order_relaxed));
        return false;
    }
    otherThread(function, claimedBy.load(std::memory_order_relaxed));
    return false;
}

bool claimThread(const char* function) {
    std::uintptr_t none = 0;
    const std::uintptr_t self = currentThread();
    if (ownerThread.load(std::memory_order_relaxed) == self || endedHere()) return true;
    if (ownerThread.compare_exchange_strong(none, self, std::memory_order_acq_rel)) {
        claimedBy.store(function, std::memory_order_relaxed);
        watch.armed = true;
        return true;
    }
    if (none == kEnded)
        endedOwner(function, claimedBy.load(std::memory_order_relaxed));
    else
        otherThread(function, claimedBy.load(std::memory_order_relaxed));
    return false;
}

void releaseThreadIfIdle() {
    if (!context.Device && !context.SoundEngine) ownerThread.store(0, std::memory_order_release);
}

}  // namespace vx
