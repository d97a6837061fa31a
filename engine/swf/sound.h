// Sound tags as plain records: DefineSound, StartSound and StartSound2 with
// their SOUNDINFO, the stream heads and MP3 stream blocks. The timeline keeps
// these tags raw (RawTag); the sound layer reads them with these parsers
// when it needs them, so that a damaged sound never stops the movie.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "swf/reader.h"

namespace swf {

// Coding formats by their number in the file.
enum class SoundCoding : uint8_t {
    PcmNativeEndian = 0,  // little-endian in every file met in practice
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    Speex = 11,
};

// The coding name as people write it ("MP3", "ADPCM"...), or "unknown".
const char* soundCodingName(uint8_t coding);

// The format byte of DefineSound and of a stream head's stream half.
struct SoundFormat {
    uint8_t coding = 0;    // a SoundCoding, or an unknown number
    uint8_t rateCode = 0;  // 0: 5.5 kHz, 1: 11 kHz, 2: 22 kHz, 3: 44 kHz
    bool sixteenBit = false;
    bool stereo = false;

    // The rate in Hz: 5512, 11025, 22050, 44100.
    int rate() const;
    int channels() const { return stereo ? 2 : 1; }
    bool operator==(const SoundFormat&) const = default;
};

struct DefineSound {
    uint16_t id = 0;
    SoundFormat format;
    uint32_t sampleCount = 0;       // per channel, as declared
    std::span<const uint8_t> data;  // SoundData, inside the tag's bytes
};

struct SoundEnvelopePoint {
    uint32_t pos44 = 0;  // 44.1 kHz samples from the sound's start
    uint16_t left = 0;   // 0..32768 is silence..full
    uint16_t right = 0;
    bool operator==(const SoundEnvelopePoint&) const = default;
};

struct SoundInfo {
    bool stop = false;
    bool noMultiple = false;
    std::optional<uint32_t> inPoint;   // samples of the sound's rate
    std::optional<uint32_t> outPoint;  // samples of the sound's rate
    uint16_t loops = 1;                // times played in all; 0 counts as 1
    std::optional<std::vector<SoundEnvelopePoint>> envelope;
    bool operator==(const SoundInfo&) const = default;
};

// StartSound names a sound by id; StartSound2 by class name (set instead).
struct StartSound {
    uint16_t soundId = 0;
    std::optional<std::string> className;
    SoundInfo info;
};

// DefineButtonSound: the sound each pointer transition of a button plays
// (soundId 0: none), in the tag's order.
enum class ButtonSoundEvent { RollOut, RollOver, Press, Release };
struct ButtonSounds {
    uint16_t buttonId = 0;
    std::array<StartSound, 4> sounds;  // by ButtonSoundEvent
};

struct SoundStreamHead {
    SoundFormat playback;  // advisory
    SoundFormat stream;
    uint16_t samplesPerBlock = 0;  // average, per channel
    int16_t latencySeek = 0;       // MP3 only
};

// An MP3 stream block: MP3STREAMSOUNDDATA.
struct Mp3StreamBlock {
    uint16_t sampleCount = 0;
    int16_t seekSamples = 0;
    std::span<const uint8_t> frames;  // inside the tag's bytes
};

// Each reads the body of its tag; every span points into the reader's data.
// They throw swf::Error when the body is cut short.
DefineSound readDefineSound(Reader& r);
SoundInfo readSoundInfo(Reader& r);
StartSound readStartSound(Reader& r, int startVersion);  // StartSound, StartSound2
ButtonSounds readDefineButtonSound(Reader& r);
SoundStreamHead readSoundStreamHead(Reader& r);  // SoundStreamHead and 2
Mp3StreamBlock readMp3StreamBlock(Reader& r);

}  // namespace swf
