// The movie's event sounds (DefineSound), decoded the first time they play,
// and the names that StartSound2 finds them by.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "audio/mp3_decoder.h"
#include "audio/pcm.h"
#include "swf/movie.h"
#include "swf/sound.h"

namespace audio {

// Decodes a DefineSound: the samples it declares, or fewer when its data
// holds fewer; nullptr when its coding cannot be played (Nellymoser, Speex,
// MP3 without a decoder) or nothing decodes.
std::shared_ptr<const Pcm> decodeEventSound(const swf::DefineSound& sound, Mp3DecoderFactory mp3);

class SoundLibrary {
public:
    // Reads the root timeline's DefineSound tags (a damaged one is left out)
    // and the names given to characters by ExportAssets and SymbolClass.
    SoundLibrary(const swf::Movie& movie, Mp3DecoderFactory mp3);

    // The decoded sound, decoding it on first use; nullptr when the movie
    // has no playable sound of that id.
    std::shared_ptr<const Pcm> pcm(uint16_t id);
    std::optional<uint16_t> idOfName(const std::string& name) const;
    // The size of its SoundData as stored; 0 when the movie has no sound
    // of that id.
    uint32_t dataBytes(uint16_t id) const;

private:
    struct Entry {
        swf::DefineSound tag;
        bool decoded = false;
        std::shared_ptr<const Pcm> pcm;
    };
    std::map<uint16_t, Entry> sounds_;
    std::map<std::string, uint16_t> names_;
    Mp3DecoderFactory mp3_;
};

}  // namespace audio
