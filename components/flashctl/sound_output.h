// The control's sound: the movie's mix fed to a system sound device on a
// thread of the control's own, a little ahead of what is heard. Without a
// device the movie simply plays silently.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "sound_device.h"
#include "win/unique_handle.h"

namespace flashctl {

class MovieSession;

class SoundOutput {
public:
    explicit SoundOutput(MovieSession& session) : session_(session) {}
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    ~SoundOutput() { stop(); }

    // Starts the sound thread, which opens the default device, unless it runs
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

private:
    static DWORD WINAPI threadMain(void* self);
    // The device lives on the sound thread, from open to close.
    void run();
    std::unique_ptr<SoundDevice> openDevice();
    void replaceLostDevice();
    // Runs with the engine lock held.
    void restartFor(uint32_t movie);

    MovieSession& session_;
    std::unique_ptr<SoundDevice> device_;  // set while the thread runs
    win::UniqueHandle thread_;
    win::UniqueHandle opened_;  // signalled by the thread once it has a device
    win::UniqueHandle wake_;    // signalled by stop() and movieChanged()
    volatile LONG stopping_ = 0;
    double nextOpenAt_ = 0;  // when to try again for a device after one was lost

    // The device counts the frames heard since it was last reset, and every
    // frame the movie mixed since then was fed to it: the device's count and
    // the movie's sound clock differ by clockBase_.
    uint32_t movie_ = 0;  // the session's movie whose sound is queued, 0 for none
    uint64_t clockBase_ = 0;
    uint64_t lastHeard_ = 0;
};

}  // namespace flashctl
