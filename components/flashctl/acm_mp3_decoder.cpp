#include "acm_mp3_decoder.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstring>

#include "mp3_frame_queue.h"

namespace flashctl {
namespace {

// Frames handed to the codec per conversion, and room for their samples: at
// most 1152 per channel in a layer III frame. Windows' codec also returns
// less than it was given when the output is full, Wine's keeps the rest for
// the next call; both are handled by converting again.
constexpr size_t kFramesPerConversion = 8;
constexpr size_t kMaxFrameBytes = 1441;  // 320 kbit/s at 32 kHz, padded
constexpr size_t kSourceBytes = kFramesPerConversion * kMaxFrameBytes;
constexpr size_t kOutputBytes = (kFramesPerConversion + 1) * 1152 * 2 * sizeof(int16_t);
// A codec that keeps producing output from nothing would hang the caller.
constexpr int kMaxDrainingConversions = 16;

MPEGLAYER3WAVEFORMAT mp3Format(const audio::Mp3FrameHeader& frame) {
    MPEGLAYER3WAVEFORMAT f{};
    f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f.wfx.nChannels = WORD(frame.channels);
    f.wfx.nSamplesPerSec = DWORD(frame.sampleRate);
    // The nominal bit rate of the first frame; the codec reads each frame's own.
    f.wfx.nAvgBytesPerSec =
        DWORD(frame.frameBytes * size_t(frame.sampleRate) / size_t(frame.samplesPerFrame));
    f.wfx.nBlockAlign = 1;
    f.wfx.wBitsPerSample = 0;
    f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f.wID = MPEGLAYER3_ID_MPEG;
    f.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    f.nBlockSize = WORD(frame.frameBytes);
    f.nFramesPerBlock = 1;
    f.nCodecDelay = 0;
    return f;
}

WAVEFORMATEX pcmFormat(int sampleRate, int channels) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = WORD(channels);
    f.nSamplesPerSec = DWORD(sampleRate);
    f.wBitsPerSample = 16;
    f.nBlockAlign = WORD(channels * 2);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

// Appends samples of `from` channels as `to` channels: a mono stream in a
// sound declared stereo plays on both sides, a stereo one declared mono is
// mixed down.
void appendRemixed(const int16_t* samples, size_t count, int from, int to,
                   std::vector<int16_t>& pcm) {
    if (from == to) {
        pcm.insert(pcm.end(), samples, samples + count);
    } else if (from == 1) {
        for (size_t i = 0; i < count; ++i) pcm.insert(pcm.end(), 2, samples[i]);
    } else {
        for (size_t i = 0; i + 1 < count; i += 2)
            pcm.push_back(int16_t((int(samples[i]) + int(samples[i + 1])) / 2));
    }
}

class AcmMp3Decoder final : public audio::Mp3Decoder {
public:
    AcmMp3Decoder(int sampleRate, int channels) : declaredRate_(sampleRate), channels_(channels) {}
    ~AcmMp3Decoder() override { close(); }
    AcmMp3Decoder(const AcmMp3Decoder&) = delete;
    AcmMp3Decoder& operator=(const AcmMp3Decoder&) = delete;

    bool decode(std::span<const uint8_t> frames, std::vector<int16_t>& pcm) override {
        if (broken_) return false;
        queue_.push(frames);
        // The codec stream is opened for the format the frames really have,
        // which the movie's sound header only approximates.
        if (!stream_ && queue_.format() && !open(*queue_.format())) broken_ = true;
        while (!broken_) {
            const size_t n = queue_.take(source_, kFramesPerConversion);
            if (n == 0) break;
            held_ += audio::countMp3Frames({source_.data(), n}).samples;
            convert(n, pcm);
        }
        // The codec keeps at most the last frame for the next call; frames
        // it dropped as damaged are not held, they are lost.
        if (queue_.format()) held_ = std::min(held_, size_t(queue_.format()->samplesPerFrame));
        return !broken_;
    }

    size_t samplesHeld() const override { return held_; }

    int sampleRate() const override {
        return queue_.format() ? queue_.format()->sampleRate : declaredRate_;
    }
    int channels() const override { return channels_; }

