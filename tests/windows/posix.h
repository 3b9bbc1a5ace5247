// The few POSIX calls the test sources make to set up their fixtures, for
// the Windows build (force-included there). Windows has no FIFOs: making one
// fails, and the test that needs one is left out of the Windows run by name
// (tests/windows/CMakeLists.txt).
#pragma once

#include <direct.h>
#include <errno.h>
#include <unistd.h>

inline int mkdir(const char* name, int) { return _mkdir(name); }
inline int mkfifo(const char*, int) {
    errno = ENOSYS;
    return -1;
}
