// Windows: OpenAL Soft's own log lines are turned off through its variable;
// no other library the engine loads prints. The audio system's DLLs are
// imported through delay-load import libraries (cmake/DependenciesWindows.cmake),
// so that a program that never plays a sound starts without them; they are
// loaded here when the engine starts, from the folder of the DLL this code is
// in first, then where Windows looks for a DLL.
#include "al_context.h"
#include "vxsound.h"

#include <windows.h>

#include <delayimp.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vxsound {
namespace {

// In the order they load: libsndfile imports libmpg123 itself.
struct Library {
    const char* name;
    const wchar_t* wideName;
    HMODULE module;
};
Library libraries[] = {
    {"OpenAL32.dll", L"OpenAL32.dll", nullptr},
    {"libmpg123-0.dll", L"libmpg123-0.dll", nullptr},
    {"libsndfile.dll", L"libsndfile.dll", nullptr},
};
std::mutex loading;

// The folder of the module this code is in (vornix.dll, or the program it
// is linked into), without the last separator.
std::wstring ownFolder() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownFolder), &self))
        return std::wstring();
    std::wstring name(32768, L'\0');
    const DWORD n = GetModuleFileNameW(self, &name[0], static_cast<DWORD>(name.size()));
    if (n == 0 || n >= name.size()) return std::wstring();
    name.resize(n);
    const std::size_t slash = name.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : name.substr(0, slash);
}

std::string utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

// The system's reason for an error, on one line.
std::string reason(DWORD error) {
    wchar_t text[256] = L"";
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 256,
                        nullptr)) {
        char number[48];
        std::snprintf(number, sizeof number, "system error %lu", static_cast<unsigned long>(error));
        return number;
    }
    std::string out = utf8(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The delay-load helper asks here before it loads a DLL: the one loaded
// below is the one used.
FARPROC WINAPI beforeDelayLoad(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    for (const Library& l : libraries)
        if (l.module && lstrcmpiA(l.name, info->szDll) == 0) return reinterpret_cast<FARPROC>(l.module);
    return nullptr;
}

}  // namespace

bool loadSystemLibraries(char* why, std::size_t size) {
    const std::lock_guard<std::mutex> hold(loading);
    if (!__pfnDliNotifyHook2) __pfnDliNotifyHook2 = beforeDelayLoad;
    const std::wstring folder = ownFolder();
    for (Library& l : libraries) {
        if (l.module) continue;
        // Its own folder first; LOAD_WITH_ALTERED_SEARCH_PATH looks for the
        // DLLs it imports there too.
        DWORD inFolder = ERROR_MOD_NOT_FOUND;
        bool there = false;
        if (!folder.empty()) {
            const std::wstring path = folder + L"\\" + l.wideName;
            there = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
            l.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
            if (!l.module) inFolder = GetLastError();
        }
        if (!l.module && !there) l.module = LoadLibraryW(l.wideName);
        if (l.module) continue;
        if (why && size) {
            const std::string where = folder.empty() ? std::string("(unknown)") : utf8(folder);
            if (there)
                std::snprintf(why, size, "%s in %s cannot be loaded: %s", l.name, where.c_str(),
                              reason(inFolder).c_str());
            else
                std::snprintf(why, size, "%s is missing: it is neither in %s nor where Windows looks for DLLs",
                              l.name, where.c_str());
        }
        return false;
    }
    return true;
}

namespace detail {
void useNullBackendOnly() { _putenv_s("ALSOFT_DRIVERS", "null"); }
}  // namespace detail

void quietSystemMessages() {
    // Read by OpenAL Soft when it starts; one the user set stays.
    if (!std::getenv("ALSOFT_LOGLEVEL")) _putenv_s("ALSOFT_LOGLEVEL", "0");
}

}  // namespace vxsound
