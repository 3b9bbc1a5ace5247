// What the guard says when it refuses a call, one line each (see log.h).
#pragma once

#include "registry.h"

namespace vx {

// Says why a handle was refused: 0, the engine not started, not live, or of
// another kind.
void refuse(const char* function, const void* handle, Kind wanted, const char* wantedName);
void notStarted(const char* function);
void soundNotStarted(const char* function);
void nullAddress(const char* function, const char* what);

}  // namespace vx
