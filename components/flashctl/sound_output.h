// The control's sound: a waveOut device fed with the movie's mix on a thread
// of the control's own, a few short buffers ahead of what is heard. Without
// a device the movie simply plays silently.
#pragma once

#include <windows.h>
// clang-format off
#include <mmsystem.h>
// clang-format on

#include <array>
#include <cstdint>
#include <optional>

#include "wave_out.h"
#include "win/unique_handle.h"

namespace flashctl {

class MovieSession;

class SoundOutput {
public:
    explicit SoundOutput(MovieSession& session) : session_(session) {}
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    ~SoundOutput() { stop(); }

    // Opens the default device and starts the sound thread, unless they run
    // already. Returns false when there is no device to play on.
    bool start();
    // Ends the sound thread and closes the device; what was queued is cut.
    // Never called with the engine lock held: the thread may be waiting for it.
    void stop();
    bool running() const { return bool(thread_); }

    // The session's movie changed: the thread drops the old movie's queued
    // sound now rather than after the buffer it is waiting on.
    void movieChanged();

    // The position in the movie's sound clock (MoviePlayer::audioPosition)
    // of the sample heard now, or nullopt when the device is not playing the
    // session's current movie.
    std::optional<uint64_t> heardPosition();

    // Sound queued in the device ahead of what is heard, at most.
    static constexpr int kBuffers = 4;
    static constexpr size_t kFramesPerBuffer = 1536;  // 35 ms at 44.1 kHz

private:
    struct Buffer {
        WAVEHDR header{};
        bool queued = false;
        uint64_t endFrame = 0;  // the device position once it has played
        std::array<int16_t, kFramesPerBuffer * 2> samples{};
    };

    static DWORD WINAPI threadMain(void* self);
    void run();
    // The rest run with the engine lock held.
    void restartFor(uint32_t movie);
    void collectPlayedBuffers();
    void fillFreeBuffers();
    uint64_t devicePosition();

    MovieSession& session_;
    WaveOut device_;
    win::UniqueHandle thread_;
    win::UniqueHandle bufferDone_;  // signalled by the device as it finishes a buffer
    win::UniqueHandle wake_;        // signalled by stop() and movieChanged()
    volatile LONG stopping_ = 0;
    std::array<Buffer, kBuffers> buffers_{};
    size_t next_ = 0;  // the buffer to fill next: buffers are queued in turn

    // The device position against the movie's sound clock. The device counts
    // the frames it played since it was last reset, and every frame the
    // movie mixed since then was queued: the two clocks differ by clockBase_.
    uint32_t movie_ = 0;  // the session's movie whose sound is queued, 0 for none
    uint64_t clockBase_ = 0;
    uint64_t queuedFrames_ = 0;  // since the reset
    DWORD lastRawPosition_ = 0;  // the device's 32-bit position, for its wrap
    uint64_t positionWraps_ = 0;
    // When the device last handed a buffer back, and the position that marks.
    // Some devices (Wine's) count a frame as played once it is passed on to
    // a further queue of their own; the buffers they hand back show what is
    // really heard, so the position is never taken beyond that.
    uint64_t playedEnd_ = 0;
    double playedAt_ = -1;  // seconds, -1 before the first buffer came back
    uint64_t lastHeard_ = 0;
};

}  // namespace flashctl
