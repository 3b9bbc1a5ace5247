/*
 * The plain, array and nothrow forms of operator new all end in one function, which counts the
 * call, may refuse it through either of two traps, and otherwise takes the memory from malloc. The
 * matching deletes therefore hand their block to free.
 */
#include "counting_new.h"

#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free; GCC cannot see that and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace vxtest {
// Constant-initialised, so allocations made by other files' static initialisers already find the
// traps disarmed.
std::atomic<long> allocationsSeen{0};
std::atomic<long> allocationsBeforeFailure{-1};
std::atomic<std::size_t> largeAllocation{0};
std::atomic<long> largeAllocationsAllowed{0};
std::atomic<long> largeAllocationsSeen{0};
}  // namespace vxtest

void* operator new(std::size_t n) {
    ++vxtest::allocationsSeen;
    // The load keeps a disarmed trap from counting down further. Armed with 2, two calls pass and
    // the third finds 0, throws and leaves -1.
    if (vxtest::allocationsBeforeFailure.load() >= 0 && vxtest::allocationsBeforeFailure.fetch_sub(1) == 0)
        throw std::bad_alloc();
    const std::size_t large = vxtest::largeAllocation.load();
    // Refused requests are counted too, and nothing here resets the count.
    if (large && n >= large && ++vxtest::largeAllocationsSeen > vxtest::largeAllocationsAllowed.load())
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhaustion, so one byte is asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too: a sanitizer's own would bypass the count and the trap.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
