#include "files.h"

#include <sys/stat.h>

namespace vx {

std::FILE* openFile(const char* name, const char* mode) { return std::fopen(name, mode); }

bool isFolder(const char* name) {
    struct stat info {};
    return stat(name, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vx