    void reset() override {
        // A new codec stream rather than ACM_STREAMCONVERTF_START, which
        // Wine's codec answers by refusing the data that comes with it.
        close();
        queue_.clear();
        held_ = 0;
    }

private:
    bool open(const audio::Mp3FrameHeader& frame) {
        MPEGLAYER3WAVEFORMAT from = mp3Format(frame);
        WAVEFORMATEX to = pcmFormat(frame.sampleRate, frame.channels);
        if (acmStreamOpen(&stream_, nullptr, &from.wfx, &to, nullptr, 0, 0,
                          ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
            stream_ = nullptr;
            return false;
        }
        header_.cbStruct = sizeof(header_);
        header_.pbSrc = source_.data();
        header_.cbSrcLength = DWORD(source_.size());
        header_.pbDst = output_.data();
        header_.cbDstLength = DWORD(output_.size());
        if (acmStreamPrepareHeader(stream_, &header_, 0) != MMSYSERR_NOERROR) {
            acmStreamClose(stream_, 0);
            stream_ = nullptr;
            return false;
        }
        streamChannels_ = frame.channels;
        return true;
    }

    void close() {
        if (!stream_) return;
        // Unpreparing wants the lengths the header was prepared with.
        header_.cbSrcLength = DWORD(source_.size());
        header_.cbDstLength = DWORD(output_.size());
        acmStreamUnprepareHeader(stream_, &header_, 0);
        acmStreamClose(stream_, 0);
        stream_ = nullptr;
    }

    // Converts the n bytes of whole frames at the start of source_.
    void convert(size_t n, std::vector<int16_t>& pcm) {
        int draining = 0;
        while (n > 0 || draining > 0) {
            header_.cbSrcLength = DWORD(n);
            header_.cbSrcLengthUsed = 0;
            header_.cbDstLengthUsed = 0;
            const MMRESULT result =
                acmStreamConvert(stream_, &header_, ACM_STREAMCONVERTF_BLOCKALIGN);
            if (result != MMSYSERR_NOERROR) {
                // Asking an empty codec for more output may be refused.
                if (n > 0) broken_ = true;
                return;
            }
            const size_t used = std::min<size_t>(header_.cbSrcLengthUsed, n);
            const size_t produced = std::min<size_t>(header_.cbDstLengthUsed, output_.size());
            appendRemixed(reinterpret_cast<const int16_t*>(output_.data()),
                          produced / sizeof(int16_t), streamChannels_, channels_, pcm);
            held_ -= std::min(held_, produced / (sizeof(int16_t) * size_t(streamChannels_)));
            if (used == 0 && produced == 0) {
                // The codec will not take these frames: skip them as damaged.
                n = 0;
            } else if (used < n) {
                std::memmove(source_.data(), source_.data() + used, n - used);
                n -= used;
            } else {
                n = 0;
            }
            // A full output buffer may have left samples inside the codec.
            if (produced == output_.size())
                draining = draining < kMaxDrainingConversions ? draining + 1 : 0;
            else
                draining = 0;
        }
    }

    int declaredRate_;
    int channels_;
    int streamChannels_ = 0;
    bool broken_ = false;
    size_t held_ = 0;  // sample frames handed to the codec and not yet put out
    HACMSTREAM stream_ = nullptr;
    ACMSTREAMHEADER header_{};
    Mp3FrameQueue queue_;
    std::array<uint8_t, kSourceBytes> source_{};
    alignas(int16_t) std::array<uint8_t, kOutputBytes> output_{};
};

// Whether the system has a codec from MP3 to PCM at all.
bool codecInstalled(int channels) {
    audio::Mp3FrameHeader probe;
    probe.sampleRate = 44100;
    probe.channels = channels;
    probe.samplesPerFrame = 1152;
    probe.frameBytes = 417;  // 128 kbit/s
    probe.mpeg1 = true;
    MPEGLAYER3WAVEFORMAT from = mp3Format(probe);
    WAVEFORMATEX to = pcmFormat(44100, channels);
    return acmStreamOpen(nullptr, nullptr, &from.wfx, &to, nullptr, 0, 0, ACM_STREAMOPENF_QUERY) ==
           MMSYSERR_NOERROR;
}

}  // namespace

std::unique_ptr<audio::Mp3Decoder> makeAcmMp3Decoder(int sampleRate, int channels) {
    if (channels != 1 && channels != 2) return nullptr;
    static const bool installed = codecInstalled(2);
    if (!installed) return nullptr;
    return std::make_unique<AcmMp3Decoder>(sampleRate, channels);
}

}  // namespace flashctl
