// The engine's one way to decode MP3. The engine holds no MP3 decoder of its
// own: each host supplies one (libmpg123 natively, the system's ACM codec in
// the Windows control), so the portable library links no codec at all.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace audio {

// Decodes MPEG-1/2/2.5 layer III frames to interleaved signed 16-bit PCM.
// Implementations: libmpg123 natively, the system's ACM codec on Windows.
class Mp3Decoder {
public:
    virtual ~Mp3Decoder() = default;
    // Appends the PCM of the whole frames in `frames` to `pcm` (interleaved,
    // channels() channels). A partial trailing frame is kept for the next call;
    // corrupt frames are skipped. Returns false when the decoder is unusable.
    virtual bool decode(std::span<const uint8_t> frames, std::vector<int16_t>& pcm) = 0;
    // Sample frames (per channel) of frames already given that have not come
    // out yet: some codecs put out a frame only once the next one has come
    // in. They come out first on the next call.
    virtual size_t samplesHeld() const { return 0; }
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Forgets buffered input and decoder state (a stream restarts or seeks).
    virtual void reset() = 0;
};

// Makes a decoder for a stream declared with this rate and channel count;
// nullptr when MP3 cannot be decoded here (the sound then plays as silence).
using Mp3DecoderFactory = std::unique_ptr<Mp3Decoder> (*)(int sampleRate, int channels);

}  // namespace audio
