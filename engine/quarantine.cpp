// The queues of deleted objects' blocks.
#include "quarantine.h"

#include "sound/vxsound.h"

#include <irrlicht.h>

#include <algorithm>
#include <mutex>
#include <new>

// Under AddressSanitizer a held block is poisoned, so that a read of a dead
// object through a stale pointer is reported as a use after free would be
// without the hold.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace vx {
namespace {

struct Block {
    void* memory;
    std::size_t size;
};

struct Totals {
    std::size_t blocks = 0;
    std::size_t bytes = 0;
    std::size_t largest = 0;
};

// One kind's queue: a ring of its last kQuarantined blocks, the oldest given
// back to the heap as a new one comes.
struct Queue {
    Block ring[kQuarantined];
    std::size_t next = 0;
    std::size_t count = 0;

    void take(Block block, Totals& totals) {
        if (count == kQuarantined) {
            const Block oldest = ring[next];
            ASAN_UNPOISON_MEMORY_REGION(oldest.memory, oldest.size);
            ::operator delete(oldest.memory);
            totals.bytes -= oldest.size;
            --totals.blocks;
        } else {
            ++count;
        }
        ASAN_POISON_MEMORY_REGION(block.memory, block.size);
        ring[next] = block;
        next = (next + 1) % kQuarantined;
        totals.bytes += block.size;
        ++totals.blocks;
        if (block.size > totals.largest) totals.largest = block.size;
    }
};

// The blocks of the objects handed out and not yet deleted, keyed on where
// each begins, with its kind; and the queues of those deleted.
struct Quarantine {
    Handles pending;
    Queue queues[8];
    Totals totals;

    void take(void* memory, std::size_t size) {
        const Kind kind = pending.size() ? pending.kindOf(memory) : Kind::None;
        if (kind == Kind::None) {
            ::operator delete(memory);
            return;
        }
        pending.remove(memory);
        queues[static_cast<int>(kind)].take(Block{memory, size}, totals);
    }
};

// Irrlicht's objects are made and deleted on the client's thread only; sounds
// are deleted on the sound engine's thread too, so theirs take a lock.
Quarantine engineSide;
Quarantine soundSide;
std::mutex soundLock;

void takeEngineMemory(void* memory, std::size_t size) { engineSide.take(memory, size); }

void takeSoundMemory(void* memory, std::size_t size) {
    std::lock_guard<std::mutex> locked(soundLock);
    soundSide.take(memory, size);
}

}  // namespace

void holdWhenDeleted(const void* start, Kind kind) {
    // Should the table have no memory for it, this block goes straight back
    // when deleted, as every block did before.
    if (kind == Kind::Sound) {
        std::lock_guard<std::mutex> locked(soundLock);
        soundSide.pending.add(start, kind);
        vxsound::objectMemoryTaker.store(takeSoundMemory, std::memory_order_release);
    } else {
        engineSide.pending.add(start, kind);
        irr::ObjectMemoryTaker = takeEngineMemory;
    }
}

QuarantineStats quarantineStats() {
    std::lock_guard<std::mutex> locked(soundLock);
    QuarantineStats stats;
    stats.blocks = engineSide.totals.blocks + soundSide.totals.blocks;
    stats.bytes = engineSide.totals.bytes + soundSide.totals.bytes;
    stats.largest = std::max(engineSide.totals.largest, soundSide.totals.largest);
    return stats;
}

}  // namespace vx
