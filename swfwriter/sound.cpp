#include "swfwriter/sound.h"

#include <cmath>
#include <limits>
#include <string>

#include "audio/mp3_frame.h"
#include "swfwriter/error.h"

namespace swfw {

namespace {

void writeFormatByte(Encoder& e, SoundRate rate, bool sixteenBit, bool stereo) {
    e.ub(static_cast<uint32_t>(rate), 2);
    e.flag(sixteenBit);
    e.flag(stereo);
}

Tag streamHead(uint16_t code, const SoundStreamHead& h) {
    Encoder e;
    e.ub(0, 4);
    writeFormatByte(e, h.playbackRate, h.playbackSixteenBit, h.playbackStereo);
    e.ub(static_cast<uint32_t>(h.format), 4);
    writeFormatByte(e, h.rate, h.sixteenBit, h.stereo);
    e.u16(h.samplesPerBlock);
    if (h.format == SoundFormat::Mp3) e.s16(h.latencySeek);
    return {code, e.take()};
}

int16_t checkedSeek(long long seek) {
    if (seek < std::numeric_limits<int16_t>::min() || seek > std::numeric_limits<int16_t>::max())
        throw Error("MP3 seek samples " + std::to_string(seek) + " do not fit SeekSamples");
    return static_cast<int16_t>(seek);
}

// Skips an ID3v2 tag at the start of an MP3 file: "ID3", version, flags and
// a size in four 7-bit bytes, plus a footer when flagged.
size_t id3v2Length(std::span<const uint8_t> b) {
    if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
    const size_t size = size_t(b[6] & 0x7F) << 21 | size_t(b[7] & 0x7F) << 14 |
                        size_t(b[8] & 0x7F) << 7 | size_t(b[9] & 0x7F);
    return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

}  // namespace

SoundRate soundRate(int hertz) {
    switch (hertz) {
        case 5512:
        case 5513:
            return SoundRate::Hz5512;
        case 11025:
            return SoundRate::Hz11025;
        case 22050:
            return SoundRate::Hz22050;
        case 44100:
            return SoundRate::Hz44100;
        default:
            throw Error("a sound rate of " + std::to_string(hertz) +
                        " Hz is not one of 5512, 11025, 22050 and 44100");
    }
}

Tag defineSound(const DefineSound& d) {
    Encoder e;
    e.u16(d.id);
    e.ub(static_cast<uint32_t>(d.format), 4);
    writeFormatByte(e, d.rate, d.sixteenBit, d.stereo);
    e.u32(d.sampleCount);
    e.bytes(d.data);
    return {kDefineSound, e.take()};
}

std::vector<uint8_t> mp3SoundData(int16_t seekSamples, std::span<const uint8_t> frames) {
    Encoder e;
    e.s16(seekSamples);
    e.bytes(frames);
    return e.take();
}

void writeSoundInfo(Encoder& e, const SoundInfo& info) {
    e.ub(0, 2);
    e.flag(info.stop);
    e.flag(info.noMultiple);
    e.flag(info.envelope.has_value());
    e.flag(info.loops.has_value());
    e.flag(info.outPoint.has_value());
    e.flag(info.inPoint.has_value());
    if (info.inPoint) e.u32(*info.inPoint);
    if (info.outPoint) e.u32(*info.outPoint);
    if (info.loops) e.u16(*info.loops);
    if (info.envelope) {
        if (info.envelope->size() > 255) throw Error("a sound envelope holds at most 255 points");
        e.u8(static_cast<uint32_t>(info.envelope->size()));
        for (const EnvelopePoint& p : *info.envelope) {
            if (p.left > 32768 || p.right > 32768)
                throw Error("envelope levels go from 0 to 32768");
            e.u32(p.pos44);
            e.u16(p.left);
            e.u16(p.right);
        }
    }
}

Tag startSound(uint16_t soundId, const SoundInfo& info) {
    Encoder e;
    e.u16(soundId);
    writeSoundInfo(e, info);
    return {kStartSound, e.take()};
}

Tag defineButtonSound(uint16_t buttonId, const std::array<uint16_t, 4>& soundIds) {
    Encoder e;
    e.u16(buttonId);
    for (uint16_t id : soundIds) {
        e.u16(id);
        if (id != 0) writeSoundInfo(e, {});
    }
    return {kDefineButtonSound, e.take()};
}

Tag startSound2(std::string_view soundClassName, const SoundInfo& info) {
    Encoder e;
    e.string(soundClassName);
    writeSoundInfo(e, info);
    return {kStartSound2, e.take()};
}

Tag soundStreamHead(const SoundStreamHead& h) {
    return streamHead(kSoundStreamHead, h);
}
Tag soundStreamHead2(const SoundStreamHead& h) {
    return streamHead(kSoundStreamHead2, h);
}

Tag soundStreamBlock(std::span<const uint8_t> data) {
    // Players expect the long header on stream blocks whatever their size.
    return {kSoundStreamBlock, {data.begin(), data.end()}, true};
}

Tag mp3StreamBlock(uint16_t sampleCount, int16_t seekSamples, std::span<const uint8_t> frames) {
    Encoder e;
    e.u16(sampleCount);
    e.s16(seekSamples);
    e.bytes(frames);
    return {kSoundStreamBlock, e.take(), true};
}

Mp3StreamSound mp3StreamSound(std::span<const uint8_t> mp3File, double frameRate,
                              std::optional<int> latencySamples) {
    if (!(frameRate > 0)) throw Error("stream sound needs a frame rate above 0");
    // The frames: after any ID3v2 tag, up to the first byte that is not a
    // frame (an ID3v1 tag, junk).
    std::span<const uint8_t> rest = mp3File.subspan(std::min(id3v2Length(mp3File), mp3File.size()));
    int latency = latencySamples.value_or(0);
    if (auto info = audio::readLameInfoFrame(rest)) {
        if (!latencySamples) latency = info->encoderDelay + audio::kMp3DecoderDelay;
        rest = rest.subspan(audio::readMp3FrameHeader(rest)->frameBytes);
    }
    struct Frame {
        size_t offset, bytes;
    };
    std::vector<Frame> frames;
    Mp3StreamSound out;
    int samplesPerFrame = 0;
    for (size_t at = 0; at < rest.size();) {
        auto h = audio::readMp3FrameHeader(rest.subspan(at));
        if (!h || h->frameBytes > rest.size() - at) break;
        if (frames.empty()) {
            out.sampleRate = h->sampleRate;
            out.channels = h->channels;
            samplesPerFrame = h->samplesPerFrame;
        } else if (h->sampleRate != out.sampleRate || h->channels != out.channels) {
            throw Error("MP3 frames change rate or channels mid-stream");
        }
        frames.push_back({at, h->frameBytes});
        at += h->frameBytes;
    }
    if (frames.empty()) throw Error("no MP3 frame found");
    const SoundRate rate = soundRate(out.sampleRate);
    const double ideal = out.sampleRate / frameRate;  // samples per picture frame
    if (ideal + samplesPerFrame > 0xFFFF) throw Error("frame rate too low for MP3 stream blocks");

    // Each block takes the frames that keep the samples written at or
    // below the ideal count at the end of its picture frame (shifted by the
    // latency); its seek samples say where the picture frame's sound starts
    // within the block, so a player can start there.
    long long written = 0;
    size_t next = 0;
    for (long long k = 0; next < frames.size(); ++k) {
        const long long writtenBefore = written;
        const double idealEnd = double(k + 1) * ideal + latency;
        const size_t first = next;
        while (next < frames.size() && double(written + samplesPerFrame) <= idealEnd) {
            written += samplesPerFrame;
            ++next;
        }
        if (next == first) {
            out.blocks.push_back(mp3StreamBlock(0, 0, {}));
            continue;
        }
        const long long seek =
            k == 0 ? latency : std::llround(double(k) * ideal) - (writtenBefore - latency);
        const size_t from = frames[first].offset;
        const size_t to = frames[next - 1].offset + frames[next - 1].bytes;
        out.blocks.push_back(mp3StreamBlock(static_cast<uint16_t>(written - writtenBefore),
                                            checkedSeek(seek), rest.subspan(from, to - from)));
    }
    out.samples = static_cast<uint32_t>(written);

    SoundStreamHead head;
    head.playbackRate = head.rate = rate;
    head.playbackStereo = head.stereo = out.channels == 2;
    head.format = SoundFormat::Mp3;
    head.samplesPerBlock = static_cast<uint16_t>(std::lround(ideal));
    head.latencySeek = checkedSeek(latency);
    out.head = soundStreamHead2(head);
    return out;
}

}  // namespace swfw
