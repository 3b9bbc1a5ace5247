// The thread rule: the library belongs to the thread that started it, and a
// call from any other thread is refused before it reads or changes anything.
//
// StartEngine or StartSoundEngine, whichever comes first while neither
// engine runs, gives the library to its calling thread; it is that thread's
// until both engines are stopped again. While neither runs, no thread has it
// and a call from any thread is taken (and finds the engines stopped).
#pragma once

#include <atomic>
#include <cstdint>

namespace vx {

// A value of its own for each running thread, read without a call: the
// thread pointer where the compiler gives it, else a thread-local byte.
inline std::uintptr_t currentThread() {
#if defined(__linux__)
    return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer());
#else
    static thread_local char mark;
    return reinterpret_cast<std::uintptr_t>(&mark);
#endif
}

// The thread the library belongs to; 0 for none.
extern std::atomic<std::uintptr_t> ownerThread;

// The guard's one comparison: the calling thread is the owner.
inline bool onOwnerThreadFast() { return ownerThread.load(std::memory_order_relaxed) == currentThread(); }

// True on the owner's thread, or when no thread has the library; otherwise
// says so for `function` and is false.
bool onOwnerThreadAfterAll(const char* function);
inline bool onOwnerThread(const char* function) { return onOwnerThreadFast() || onOwnerThreadAfterAll(function); }

// For StartEngine and StartSoundEngine: the library becomes the calling
// thread's if no thread has it. False (and a message) when another thread has it.
bool claimThread(const char* function);
// Once neither engine runs, the library is no thread's.
void releaseThreadIfIdle();
// For the starts: gives the library back when the start failed and neither engine runs.
struct ReleaseThreadIfIdle {
    ~ReleaseThreadIfIdle() { releaseThreadIfIdle(); }
};

}  // namespace vx
