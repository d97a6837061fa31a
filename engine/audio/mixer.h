// Sums the voices playing into 44.1 kHz stereo 16-bit output, saturating
// where they add up past the 16-bit range instead of wrapping around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "audio/voice.h"

namespace audio {

class Mixer {
public:
    // At most this many voices play at once; a new one beyond it replaces the
    // oldest, as players limit their channels.
    static constexpr size_t kMaxVoices = 64;

    // The owner's label for a voice, to find it again (a sound id, a
    // timeline's stream), and the owner's notes on it: whose transform
    // shapes it, and a number for this one voice.
    struct Entry {
        uint64_t key = 0;
        std::unique_ptr<Voice> voice;
        const void* source = nullptr;
        uint64_t handle = 0;
    };

    Entry& add(uint64_t key, std::unique_ptr<Voice> voice);
    std::vector<Entry>& voices() { return voices_; }
    const std::vector<Entry>& voices() const { return voices_; }
    // Fades every voice out.
    void stopAll();

    // Writes `frames` frames of the mix to out (interleaved stereo) and drops
    // the voices that ended, telling `ended` of each first (when given).
    void render(int16_t* out, size_t frames,
                const std::function<void(const Entry&)>& ended = nullptr);

private:
    std::vector<Entry> voices_;
    std::vector<float> mix_;
};

}  // namespace audio
