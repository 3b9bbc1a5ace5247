// Engines on OpenAL Soft's loopback device: for the tests, rendered on
// demand; the silent engine, rendered by its own clock. And the test hooks'
// look at what an engine holds.
#include "loopback.h"

#include "openal_engine.h"

namespace vxsound {

namespace {

detail::OpenALEngine* openLoopback(unsigned options, int sampleRate, detail::DeviceKind kind) {
    if (!detail::beforeDeviceOpens(kind)) return nullptr;
    const detail::Extensions& ext = detail::extensions();
    if (!ext.loopbackOpenDevice || !ext.renderSamples) return nullptr;
    ALCdevice* device = ext.loopbackOpenDevice(nullptr);
    if (!device) return nullptr;
    if (!ext.isRenderFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo panning: no HRTF, no limiter, so levels follow the model.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    auto* engine = new detail::OpenALEngine(options, true);
    if (!engine->open(device, attributes)) {
        engine->release();
        return nullptr;
    }
    return engine;
}

}  // namespace

Engine* createLoopbackEngine(unsigned options, int sampleRate) { return openLoopback(options, sampleRate, detail::DeviceKind::Loopback); }

Engine* createSilentEngine(unsigned options) {
    detail::OpenALEngine* engine = openLoopback(options, 44100, detail::DeviceKind::Silent);
    if (engine && !engine->startClock(44100)) {
        engine->release();
        return nullptr;
    }
    return engine;
}

bool renderLoopback(Engine* engine, float* out, int frames, bool refill) {
    auto* e = dynamic_cast<detail::OpenALEngine*>(engine);
    return e && out && e->render(out, frames, refill);
}

EngineStats engineStats(Engine* engine) {
    auto* e = dynamic_cast<detail::OpenALEngine*>(engine);
    return e ? e->stats() : EngineStats{};
}

void setDecodeHook(Engine* engine, std::function<void()> hook) {
    if (auto* e = dynamic_cast<detail::OpenALEngine*>(engine)) e->setDecodeHook(std::move(hook));
}

}  // namespace vxsound
