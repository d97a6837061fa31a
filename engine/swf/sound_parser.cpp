// DefineSound, StartSound 1 and 2, SoundStreamHead 1 and 2, MP3 stream blocks.
#include "swf/sound.h"

namespace swf {

namespace {

SoundFormat readSoundFormat(BitReader& bits) {
    SoundFormat f;
    f.coding = static_cast<uint8_t>(bits.ub(4));
    f.rateCode = static_cast<uint8_t>(bits.ub(2));
    f.sixteenBit = bits.flag();
    f.stereo = bits.flag();
    return f;
}

}  // namespace

const char* soundCodingName(uint8_t coding) {
    switch (static_cast<SoundCoding>(coding)) {
        case SoundCoding::PcmNativeEndian:
            return "uncompressed";
        case SoundCoding::Adpcm:
            return "ADPCM";
        case SoundCoding::Mp3:
            return "MP3";
        case SoundCoding::PcmLittleEndian:
            return "uncompressed little-endian";
        case SoundCoding::Nellymoser16k:
            return "Nellymoser 16 kHz";
        case SoundCoding::Nellymoser8k:
            return "Nellymoser 8 kHz";
        case SoundCoding::Nellymoser:
            return "Nellymoser";
        case SoundCoding::Speex:
            return "Speex";
    }
    return "unknown";
}

int SoundFormat::rate() const {
    static constexpr int kRates[4] = {5512, 11025, 22050, 44100};
    return kRates[rateCode & 3];
}

DefineSound readDefineSound(Reader& r) {
    DefineSound d;
    d.id = r.u16();
    {
        BitReader bits(r);
        d.format = readSoundFormat(bits);
    }
    d.sampleCount = r.u32();
    d.data = r.rest();
    return d;
}

SoundInfo readSoundInfo(Reader& r) {
    SoundInfo info;
    bool hasEnvelope, hasLoops, hasOut, hasIn;
    {
        BitReader bits(r);
        bits.ub(2);
        info.stop = bits.flag();
        info.noMultiple = bits.flag();
        hasEnvelope = bits.flag();
        hasLoops = bits.flag();
        hasOut = bits.flag();
        hasIn = bits.flag();
    }
    if (hasIn) info.inPoint = r.u32();
    if (hasOut) info.outPoint = r.u32();
    if (hasLoops) info.loops = r.u16();
    if (hasEnvelope) {
        const uint8_t count = r.u8();
        r.checkCount(count, 8, "envelope points");
        auto& points = info.envelope.emplace();
        points.reserve(count);
        for (int i = 0; i < count; ++i) {
            SoundEnvelopePoint p;
            p.pos44 = r.u32();
            p.left = r.u16();
            p.right = r.u16();
            points.push_back(p);
        }
    }
    return info;
}

ButtonSounds readDefineButtonSound(Reader& r) {
    ButtonSounds b;
    b.buttonId = r.u16();
    for (StartSound& s : b.sounds) {
        s.soundId = r.u16();
        if (s.soundId != 0) s.info = readSoundInfo(r);
    }
    return b;
}

StartSound readStartSound(Reader& r, int startVersion) {
    StartSound s;
    if (startVersion == 2) {
        s.className = r.string();
    } else {
        s.soundId = r.u16();
    }
    s.info = readSoundInfo(r);
    return s;
}

SoundStreamHead readSoundStreamHead(Reader& r) {
    SoundStreamHead h;
    {
        BitReader bits(r);
        bits.ub(4);
        SoundFormat playback;
        playback.rateCode = static_cast<uint8_t>(bits.ub(2));
        playback.sixteenBit = bits.flag();
        playback.stereo = bits.flag();
        h.playback = playback;
        h.stream = readSoundFormat(bits);
    }
    h.samplesPerBlock = r.u16();
    // Some writers leave the latency out of short heads; it only matters
    // as a hint, the first block carries its own.
    if (h.stream.coding == static_cast<uint8_t>(SoundCoding::Mp3) && r.remaining() >= 2)
        h.latencySeek = r.i16();
    return h;
}

Mp3StreamBlock readMp3StreamBlock(Reader& r) {
    Mp3StreamBlock b;
    b.sampleCount = r.u16();
    b.seekSamples = r.i16();
    b.frames = r.rest();
    return b;
}

}  // namespace swf
