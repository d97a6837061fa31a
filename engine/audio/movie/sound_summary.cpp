#include "audio/movie/sound_summary.h"

#include "audio/movie/stream_track.h"
#include "swf/error.h"
#include "swf/sound.h"
#include "swf/tag_code.h"

namespace audio {

namespace {

using swf::SoundCoding;

bool playable(uint8_t coding) {
    switch (static_cast<SoundCoding>(coding)) {
        case SoundCoding::PcmNativeEndian:
        case SoundCoding::PcmLittleEndian:
        case SoundCoding::Adpcm:
        case SoundCoding::Mp3:
            return true;
        default:
            return false;
    }
}

std::string describe(const swf::SoundFormat& f) {
    std::string out = swf::soundCodingName(f.coding);
    out += ", " + std::to_string(f.rate()) + " Hz, " + (f.stereo ? "stereo" : "mono");
    const auto coding = static_cast<SoundCoding>(f.coding);
    if (coding == SoundCoding::PcmNativeEndian || coding == SoundCoding::PcmLittleEndian)
        out += f.sixteenBit ? ", 16-bit" : ", 8-bit";
    return out;
}

std::string silence(uint8_t coding) {
    return playable(coding) ? "" : " (plays as silence)";
}

void describeStream(const std::string& owner, const swf::Timeline& timeline, uint8_t version,
                    std::string& out) {
    StreamTrack track(timeline, version);
    if (track.heads().empty()) return;
    for (const swf::SoundStreamHead& head : track.heads()) {
        out += "  " + owner + ": " + describe(head.stream) + ", " +
               std::to_string(head.samplesPerBlock) + " samples a block" +
               silence(head.stream.coding) + "\n";
    }
    out += "  " + owner + ": " + std::to_string(track.blockCount()) + " blocks in " +
           std::to_string(track.frameCount()) + " frames\n";
}

}  // namespace

std::string summarizeSounds(const swf::Movie& movie) {
    std::string sounds;
    for (const swf::Frame& frame : movie.timeline.frames) {
        for (const swf::ControlTag& tag : frame.tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (!raw || raw->code != uint16_t(swf::TagCode::DefineSound)) continue;
            swf::Reader r(raw->data, movie.header.version, 0, raw->code);
            try {
                const swf::DefineSound d = swf::readDefineSound(r);
                sounds += "  sound " + std::to_string(d.id) + ": " + describe(d.format) + ", " +
                          std::to_string(d.sampleCount) + " samples" + silence(d.format.coding) +
                          "\n";
            } catch (const swf::Error&) {
                sounds += "  a DefineSound too short to read (plays as silence)\n";
            }
        }
    }
    std::string streams;
    describeStream("root", movie.timeline, movie.header.version, streams);
    for (const auto& [id, character] : movie.characters) {
        if (const auto* sprite = std::get_if<swf::Sprite>(&character))
            describeStream("sprite " + std::to_string(id), sprite->timeline, movie.header.version,
                           streams);
    }
    std::string out;
    if (!sounds.empty()) out += "event sounds:\n" + sounds;
    if (!streams.empty()) out += "stream sound:\n" + streams;
    return out;
}

}  // namespace audio
