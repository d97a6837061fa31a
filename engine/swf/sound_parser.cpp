// DefineSound, StartSound 1 and 2, SoundStreamHead 1 and 2, MP3 stream blocks.
#include "swf/sound.h"

namespace swf {

namespace {

SoundFormat read_sound_format(BitReader& bits) {
    SoundFormat f;
    f.coding = static_cast<uint8_t>(bits.ub(4));
    f.rate_code = static_cast<uint8_t>(bits.ub(2));
    f.sixteen_bit = bits.flag();
    f.stereo = bits.flag();
    return f;
}

}  // namespace

const char* sound_coding_name(uint8_t coding) {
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
    return kRates[rate_code & 3];
}

DefineSound read_define_sound(Reader& r) {
    DefineSound d;
    d.id = r.u16();
    {
        BitReader bits(r);
        d.format = read_sound_format(bits);
    }
    d.sample_count = r.u32();
    d.data = r.rest();
    return d;
}

SoundInfo read_sound_info(Reader& r) {
    SoundInfo info;
    bool has_envelope, has_loops, has_out, has_in;
    {
        BitReader bits(r);
        bits.ub(2);
        info.stop = bits.flag();
        info.no_multiple = bits.flag();
        has_envelope = bits.flag();
        has_loops = bits.flag();
        has_out = bits.flag();
        has_in = bits.flag();
    }
    if (has_in) info.in_point = r.u32();
    if (has_out) info.out_point = r.u32();
    if (has_loops) info.loops = r.u16();
    if (has_envelope) {
        const uint8_t count = r.u8();
        r.check_count(count, 8, "envelope points");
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

ButtonSounds read_define_button_sound(Reader& r) {
    ButtonSounds b;
    b.button_id = r.u16();
    for (StartSound& s : b.sounds) {
        s.sound_id = r.u16();
        if (s.sound_id != 0) s.info = read_sound_info(r);
    }
    return b;
}

StartSound read_start_sound(Reader& r, int start_version) {
    StartSound s;
    if (start_version == 2) {
        s.class_name = r.string();
    } else {
        s.sound_id = r.u16();
    }
    s.info = read_sound_info(r);
    return s;
}

SoundStreamHead read_sound_stream_head(Reader& r) {
    SoundStreamHead h;
    {
        BitReader bits(r);
        bits.ub(4);
        SoundFormat playback;
        playback.rate_code = static_cast<uint8_t>(bits.ub(2));
        playback.sixteen_bit = bits.flag();
        playback.stereo = bits.flag();
        h.playback = playback;
        h.stream = read_sound_format(bits);
    }
    h.samples_per_block = r.u16();
    // Some writers leave the latency out of short heads; it only matters
    // as a hint, the first block carries its own.
    if (h.stream.coding == static_cast<uint8_t>(SoundCoding::Mp3) && r.remaining() >= 2)
        h.latency_seek = r.i16();
    return h;
}

Mp3StreamBlock read_mp3_stream_block(Reader& r) {
    Mp3StreamBlock b;
    b.sample_count = r.u16();
    b.seek_samples = r.i16();
    b.frames = r.rest();
    return b;
}

}  // namespace swf
