#include "swfwriter/tag.h"

#include <string>

#include "swfwriter/error.h"

namespace swfw {

void writeTag(Encoder& e, const Tag& tag) {
    if (tag.code >= 1024) throw Error("tag code " + std::to_string(tag.code) + " out of range");
    if (tag.body.size() > 0xFFFFFFFFu) throw Error("tag body too long");
    const auto size = static_cast<uint32_t>(tag.body.size());
    if (tag.longHeader || size >= 0x3F) {
        e.u16(static_cast<uint32_t>(tag.code) << 6 | 0x3F);
        e.u32(size);
    } else {
        e.u16(static_cast<uint32_t>(tag.code) << 6 | size);
    }
    e.bytes(tag.body);
}

Tag end() {
    return {kEnd, {}};
}
Tag showFrame() {
    return {kShowFrame, {}};
}

Tag setBackgroundColor(Rgba color) {
    Encoder e;
    writeRgb(e, color);
    return {kSetBackgroundColor, e.take()};
}

Tag frameLabel(std::string_view name, bool namedAnchor) {
    Encoder e;
    e.string(name);
    if (namedAnchor) e.u8(1);
    return {kFrameLabel, e.take()};
}

Timeline& Timeline::add(Tag tag) {
    if (tag.code == kEnd) throw Error("End is added by the writer when the timeline is closed");
    if (tag.code == kShowFrame) {
        if (frames_ == 0xFFFF) throw Error("too many frames");
        ++frames_;
    }
    tags_.push_back(std::move(tag));
    return *this;
}

Timeline& Timeline::showFrame() {
    return add(swfw::showFrame());
}

void Timeline::writeTags(Encoder& e) const {
    for (const Tag& t : tags_) writeTag(e, t);
}

Tag defineSprite(uint16_t id, const Timeline& timeline) {
    for (const Tag& t : timeline.tags()) {
        if (t.code == kDefineSprite) throw Error("a sprite cannot define another sprite");
    }
    Encoder e;
    e.u16(id);
    e.u16(timeline.frameCount());
    timeline.writeTags(e);
    writeTag(e, end());
    return {kDefineSprite, e.take()};
}

}  // namespace swfw
