#include "audio_client_device.h"

// clang-format off
#include <mmdeviceapi.h>
// clang-format on

#include <algorithm>

#include "movie_session.h"
#include "now_seconds.h"

namespace flashctl {
namespace {

using Microsoft::WRL::ComPtr;

// The position read after a feed is carried on at the sound's rate until the
// next reading, but never further than this: a device or thread that stalls
// holds the picture back instead of letting it run ahead of the sound.
constexpr double kLongestCarry = 0.1;
// The system converts our format to its mixer's when they differ.
constexpr DWORD kConvertFormat =
    AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;

}  // namespace

std::unique_ptr<AudioClientDevice> AudioClientDevice::open() {
    ComPtr<IMMDeviceEnumerator> devices;
    ComPtr<IMMDevice> endpoint;
    std::unique_ptr<AudioClientDevice> d(new AudioClientDevice);
    const WAVEFORMATEX format = soundFormat();
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&devices))) ||
        FAILED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint)) ||
        FAILED(endpoint->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr,
                                  reinterpret_cast<void**>(d->client_.GetAddressOf()))) ||
        FAILED(d->client_->Initialize(AUDCLNT_SHAREMODE_SHARED, kConvertFormat, kBufferDuration, 0,
                                      &format, nullptr)) ||
        FAILED(d->client_->GetBufferSize(&d->bufferFrames_)) ||
        FAILED(d->client_->GetService(IID_PPV_ARGS(&d->render_))) ||
        FAILED(d->client_->GetService(IID_PPV_ARGS(&d->clock_))) ||
        FAILED(d->clock_->GetFrequency(&d->clockFrequency_)) || d->clockFrequency_ == 0)
        return nullptr;
    return d;
}

AudioClientDevice::~AudioClientDevice() {
    if (client_) client_->Stop();
}

void AudioClientDevice::reset() {
    // Stopped, the stream can be emptied, and its position starts from zero.
    client_->Stop();
    failed_ = failed_ || FAILED(client_->Reset());
    started_ = false;
    fedFrames_ = 0;
    readFrames_ = 0;
    readAt_ = -1;
}

void AudioClientDevice::feed(MovieSession& session) {
    if (failed_) return;
    UINT32 queued = 0;
    BYTE* data = nullptr;
    if (FAILED(client_->GetCurrentPadding(&queued))) {
        failed_ = true;
        return;
    }
    const UINT32 room = bufferFrames_ - std::min(queued, bufferFrames_);
    if (room > 0) {
        if (FAILED(render_->GetBuffer(room, &data))) {
            failed_ = true;
            return;
        }
        session.renderAudio(reinterpret_cast<int16_t*>(data), room);
        render_->ReleaseBuffer(room, 0);
        fedFrames_ += room;
    }
    if (!started_) {
        failed_ = FAILED(client_->Start());
        started_ = !failed_;
    }
    readPosition();
}

void AudioClientDevice::readPosition() {
    UINT64 position = 0;
    UINT64 at = 0;  // the moment it holds for, in 100 ns steps of the performance counter
    if (FAILED(clock_->GetPosition(&position, &at))) {
        failed_ = true;
        return;
    }
    readFrames_ = std::min<uint64_t>(position * kSoundRate / clockFrequency_, fedFrames_);
    readAt_ = at ? double(at) * 1e-7 : nowSeconds();
}

std::optional<uint64_t> AudioClientDevice::heardFrames() {
    if (failed_) return std::nullopt;
    if (readAt_ < 0) return 0;
    const double carry = std::clamp(nowSeconds() - readAt_, 0.0, kLongestCarry);
    return std::min(readFrames_ + uint64_t(carry * kSoundRate), fedFrames_);
}

}  // namespace flashctl
