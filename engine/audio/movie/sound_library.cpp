#include "audio/movie/sound_library.h"

#include <algorithm>

#include "audio/adpcm.h"
#include "audio/uncompressed.h"
#include "swf/error.h"
#include "swf/tag_code.h"

namespace audio {

namespace {

using swf::SoundCoding;

// MP3SOUNDDATA: the samples to skip at the start (the encoder's latency),
// then frames.
void decodeMp3(const swf::DefineSound& sound, Mp3DecoderFactory mp3, size_t maxFrames, Pcm& pcm) {
    if (!mp3 || sound.data.size() < 2) return;
    std::vector<int16_t>& out = pcm.samples;
    const auto skip = size_t(std::max(0, int(int16_t(sound.data[0] | sound.data[1] << 8))));
    auto decoder = mp3(sound.format.rate(), sound.format.channels());
    if (!decoder) return;
    const size_t channels = size_t(sound.format.channels());
    // In pieces, so that a sound declaring few samples decodes little.
    constexpr size_t kPiece = 16 << 10;
    auto frames = sound.data.subspan(2);
    for (size_t at = 0; at < frames.size() && out.size() < (skip + maxFrames) * channels;
         at += kPiece) {
        if (!decoder->decode(frames.subspan(at, std::min(kPiece, frames.size() - at)), out)) break;
    }
    out.erase(out.begin(), out.begin() + ptrdiff_t(std::min(out.size(), skip * channels)));
    out.resize(std::min(out.size(), maxFrames * channels));
    // The frames' own rate: the rate field has no code for MP3's 48, 32,
    // 24, 16, 12 and 8 kHz.
    pcm.rate = decoder->sampleRate();
}

}  // namespace

std::shared_ptr<const Pcm> decodeEventSound(const swf::DefineSound& sound, Mp3DecoderFactory mp3) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = sound.format.rate();
    pcm->channels = sound.format.channels();
    // A declared count of 0 is taken as unknown: play what the data holds.
    const size_t maxFrames =
        sound.sampleCount ? std::min<size_t>(sound.sampleCount, kMaxSoundFrames) : kMaxSoundFrames;
    switch (static_cast<SoundCoding>(sound.format.coding)) {
        case SoundCoding::PcmNativeEndian:
        case SoundCoding::PcmLittleEndian:
            decodeUncompressed(sound.data, sound.format.sixteenBit, pcm->channels, maxFrames,
                               pcm->samples);
            break;
        case SoundCoding::Adpcm:
            decodeAdpcm(sound.data, pcm->channels, maxFrames, pcm->samples);
            break;
        case SoundCoding::Mp3:
            decodeMp3(sound, mp3, maxFrames, *pcm);
            break;
        default:
            // Nellymoser and Speex play as silence.
            return nullptr;
    }
    if (pcm->frames() == 0) return nullptr;
    return pcm;
}

SoundLibrary::SoundLibrary(const swf::Movie& movie, Mp3DecoderFactory mp3) : mp3_(mp3) {
    for (const swf::Frame& frame : movie.timeline.frames) {
        for (const swf::ControlTag& tag : frame.tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (!raw) continue;
            const auto code = static_cast<swf::TagCode>(raw->code);
            if (code == swf::TagCode::ExportAssets || code == swf::TagCode::SymbolClass) {
                for (auto& [id, name] : swf::exportedNames(movie, *raw))
                    names_.try_emplace(std::move(name), id);
            } else if (code == swf::TagCode::DefineSound) {
                swf::Reader r(raw->data, movie.header.version, 0, raw->code);
                try {
                    swf::DefineSound sound = swf::readDefineSound(r);
                    // The first definition of an id wins, as for characters.
                    sounds_.try_emplace(sound.id, Entry{sound, false, nullptr});
                } catch (const swf::Error&) {
                    // A sound too short to have its header plays as nothing.
                }
            }
        }
    }
}

std::shared_ptr<const Pcm> SoundLibrary::pcm(uint16_t id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.decoded) {
        e.pcm = decodeEventSound(e.tag, mp3_);
        e.decoded = true;
    }
    return e.pcm;
}

uint32_t SoundLibrary::dataBytes(uint16_t id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? 0 : uint32_t(it->second.tag.data.size());
}

std::optional<uint16_t> SoundLibrary::idOfName(const std::string& name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

}  // namespace audio
