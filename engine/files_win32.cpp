#include "files.h"

#include <windows.h>

#include <cerrno>
#include <string>

namespace vx {
namespace {

// The UTF-16 form of a name that is valid UTF-8, else empty.
std::wstring utf16(const char* name) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (n <= 1) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, &wide[0], n);
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

}  // namespace

std::FILE* openFile(const char* name, const char* mode) {
    const std::wstring wide = utf16(name);
    if (wide.empty()) return std::fopen(name, mode);
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(wide.c_str(), wideMode.c_str());
}

bool removeFile(const char* name) {
    const std::wstring wide = utf16(name);
    return (wide.empty() ? std::remove(name) : _wremove(wide.c_str())) == 0;
}

// Windows' file system has files and folders; devices are named apart
// (\\.\...) and are not found by a plain name.
FileKind fileKind(const char* name) {
    const std::wstring wide = utf16(name);
    const DWORD attributes = wide.empty() ? GetFileAttributesA(name) : GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return FileKind::Missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
}

}  // namespace vx
