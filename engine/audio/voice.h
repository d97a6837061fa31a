// One sound playing: its samples, resampled to 44.1 kHz, shaped by its
// envelope, faded in when it starts and out when it is stopped, so that
// neither cuts into a wave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/envelope.h"
#include "audio/frame_source.h"
#include "audio/resampler.h"

namespace audio {

// Fades last this many output frames (1.5 ms): long enough to remove the
// click of a cut, short enough not to be heard as a fade.
inline constexpr int kFadeFrames = 64;

class Voice {
public:
    // envelopeStart44 is the envelope position of the first frame played.
    Voice(std::unique_ptr<FrameSource> source, std::shared_ptr<const ResamplingKernel> kernel,
          Envelope envelope = {}, uint64_t envelopeStart44 = 0);

    // Adds the next `frames` output frames (stereo floats, 16-bit scale) into
    // mix. Returns false once the voice has ended (its sound is over or its
    // fade-out done); it adds nothing after that.
    bool mixInto(float* mix, size_t frames);
    // How much of the voice's left and right channels goes to each output
    // (scripts' sound transforms); left to left and right to right by
    // default.
    struct ChannelMix {
        float ll = 1, lr = 0, rl = 0, rr = 1;
    };
    void setChannelMix(const ChannelMix& mix) { channelMix_ = mix; }
    // Fades out over kFadeFrames, then ends.
    void stop();
    bool stopping() const { return fadeOutLeft_ >= 0; }
    bool ended() const { return ended_; }
    // Output frames produced so far.
    uint64_t played() const { return played_; }
    FrameSource& source() { return *source_; }

private:
    std::unique_ptr<FrameSource> source_;
    Resampler resampler_;
    Envelope envelope_;
    uint64_t envelopePos_;
    uint64_t played_ = 0;
    int fadeOutLeft_ = -1;  // frames of fade-out still to play; -1: not stopping
    bool ended_ = false;
    ChannelMix channelMix_;
    std::vector<float> buffer_;
};

}  // namespace audio
