// The control's sound through the system's audio client (the shared-mode
// endpoint the system mixes every program's sound into). The sound thread
// tops its buffer up at a steady pace instead of being woken for every
// device period, and reads the position heard as it does.
#pragma once

#include <windows.h>
// clang-format off
#include <audioclient.h>
// clang-format on
#include <wrl/client.h>

#include <memory>

#include "sound_device.h"

namespace flashctl {

class AudioClientDevice final : public SoundDevice {
public:
    // Nullptr when the system has no audio client or no default device. Call
    // on a thread in the multithreaded apartment; the device lives there.
    static std::unique_ptr<AudioClientDevice> open();
    ~AudioClientDevice() override;

    DWORD feedIntervalMs() const override { return kFeedIntervalMs; }
    HANDLE readyEvent() const override { return nullptr; }
    void reset() override;
    void feed(MovieSession& session) override;
    bool lost() const override { return failed_; }
    std::optional<uint64_t> heardFrames() override;

private:
    AudioClientDevice() = default;
    void readPosition();

    // The device's buffer holds about four feeds' worth of sound, so a feed
    // or two may come late before anything is missed.
    static constexpr DWORD kFeedIntervalMs = 35;
    static constexpr REFERENCE_TIME kBufferDuration = 4 * kFeedIntervalMs * 10000;

    Microsoft::WRL::ComPtr<IAudioClient> client_;
    Microsoft::WRL::ComPtr<IAudioRenderClient> render_;
    Microsoft::WRL::ComPtr<IAudioClock> clock_;
    UINT32 bufferFrames_ = 0;
    UINT64 clockFrequency_ = 0;
    bool started_ = false;
    bool failed_ = false;     // the device went away (unplugged, disabled)
    uint64_t fedFrames_ = 0;  // since the reset

    // The position last read on the sound thread and the moment it holds
    // for, in seconds on the steady clock; -1 before the first reading.
    uint64_t readFrames_ = 0;
    double readAt_ = -1;
};

}  // namespace flashctl
