// The process's operator new, replaced by tests/support/counting_new.cpp: it
// counts every heap allocation (the library's and Irrlicht's included) and can
// be armed to make one of them fail.
#pragma once

#include <atomic>
#include <cstddef>

namespace vxtest {

// Allocations made so far by operator new and operator new[].
extern std::atomic<long> allocationsSeen;

// Armed with n >= 0, the allocation n allocations from now throws
// std::bad_alloc and the trap goes back to -1 (disarmed).
extern std::atomic<long> allocationsBeforeFailure;

// With largeAllocation > 0, allocations of at least that many bytes are
// counted in largeAllocationsSeen, and those beyond largeAllocationsAllowed
// throw std::bad_alloc: a bound on what a call may take at once.
extern std::atomic<std::size_t> largeAllocation;
extern std::atomic<long> largeAllocationsAllowed;
extern std::atomic<long> largeAllocationsSeen;

}  // namespace vxtest
