// Streaming: a sound that reads its file while it plays, through a few
// OpenAL buffers queued on its source and refilled as they play out.
#pragma once

#include "al_context.h"
#include "decoder.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace vxsound::detail {

// Every call is made under the device's lock, with the source the stream
// plays on.
class Stream {
public:
    // Reads `decoder` from where it stands, playing `channels` channels.
    Stream(Device& device, std::unique_ptr<Decoder> decoder, int channels, bool looped);
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int rate() const { return decoder_->sampleRate(); }
    long long frames() const { return decoder_->frames(); }

    // Unqueues what has played and decodes into the free buffers. A looped
    // stream starts over at the end of the file; a buffer never spans it.
    void refill(ALuint source);
    // Nothing queued: the file gave no (more) audio.
    bool empty() const { return queue_.empty(); }
    // The file is read to its end and everything queued has played.
    bool drained(ALuint source) const;
    // Buffers queued and not yet played.
    std::size_t pending(ALuint source) const;
    // The frame of the file that the source's sample offset stands at.
    long long frameAt(ALint sampleOffset) const;
    // Throws away what is queued and queues again from `frame`; false
    // (nothing changed) when the file cannot seek there. The source is left
    // stopped at the start of the new queue.
    bool seek(ALuint source, long long frame);
    // Deletes the stream's buffers; the source must hold none of them.
    void free();

private:
    struct Queued {
        ALuint buffer;
        long long start;  // frame of the file it begins with
        long frames;
    };

    Device& device_;
    std::unique_ptr<Decoder> decoder_;
    int channels_;
    bool looped_;
    bool endOfFile_ = false;
    long long decodePosition_ = 0;
    std::deque<Queued> queue_;
    std::vector<ALuint> spare_;
    std::vector<int16_t> pcm_, mix_;
};

}  // namespace vxsound::detail
