/*
 * Makes a numbered folder under the Windows temporary path, counting up from the process id until
 * a name is free.
 */
#include "system.h"

#include <windows.h>

#include <cstdlib>

namespace vxtest {

std::string makeTempFolder() {
    char base[MAX_PATH + 1] = "";
    if (!GetTempPathA(sizeof base, base)) return ".";
    for (unsigned n = GetCurrentProcessId();; ++n) {
        const std::string dir = std::string(base) + "vornix-test-" + std::to_string(n);
        if (CreateDirectoryA(dir.c_str(), nullptr)) return dir;
        // Only a taken name is worth another number.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return base;
    }
}


}  // namespace vxtest
