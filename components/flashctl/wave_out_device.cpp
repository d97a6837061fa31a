#include "wave_out_device.h"

#include <algorithm>

#include "movie_session.h"
#include "now_seconds.h"

namespace flashctl {
namespace {

// Buffers handed back longer ago than this no longer bound the position: the
// device has stalled or stopped telling.
constexpr double kPlayedNewsLifetime = 0.5;
// A buffer comes back once the system's mixer has copied it, not once it is
// heard: what was copied still waits in the mixer's own periods, a few of
// 10 ms.
constexpr uint64_t kMixerLatencyFrames = kSoundRate * 25 / 1000;

}  // namespace

std::unique_ptr<WaveOutDevice> WaveOutDevice::open() {
    std::unique_ptr<WaveOutDevice> d(new WaveOutDevice);
    d->bufferDone_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!d->bufferDone_ || !d->device_.open(soundFormat(), d->bufferDone_.get())) return nullptr;
    for (Buffer& b : d->buffers_) {
        b.header.lpData = reinterpret_cast<LPSTR>(b.samples.data());
        b.header.dwBufferLength = DWORD(sizeof(b.samples));
        if (!d->device_.prepare(b.header)) return nullptr;
    }
    return d;
}

// Closing hands every queued buffer back before the buffers go.
WaveOutDevice::~WaveOutDevice() {
    device_.close();
}

void WaveOutDevice::reset() {
    waveOutReset(device_.get());
    for (Buffer& b : buffers_) b.queued = false;
    next_ = 0;
    queuedFrames_ = 0;
    lastRawPosition_ = 0;
    positionWraps_ = 0;
    playedEnd_ = 0;
    playedAt_ = -1;
}

void WaveOutDevice::feed(MovieSession& session) {
    collectPlayedBuffers();
    while (!buffers_[next_].queued) {
        Buffer& b = buffers_[next_];
        session.renderAudio(b.samples.data(), kFramesPerBuffer);
        b.header.dwFlags &= ~DWORD(WHDR_DONE);
        if (waveOutWrite(device_.get(), &b.header, sizeof(b.header)) != MMSYSERR_NOERROR) return;
        b.queued = true;
        queuedFrames_ += kFramesPerBuffer;
        b.endFrame = queuedFrames_;
        next_ = (next_ + 1) % buffers_.size();
    }
}

void WaveOutDevice::collectPlayedBuffers() {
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

std::optional<uint64_t> WaveOutDevice::devicePosition() {
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device_.get(), &time, sizeof(time)) != MMSYSERR_NOERROR)
        return std::nullopt;
    DWORD raw = 0;
    uint64_t span = uint64_t(1) << 32;  // frames counted before the value wraps
    if (time.wType == TIME_SAMPLES) {
        raw = time.u.sample;
    } else if (time.wType == TIME_BYTES) {
        raw = time.u.cb / kSoundBytesPerFrame;
        span /= kSoundBytesPerFrame;
    } else {
        return std::nullopt;
    }
    if (raw < lastRawPosition_) ++positionWraps_;
    lastRawPosition_ = raw;
    return std::min(positionWraps_ * span + raw, queuedFrames_);
}

std::optional<uint64_t> WaveOutDevice::heardFrames() {
    const std::optional<uint64_t> position = devicePosition();
    if (!position) return std::nullopt;
    uint64_t heard = *position;
    const double sinceBufferBack = nowSeconds() - playedAt_;
    if (playedAt_ >= 0 && sinceBufferBack < kPlayedNewsLifetime) {
        // Since the last buffer came back the device has played on at its
        // rate, but not beyond the buffer after it.
        const uint64_t playedOn =
            std::min<uint64_t>(uint64_t(sinceBufferBack * kSoundRate), kFramesPerBuffer);
        heard = std::min(heard, playedEnd_ + playedOn);
    }
    return heard - std::min(heard, kMixerLatencyFrames);
}

}  // namespace flashctl
