// Sound tags: DefineSound, StartSound and StartSound2 with their SOUNDINFO,
// SoundStreamHead and SoundStreamHead2, SoundStreamBlock, and MP3 stream
// sound cut from an MP3 file into one block per frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "swfwriter/tag.h"

namespace swfw {

// Coding formats as the file numbers them.
enum class SoundFormat : uint8_t {
    PcmNativeEndian = 0,
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    Speex = 11,
};

// The four rates a sound can have, by their two-bit code.
enum class SoundRate : uint8_t { Hz5512 = 0, Hz11025 = 1, Hz22050 = 2, Hz44100 = 3 };

// The code of a rate given in Hz (5512 or 5513, 11025, 22050, 44100); throws
// swfw::Error for any other.
SoundRate soundRate(int hertz);

struct DefineSound {
    uint16_t id = 0;
    SoundFormat format = SoundFormat::PcmLittleEndian;
    SoundRate rate = SoundRate::Hz44100;
    bool sixteenBit = true;
    bool stereo = false;
    uint32_t sampleCount = 0;  // per channel
    // SoundData as stored: samples, an ADPCM record, or for MP3 the
    // SeekSamples field and the frames (see mp3SoundData).
    std::vector<uint8_t> data{};
};

Tag defineSound(const DefineSound& d);

// MP3SOUNDDATA: SeekSamples, then the frames.
std::vector<uint8_t> mp3SoundData(int16_t seekSamples, std::span<const uint8_t> frames);

// SOUNDENVELOPE: a position in 44.1 kHz samples and levels 0..32768.
struct EnvelopePoint {
    uint32_t pos44 = 0;
    uint16_t left = 32768;
    uint16_t right = 32768;
};

// SOUNDINFO. Each optional field is written with its Has flag.
struct SoundInfo {
    bool stop = false;        // SyncStop: stop the sound instead
    bool noMultiple = false;  // SyncNoMultiple: not when it plays already
    std::optional<uint32_t> inPoint{};
    std::optional<uint32_t> outPoint{};
    std::optional<uint16_t> loops{};
    std::optional<std::vector<EnvelopePoint>> envelope{};
};

void writeSoundInfo(Encoder& e, const SoundInfo& info);

Tag startSound(uint16_t soundId, const SoundInfo& info = {});
// DefineButtonSound: the sound (0: none) a button plays as the pointer rolls
// out, rolls over, presses and releases, in that order.
Tag defineButtonSound(uint16_t buttonId, const std::array<uint16_t, 4>& soundIds);
Tag startSound2(std::string_view soundClassName, const SoundInfo& info = {});

struct SoundStreamHead {
    // Advisory playback format.
    SoundRate playbackRate = SoundRate::Hz44100;
    bool playbackSixteenBit = true;
    bool playbackStereo = false;
    // The blocks' format.
    SoundFormat format = SoundFormat::Mp3;
    SoundRate rate = SoundRate::Hz44100;
    bool sixteenBit = true;
    bool stereo = false;
    uint16_t samplesPerBlock = 0;  // average, per channel
    int16_t latencySeek = 0;       // MP3 only: the first block's SeekSamples
};

// SoundStreamHead (code 18) is meant for ADPCM and MP3 in 16 bits and
// SoundStreamHead2 (code 45) for any format; both write what they are given,
// so that tests can make the files old players met.
Tag soundStreamHead(const SoundStreamHead& h);
Tag soundStreamHead2(const SoundStreamHead& h);

// SoundStreamBlock with the data as given (samples or an ADPCM record).
Tag soundStreamBlock(std::span<const uint8_t> data);
// An MP3 block: SampleCount, SeekSamples, whole frames.
Tag mp3StreamBlock(uint16_t sampleCount, int16_t seekSamples, std::span<const uint8_t> frames);

// An MP3 file made stream sound for a timeline at frameRate: the head and
// one block per frame, each holding as many whole MP3 frames as keep the
// sound at or behind the picture, with the seek samples that let a player
// start at any frame. ID3 tags and LAME's information frame are left out;
// the latency (the samples before the sound, announced in the first block)
// is LAME's encoder delay plus the decoder's, or latencySamples when given.
struct Mp3StreamSound {
    Tag head;  // SoundStreamHead2
    std::vector<Tag> blocks;
    uint32_t samples = 0;  // per channel, in the MP3 frames
    int sampleRate = 0;
    int channels = 0;
};
// Throws swfw::Error when bytes hold no MP3 frame or frames change rate or
// channels.
Mp3StreamSound mp3StreamSound(std::span<const uint8_t> mp3File, double frameRate,
                              std::optional<int> latencySamples = std::nullopt);

}  // namespace swfw
