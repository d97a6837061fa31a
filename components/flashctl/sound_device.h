// Where the control's sound goes: a system device that takes the movie's mix
// (44.1 kHz, 16-bit stereo) a little ahead of what is heard, and tells how
// much of it has been heard. Every call but the destructor is made with the
// engine lock held; all but heardFrames() come from the sound thread.
#pragma once

#include <windows.h>
// clang-format off
#include <mmreg.h>
// clang-format on

#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/movie_player.h"

namespace flashctl {

class MovieSession;

// The movie's mix as the player writes it.
inline constexpr int kSoundRate = swf::MoviePlayer::kAudioRate;
inline constexpr int kSoundChannels = swf::MoviePlayer::kAudioChannels;
inline constexpr int kSoundBytesPerFrame = kSoundChannels * 2;

inline WAVEFORMATEX soundFormat() {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = kSoundChannels;
    f.nSamplesPerSec = kSoundRate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = kSoundBytesPerFrame;
    f.nAvgBytesPerSec = kSoundRate * kSoundBytesPerFrame;
    return f;
}

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // The longest the sound thread may wait before feeding the device again.
    virtual DWORD feedIntervalMs() const = 0;
    // Signalled by the device when it can take more sound; null for a device
    // fed at its interval only.
    virtual HANDLE readyEvent() const = 0;
    // Cuts what is queued; frames are counted from zero again.
    virtual void reset() = 0;
    // Hands the device as much of the session's mix as it takes now.
    virtual void feed(MovieSession& session) = 0;
    // True once the device went away (unplugged, disabled): it takes no
    // more sound, and another must be opened.
    virtual bool lost() const = 0;
    // Frames heard since the last reset, at most the frames fed since then;
    // nullopt once the device no longer plays (the picture then keeps its
    // own time).
    virtual std::optional<uint64_t> heardFrames() = 0;
};

}  // namespace flashctl
