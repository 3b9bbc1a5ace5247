// The OpenAL device and context an engine opens and its sounds share, and
// the way into OpenAL calls: the device's lock plus its context made current.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstddef>
#include <mutex>

namespace vxsound::detail {

// Entry points of the OpenAL Soft extensions the engine uses; null where missing.
struct Extensions {
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
    PFNALCGETTHREADCONTEXTPROC getThreadContext = nullptr;
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpenDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isRenderFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};
const Extensions& extensions();

// OpenAL Soft chooses its backends once a process, when its first device
// opens; every device of the engine is opened after this call, which says
// what kind it is. When the silent output is the first, OpenAL Soft is given
// its null backend alone (unless ALSOFT_DRIVERS says otherwise), so that no
// audio system is opened to look for an output (under Wine, ALSA through
// Windows' audio). False when the device cannot be opened: an output after
// that, which would play on the null backend, unheard.
enum class DeviceKind { Output, Loopback, Silent };
bool beforeDeviceOpens(DeviceKind kind);

// Tells OpenAL Soft, before its first device, to use its null backend only
// (per platform: sound/system_messages_*.cpp).
void useNullBackendOnly();

// Everything an engine owns in OpenAL (device, context, sources, buffers) is
// guarded by this one recursive lock, taken by every call from the client's
// thread and by the stream thread alike. Sounds share the Device, so a sound
// the client still holds works (as finished) after its engine is gone.
struct Device {
    std::recursive_mutex lock;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool alive = false;  // device and context open
    bool directChannels = false;
    // Counted for the engine's statistics.
    std::size_t buffers = 0;
    std::size_t bufferBytes = 0;
    std::size_t underruns = 0;

    // Makes a context on an open device (closing the device when it cannot).
    bool open(ALCdevice* device, const ALCint* attributes);
    // Destroys the context and closes the device.
    void close();
};

// Makes the device's context current on this thread for the scope: the
// process's current context when that is the device's or there is none (made
// the device's then, and left so), else this thread's own, set back after.
class ContextScope {
public:
    explicit ContextScope(const Device& device);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ALCcontext* previous_ = nullptr;
    bool restore_ = false;
};

// The device's lock plus its context: the way into any OpenAL call.
struct Locked {
    explicit Locked(Device& device) : guard(device.lock), scope(device) {}
    std::lock_guard<std::recursive_mutex> guard;
    ContextScope scope;
};

}  // namespace vxsound::detail
