#include "sound_output.h"

#include <algorithm>

#include "engine_lock.h"
#include "movie_session.h"
#include "now_seconds.h"

namespace flashctl {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
// The thread also wakes by itself, so that a lost device notification only
// delays the next buffer.
constexpr DWORD kLongestWaitMs = 50;
// Buffers handed back longer ago than this no longer bound the position: the
// device has stalled or stopped telling.
constexpr double kPlayedNewsLifetime = 0.5;
// A buffer comes back once the system's mixer has copied it, not once it is
// heard: what was copied still waits in the mixer's own periods (on Windows
// a few of 10 ms; under Wine, measured against a paced capture, about 25 ms).
constexpr uint64_t kMixerLatencyFrames = kRate * 25 / 1000;

WAVEFORMATEX outputFormat() {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = kChannels;
    f.nSamplesPerSec = kRate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = kBytesPerFrame;
    f.nAvgBytesPerSec = kRate * kBytesPerFrame;
    return f;
}

}  // namespace

bool SoundOutput::start() {
    if (thread_) return true;
    bufferDone_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    wake_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    bool ready = bufferDone_ && wake_ && device_.open(outputFormat(), bufferDone_.get());
    for (Buffer& b : buffers_) {
        b.header = {};
        b.header.lpData = reinterpret_cast<LPSTR>(b.samples.data());
        b.header.dwBufferLength = DWORD(sizeof(b.samples));
        b.queued = false;
        ready = ready && device_.prepare(b.header);
    }
    movie_ = 0;
    stopping_ = 0;
    if (ready) thread_.reset(CreateThread(nullptr, 0, &SoundOutput::threadMain, this, 0, nullptr));
    if (!thread_) {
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
    device_.close();
    for (Buffer& b : buffers_) b.queued = false;
    bufferDone_.reset();
    wake_.reset();
    movie_ = 0;
}

void SoundOutput::movieChanged() {
    if (wake_) SetEvent(wake_.get());
}

DWORD WINAPI SoundOutput::threadMain(void* self) {
    static_cast<SoundOutput*>(self)->run();
    return 0;
}

void SoundOutput::run() {
    const HANDLE events[] = {bufferDone_.get(), wake_.get()};
    while (!stopping_) {
        {
            EngineGuard guard(session_.engineLock());
            const uint32_t movie = session_.movieId();
            if (movie != movie_) restartFor(movie);
            collectPlayedBuffers();
            if (movie_) fillFreeBuffers();
        }
        WaitForMultipleObjects(2, events, FALSE, kLongestWaitMs);
    }
}

void SoundOutput::restartFor(uint32_t movie) {
    // What is queued belongs to another movie: cut it, and count the device's
    // position from zero again.
    waveOutReset(device_.get());
    for (Buffer& b : buffers_) b.queued = false;
    next_ = 0;
    movie_ = movie;
    clockBase_ = movie ? session_.audioPosition() : 0;
    queuedFrames_ = 0;
    lastRawPosition_ = 0;
    positionWraps_ = 0;
    playedEnd_ = 0;
    playedAt_ = -1;
    lastHeard_ = 0;
}

void SoundOutput::collectPlayedBuffers() {
    const double now = nowSeconds();
    for (Buffer& b : buffers_) {
        // The device sets WHDR_DONE from a thread of its own.
        const DWORD flags = *static_cast<const volatile DWORD*>(&b.header.dwFlags);
        if (!b.queued || !(flags & WHDR_DONE)) continue;
        b.queued = false;
        if (b.endFrame > playedEnd_) {
            playedEnd_ = b.endFrame;
            playedAt_ = now;
        }
    }
}

void SoundOutput::fillFreeBuffers() {
    while (!buffers_[next_].queued) {
        Buffer& b = buffers_[next_];
        session_.renderAudio(b.samples.data(), kFramesPerBuffer);
        b.header.dwFlags &= ~DWORD(WHDR_DONE);
        if (waveOutWrite(device_.get(), &b.header, sizeof(b.header)) != MMSYSERR_NOERROR) return;
        b.queued = true;
        queuedFrames_ += kFramesPerBuffer;
        b.endFrame = queuedFrames_;
        next_ = (next_ + 1) % buffers_.size();
    }
}

uint64_t SoundOutput::devicePosition() {
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device_.get(), &time, sizeof(time)) != MMSYSERR_NOERROR) return 0;
    DWORD raw = 0;
    uint64_t span = uint64_t(1) << 32;  // frames counted before the value wraps
    if (time.wType == TIME_SAMPLES) {
        raw = time.u.sample;
    } else if (time.wType == TIME_BYTES) {
        raw = time.u.cb / kBytesPerFrame;
        span /= kBytesPerFrame;
    } else {
        return 0;
    }
    if (raw < lastRawPosition_) ++positionWraps_;
    lastRawPosition_ = raw;
    return std::min(positionWraps_ * span + raw, queuedFrames_);
}

std::optional<uint64_t> SoundOutput::heardPosition() {
    if (!thread_) return std::nullopt;
    EngineGuard guard(session_.engineLock());
    if (!movie_ || movie_ != session_.movieId()) return std::nullopt;
    uint64_t heard = devicePosition();
    const double sinceBufferBack = nowSeconds() - playedAt_;
    if (playedAt_ >= 0 && sinceBufferBack < kPlayedNewsLifetime) {
        // Since the last buffer came back the device has played on at its
        // rate, but not beyond the buffer after it.
        const uint64_t playedOn =
            std::min<uint64_t>(uint64_t(sinceBufferBack * kRate), kFramesPerBuffer);
        heard = std::min(heard, playedEnd_ + playedOn);
    }
    heard -= std::min(heard, kMixerLatencyFrames);
    lastHeard_ = std::max(lastHeard_, heard);
    return clockBase_ + lastHeard_;
}

}  // namespace flashctl
