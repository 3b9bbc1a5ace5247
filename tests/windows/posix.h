// The few POSIX calls the test sources make to set up their fixtures, for
// the Windows build (force-included there). Windows has no FIFOs: making one
// fails, and the tests that need what Windows lacks are left out of the
// Windows run by name (tests/windows/CMakeLists.txt).
#pragma once

#include <direct.h>
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

inline int mkdir(const char* name, int) { return _mkdir(name); }
inline int mkfifo(const char*, int) {
    errno = ENOSYS;
    return -1;
}
inline int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
