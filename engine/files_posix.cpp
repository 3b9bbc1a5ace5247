/*
 * Opens, removes and classifies files by handing the UTF-8 name to the system calls unchanged.
 */
#include "files.h"

#include <sys/stat.h>

namespace vx {

std::FILE* openFile(const char* name, const char* mode) { return std::fopen(name, mode); }

bool removeFile(const char* name) { return std::remove(name) == 0; }

FileKind fileKind(const char* name) {
    struct stat info {};
    // stat follows symbolic links: a link counts as its target, and a dangling one is Missing.
    if (stat(name, &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
    if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
    return FileKind::Other;
}

}  // namespace vx
