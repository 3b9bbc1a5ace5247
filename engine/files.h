// Files by name. Names are UTF-8 on every platform; one file per platform
// (files_posix.cpp, files_win32.cpp) turns them into what its system opens.
// The engine and the sound engine both look at and open files through it.
#pragma once

#include <cstdio>

namespace vx {

// fopen for a name in UTF-8. On Windows a name that is not valid UTF-8 is
// taken in the ANSI code page, as older programs pass names.
std::FILE* openFile(const char* name, const char* mode);

// Removes the file of a name in UTF-8 (as openFile takes it); true when removed.
bool removeFile(const char* name);

// What a name is in the system's file system, looked at without opening it
// (opening a FIFO would wait for a writer).
enum class FileKind { Missing, Regular, Folder, Fifo, Socket, Device, Other };
// Missing when the name cannot be looked at; errno then says why.
FileKind fileKind(const char* name);

// What a file that is neither a regular file nor a folder is, as the end of
// a sentence: "a FIFO".
inline const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Fifo: return "a FIFO";
        case FileKind::Socket: return "a socket";
        case FileKind::Device: return "a device";
        default: return "neither a file nor a folder";
    }
}

}  // namespace vx
