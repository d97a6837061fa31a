#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

Mixer::Entry& Mixer::add(uint64_t key, std::unique_ptr<Voice> voice) {
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({key, std::move(voice)});
    return voices_.back();
}

void Mixer::stopAll() {
    for (Entry& e : voices_) e.voice->stop();
}

void Mixer::render(int16_t* out, size_t frames, const std::function<void(const Entry&)>& ended) {
    mix_.assign(frames * 2, 0.0f);
    for (Entry& e : voices_) e.voice->mixInto(mix_.data(), frames);
    std::erase_if(voices_, [&ended](const Entry& e) {
        if (!e.voice->ended()) return false;
        if (ended) ended(e);
        return true;
    });
    for (size_t i = 0; i < frames * 2; ++i) {
        const float v = std::clamp(mix_[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

}  // namespace audio
