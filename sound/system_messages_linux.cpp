// Linux: OpenAL Soft's own log lines are turned off through its variable,
// and ALSA, which OpenAL Soft loads for its default backend, is given an
// error handler that drops its lines ("ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'" and the like on a machine without a sound card).
#include "al_context.h"
#include "vxsound.h"

#include <dlfcn.h>

#include <cstdlib>

namespace vxsound {
namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

void dropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// Linked as any library is: the program does not start without them.
bool loadSystemLibraries(char*, std::size_t) { return true; }

namespace detail {
void useNullBackendOnly() { setenv("ALSOFT_DRIVERS", "null", 1); }
}  // namespace detail

void quietSystemMessages() {
    // Read by OpenAL Soft when it starts; one the user set stays.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The library stays loaded: OpenAL Soft's own dlopen of it then finds
    // this instance, with the handler set.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(dropAlsaLine);
}

}  // namespace vxsound
