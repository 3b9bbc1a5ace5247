// What the guard says when it refuses a call, one line each (see log.h).
#pragma once

#include "registry.h"

namespace vx {

// Says why a handle was refused: 0, the engine not started, not live, or of
// another kind; found is the kind the registry holds it as (None: not live).
// The wanted kind is named twice: bare ("camera") and as said ("a camera").
void refuse(const char* function, const void* handle, Kind found, Kind wanted, const char* wantedName,
            const char* wantedCalled);
void notStarted(const char* function);
void soundNotStarted(const char* function);
// The guard's slow paths for the engines: true when the call may go on after
// all (no thread has the library and the engine runs); else says why.
bool startedAfterAll(const char* function);
bool soundStartedAfterAll(const char* function);
void nullAddress(const char* function, const char* what);
// Called on another thread than the one whose start (StartEngine or
// StartSoundEngine; null: not known yet) gave it the library.
void otherThread(const char* function, const char* claimedBy);
// Called on any thread after the one the library belongs to has ended
// without stopping the engines.
void endedOwner(const char* function, const char* claimedBy);

}  // namespace vx
