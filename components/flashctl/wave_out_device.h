// The control's sound through waveOut, for systems without the audio client
// interface: a few short buffers queued in turn.
#pragma once

#include <array>
#include <memory>

#include "sound_device.h"
#include "wave_out.h"
#include "win/unique_handle.h"

namespace flashctl {

class WaveOutDevice final : public SoundDevice {
public:
    // Nullptr when there is no waveOut device for the format.
    static std::unique_ptr<WaveOutDevice> open();
    ~WaveOutDevice() override;

    // The device's notice of a finished buffer may be lost: the thread then
    // feeds it anyway, a little late.
    DWORD feedIntervalMs() const override { return 50; }
    HANDLE readyEvent() const override { return bufferDone_.get(); }
    void reset() override;
    void feed(MovieSession& session) override;
    // The wave mapper follows the system's default device by itself.
    bool lost() const override { return false; }
    std::optional<uint64_t> heardFrames() override;

    // Sound queued in the device ahead of what is heard, at most.
    static constexpr int kBuffers = 4;
    static constexpr size_t kFramesPerBuffer = 1536;  // 35 ms at 44.1 kHz

private:
    WaveOutDevice() = default;
    struct Buffer {
        WAVEHDR header{};
        bool queued = false;
        uint64_t endFrame = 0;  // the device position once it has played
        std::array<int16_t, kFramesPerBuffer * 2> samples{};
    };

    void collectPlayedBuffers();
    std::optional<uint64_t> devicePosition();

    WaveOut device_;
    win::UniqueHandle bufferDone_;  // signalled by the device as it finishes a buffer
    std::array<Buffer, kBuffers> buffers_{};
    size_t next_ = 0;  // the buffer to fill next: buffers are queued in turn

    // The device counts the frames it played since it was last reset.
    uint64_t queuedFrames_ = 0;  // since the reset
    DWORD lastRawPosition_ = 0;  // the device's 32-bit position, for its wrap
    uint64_t positionWraps_ = 0;
    // When the device last handed a buffer back, and the position that marks.
    // Some devices (Wine's) count a frame as played once it is passed on to
    // a further queue of their own; the buffers they hand back show what is
    // really heard, so the position is never taken beyond that.
    uint64_t playedEnd_ = 0;
    double playedAt_ = -1;  // seconds, -1 before the first buffer came back
};

}  // namespace flashctl
