// A dead handle stays dead: the memory of the objects handed out last and
// since deleted is held back from the heap for a while.
//
// A handle is its object's address, and the heap hands a freed block to the
// next object of that size: without a hold, a client's stale handle of a
// deleted enemy would be the handle of the next enemy made. So the block of
// every object handed out (scene nodes, meshes, textures, fonts, selectors,
// emitters, sounds) is taken, when the object is deleted, into a queue of its
// kind, and given back to the heap only when kQuarantined younger blocks of
// that kind have followed it. The object's destructor runs as ever (its
// children, buffers and textures go at once); only its own block waits. The
// blocks reach the queue through Irrlicht's ObjectMemoryTaker and the sound
// engine's objectMemoryTaker.
#pragma once

#include "registry.h"

#include <cstddef>

namespace vx {

// Blocks held per kind: a stale handle of one of the last kQuarantined
// objects of its kind deleted is refused; an older one may be live again.
constexpr std::size_t kQuarantined = 1024;

// The object at start (where its block begins: the most-derived object's
// address) was handed out as kind; its block is held once it is deleted.
void holdWhenDeleted(const void* start, Kind kind);

struct QuarantineStats {
    std::size_t blocks = 0;  // held now, all kinds
    std::size_t bytes = 0;   // their sizes
    std::size_t largest = 0; // the largest block held since the process began
};
QuarantineStats quarantineStats();

}  // namespace vx
