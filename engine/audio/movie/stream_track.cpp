#include "audio/movie/stream_track.h"

#include "swf/error.h"
#include "swf/tag_code.h"

namespace audio {

namespace {
constexpr size_t kNoHead = size_t(-1);
}

StreamTrack::StreamTrack(const swf::Timeline& timeline, uint8_t version) {
    size_t head = kNoHead;
    blocks_.resize(timeline.frames.size(), Block{{}, kNoHead});
    for (size_t f = 0; f < timeline.frames.size(); ++f) {
        for (const swf::ControlTag& tag : timeline.frames[f].tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (!raw) continue;
            const auto code = static_cast<swf::TagCode>(raw->code);
            if (code == swf::TagCode::SoundStreamHead || code == swf::TagCode::SoundStreamHead2) {
                swf::Reader r(raw->data, version, 0, raw->code);
                try {
                    heads_.push_back(swf::readSoundStreamHead(r));
                    head = heads_.size() - 1;
                } catch (const swf::Error&) {
                    // The blocks that follow keep the previous head, if any.
                }
            } else if (code == swf::TagCode::SoundStreamBlock && head != kNoHead &&
                       blocks_[f].head == kNoHead) {
                blocks_[f] = {raw->data, head};
                ++blockCount_;
            }
        }
    }
}

const StreamTrack::Block* StreamTrack::block(uint32_t frame) const {
    if (frame >= blocks_.size() || blocks_[frame].head == kNoHead) return nullptr;
    return &blocks_[frame];
}

}  // namespace audio
