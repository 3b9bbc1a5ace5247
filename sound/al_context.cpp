/*
 * Settles once a process whether OpenAL Soft may look for real outputs, looks up its extension
 * entry points, and opens, enters and closes an engine's device and context. beforeDeviceOpens
 * comes ahead of opening a device, then Device::open makes the context on it. From then on a
 * ContextScope makes that context current around OpenAL calls, and does nothing once alive is
 * false.
 */
#include "al_context.h"

#include <cstdlib>

namespace vxsound::detail {

namespace {
enum class Backends { Unchosen, Chosen, NullOnly };
std::mutex choosing;
Backends backends = Backends::Unchosen;
}  // namespace

bool beforeDeviceOpens(DeviceKind kind) {
    const std::lock_guard<std::mutex> hold(choosing);
    // Only the first call chooses; later ones are checked against its choice. Silent first,
    // without ALSOFT_DRIVERS, gives NullOnly: a later Output gets false, Loopback and Silent still
    // true. Output first gives Chosen, and nothing is refused after it.
    if (backends == Backends::Unchosen) {
        backends = Backends::Chosen;
        if (kind == DeviceKind::Silent && !std::getenv("ALSOFT_DRIVERS")) {
            useNullBackendOnly();
            backends = Backends::NullOnly;
        }
    }
    return !(kind == DeviceKind::Output && backends == Backends::NullOnly);
}

const Extensions& extensions() {
    static const Extensions ext = [] {
        Extensions e;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            e.setThreadContext =
                reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
            e.getThreadContext =
                reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
        }
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            e.loopbackOpenDevice =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            e.isRenderFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            e.renderSamples =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        }
        return e;
    }();
    return ext;
}

bool Device::open(ALCdevice* opened, const ALCint* attributes) {
    device = opened;
    context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        device = nullptr;
        return false;
    }
    // Set before Locked, whose ContextScope does nothing for a device that is not alive: the
    // extension would then be asked for without this context.
    alive = true;
    Locked locked(*this);
    directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    return true;
}

void Device::close() {
    if (!alive) return;
    alive = false;
    const Extensions& ext = extensions();
    // Taken off this thread and the process first, so that neither is left with a destroyed
    // context.
    if (ext.setThreadContext && ext.getThreadContext() == context) ext.setThreadContext(nullptr);
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

ContextScope::ContextScope(const Device& device) {
    if (!device.alive) return;
    const Extensions& ext = extensions();
    if (ext.setThreadContext) {
        previous_ = ext.getThreadContext();
        if (previous_ == device.context) return;
        if (!previous_) {
            // No context of this thread's own: the process's current one
            // serves when it is ours, and is made ours when there is none
            // (and left so, as a program of its own would), which spares
            // setting and restoring this thread's at every call.
            ALCcontext* current = alcGetCurrentContext();
            if (current == device.context) return;
            if (!current && alcMakeContextCurrent(device.context)) return;
        }
        ext.setThreadContext(device.context);
        restore_ = true;
    } else {
        alcMakeContextCurrent(device.context);
    }
}

ContextScope::~ContextScope() {
    // previous_ may be null: the thread then falls back on the process's current context.
    if (restore_) extensions().setThreadContext(previous_);
}

}  // namespace vxsound::detail
