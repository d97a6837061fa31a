#include "audio/voice.h"

#include <algorithm>

namespace audio {

Voice::Voice(std::unique_ptr<FrameSource> source, std::shared_ptr<const ResamplingKernel> kernel,
             Envelope envelope, uint64_t envelopeStart44)
    : source_(std::move(source)),
      resampler_(std::move(kernel), source_->channels()),
      envelope_(std::move(envelope)),
      envelopePos_(envelopeStart44) {}

void Voice::stop() {
    if (fadeOutLeft_ < 0) fadeOutLeft_ = kFadeFrames;
}

bool Voice::mixInto(float* mix, size_t frames) {
    if (ended_) return false;
    if (fadeOutLeft_ >= 0) frames = std::min(frames, size_t(fadeOutLeft_));
    buffer_.resize(frames * 2);
    const size_t got = resampler_.render(*source_, buffer_.data(), frames);
    envelope_.apply(buffer_.data(), got, envelopePos_);
    for (size_t i = 0; i < got; ++i) {
        float gain = 1;
        const uint64_t at = played_ + i;
        if (at < uint64_t(kFadeFrames)) gain = float(at + 1) / (kFadeFrames + 1);
        if (fadeOutLeft_ >= 0) gain *= float(fadeOutLeft_ - int(i)) / (kFadeFrames + 1);
        const float left = buffer_[2 * i] * gain, right = buffer_[2 * i + 1] * gain;
        const ChannelMix& m = channelMix_;
        mix[2 * i] += left * m.ll + right * m.rl;
        mix[2 * i + 1] += left * m.lr + right * m.rr;
    }
    played_ += got;
    envelopePos_ += got;
    if (fadeOutLeft_ >= 0) fadeOutLeft_ -= int(got);
    if (got < frames || fadeOutLeft_ == 0 || resampler_.finished()) ended_ = true;
    return !ended_;
}

}  // namespace audio
