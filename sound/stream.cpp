/*
 * Keeps one OpenAL source supplied with a decoder's samples through a short queue of buffers.
 * refill() moves played buffers from queue_ to spare_, then decodes, converts and queues new ones
 * until the queue is full or the file ends. Each entry notes its place in the file, which
 * frameAt() uses to turn a queue offset into a file position. The methods here take no lock, so
 * the caller has to hold the device's.
 */
#include "stream.h"

#include "buffers.h"

#include <algorithm>

namespace vxsound::detail {
namespace {

// A stream keeps this many buffers of this many frames queued.
constexpr std::size_t kStreamBuffers = 4;
// Four of them hold 32768 frames, about 743 ms at 44.1 kHz and normal speed; a refill later than
// that finds the source run dry.
constexpr long kStreamBufferFrames = 8192;

std::size_t processedBuffers(ALuint source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    return static_cast<std::size_t>(std::max(processed, 0));
}

}  // namespace

Stream::Stream(Device& device, std::unique_ptr<Decoder> decoder, int channels, bool looped)
    : device_(device), decoder_(std::move(decoder)), channels_(channels), looped_(looped) {}

void Stream::refill(ALuint source) {
    for (std::size_t played = processedBuffers(source); played > 0 && !queue_.empty(); --played) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
        queue_.pop_front();
        spare_.push_back(b);
    }
    const int fileChannels = decoder_->channels();
    bool rewound = false;
    while (!endOfFile_ && queue_.size() < kStreamBuffers) {
        pcm_.resize(static_cast<std::size_t>(kStreamBufferFrames * fileChannels));
        long got = decoder_->read(pcm_.data(), kStreamBufferFrames);
        if (got <= 0) {
            // The end: once more from the start when looped (unless the
            // file gave nothing right after a rewind).
            if (looped_ && !rewound && decoder_->seek(0)) {
                decodePosition_ = 0;
                rewound = true;
                continue;
            }
            endOfFile_ = true;
            break;
        }
        // Cleared by a successful read, so a looped file shorter than one buffer can rewind
        // several times within one refill.
        rewound = false;
        ALuint b = 0;
        if (!spare_.empty()) {
            b = spare_.back();
            spare_.pop_back();
        }
        b = fillBuffer(device_, b, channels_, toChannels(pcm_.data(), got, fileChannels, channels_, mix_), got,
                       rate());
        if (!b) {
            endOfFile_ = true;
            break;
        }
        alSourceQueueBuffers(source, 1, &b);
        queue_.push_back({b, decodePosition_, got});
        decodePosition_ += got;
    }
}

bool Stream::drained(ALuint source) const { return endOfFile_ && processedBuffers(source) >= queue_.size(); }

std::size_t Stream::pending(ALuint source) const {
    return queue_.size() - std::min(queue_.size(), processedBuffers(source));
}

long long Stream::frameAt(ALint sampleOffset) const {
    // Offsets of a queue count from the start of its first buffer.
    long long position = queue_.empty() ? decodePosition_ : queue_.front().start;
    long long rest = sampleOffset;
    // With buffers starting at 8192 and 16384, 8192 frames each, offset 10000 leaves 1808 for the
    // second and gives frame 18192. A buffer read after a loop starts at 0 again, so the position
    // wraps with the file.
    for (const auto& q : queue_) {
        if (rest < q.frames) return q.start + rest;
        rest -= q.frames;
        position = q.start + q.frames;
    }
    return position;
}

bool Stream::seek(ALuint source, long long frame) {
    if (!decoder_->seek(frame)) return false;
    // Buffers can be detached only from a source that is neither playing nor paused; rewinding
    // sees to that.
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    for (auto& q : queue_) spare_.push_back(q.buffer);
    queue_.clear();
    decodePosition_ = frame;
    endOfFile_ = false;
    refill(source);
    return true;
}

// The source must have let go of the buffers before this, as PlayingSound::finish() arranges.
void Stream::free() {
    for (auto& q : queue_) deleteBuffer(device_, q.buffer);
    for (auto& b : spare_) deleteBuffer(device_, b);
    queue_.clear();
    spare_.clear();
}

}  // namespace vxsound::detail
