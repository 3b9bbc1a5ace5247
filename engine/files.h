// Files by name. Names are UTF-8 on every platform; one file per platform
// (files_posix.cpp, files_win32.cpp) turns them into what its system opens.
// The engine and the sound engine both open files through it.
#pragma once

#include <cstdio>

namespace vx {

// fopen for a name in UTF-8. On Windows a name that is not valid UTF-8 is
// taken in the ANSI code page, as older programs pass names.
std::FILE* openFile(const char* name, const char* mode);
// Whether the name is that of a folder.
bool isFolder(const char* name);

}  // namespace vx
