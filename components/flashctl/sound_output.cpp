#include "sound_output.h"

#include <objbase.h>

#include <algorithm>

#include "audio_client_device.h"
#include "engine_lock.h"
#include "movie_session.h"
#include "now_seconds.h"
#include "wave_out_device.h"

namespace flashctl {

bool SoundOutput::start() {
    if (thread_) return true;
    opened_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    wake_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    movie_ = 0;
    stopping_ = 0;
    if (opened_ && wake_)
        thread_.reset(CreateThread(nullptr, 0, &SoundOutput::threadMain, this, 0, nullptr));
    if (!thread_) {
        stop();
        return false;
    }
    // The thread either opens a device and says so, or ends.
    const HANDLE either[] = {opened_.get(), thread_.get()};
    if (WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0) {
        stop();
        return false;
    }
    SetThreadPriority(thread_.get(), THREAD_PRIORITY_HIGHEST);
    return true;
}

void SoundOutput::stop() {
    if (thread_) {
        InterlockedExchange(&stopping_, 1);
        SetEvent(wake_.get());
        WaitForSingleObject(thread_.get(), INFINITE);
        thread_.reset();
    }
    opened_.reset();
    wake_.reset();
    movie_ = 0;
}

void SoundOutput::movieChanged() {
    if (wake_) SetEvent(wake_.get());
}

DWORD WINAPI SoundOutput::threadMain(void* self) {
    // The audio client's objects belong to the apartment they were made in.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    static_cast<SoundOutput*>(self)->run();
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

std::unique_ptr<SoundDevice> SoundOutput::openDevice() {
    // waveOut stays for systems older than the audio client: it costs the
    // system a thread of its own passing our buffers on to the same mixer.
    if (auto device = AudioClientDevice::open()) return device;
    return WaveOutDevice::open();
}

void SoundOutput::run() {
    std::unique_ptr<SoundDevice> device = openDevice();
    if (!device) return;
    {
        EngineGuard guard(session_.engineLock());
        device_ = std::move(device);
    }
    SetEvent(opened_.get());
    while (!stopping_) {
        if (device_->lost()) replaceLostDevice();
        {
            EngineGuard guard(session_.engineLock());
            const uint32_t movie = session_.movieId();
            if (movie != movie_) restartFor(movie);
            if (movie_) device_->feed(session_);
        }
        const HANDLE events[] = {wake_.get(), device_->readyEvent()};
        WaitForMultipleObjects(events[1] ? 2 : 1, events, FALSE, device_->feedIntervalMs());
    }
    EngineGuard guard(session_.engineLock());
    device_.reset();
}

void SoundOutput::replaceLostDevice() {
    // The sound goes on through whatever device is the default now (the
    // speakers once headphones are unplugged). While there is none, the
    // movie plays silently and the thread asks again now and then.
    constexpr double kRetryInterval = 1.0;
    if (nowSeconds() < nextOpenAt_) return;
    nextOpenAt_ = nowSeconds() + kRetryInterval;
    std::unique_ptr<SoundDevice> device = openDevice();
    if (!device) return;
    EngineGuard guard(session_.engineLock());
    device_ = std::move(device);
    movie_ = 0;  // the movie's sound starts over on the new device
}

void SoundOutput::restartFor(uint32_t movie) {
    // What is queued belongs to another movie: cut it, and count the device's
    // position from zero again.
    device_->reset();
    movie_ = movie;
    clockBase_ = movie ? session_.audioPosition() : 0;
    lastHeard_ = 0;
}

std::optional<uint64_t> SoundOutput::heardPosition() {
    if (!thread_) return std::nullopt;
    EngineGuard guard(session_.engineLock());
    if (!device_ || !movie_ || movie_ != session_.movieId()) return std::nullopt;
    const std::optional<uint64_t> heard = device_->heardFrames();
    if (!heard) return std::nullopt;
    lastHeard_ = std::max(lastHeard_, *heard);
    return clockBase_ + lastHeard_;
}

}  // namespace flashctl
