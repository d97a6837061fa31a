// A tag: its code and its body, and the timelines that hold tags (the movie's
// own and each sprite's).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "swfwriter/encoder.h"
#include "swfwriter/records.h"

namespace swfw {

// Tag codes of the tags this writer produces.
enum TagCode : uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kSetBackgroundColor = 9,
    kDefineFont = 10,
    kDefineText = 11,
    kDefineFontInfo = 13,
    kDefineSound = 14,
    kStartSound = 15,
    kDefineButtonSound = 17,
    kSoundStreamHead = 18,
    kSoundStreamBlock = 19,
    kDefineBitsLossless = 20,
    kDefineBitsJpeg2 = 21,
    kDefineShape2 = 22,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,
    kDefineText2 = 33,
    kDefineButton2 = 34,
    kDefineBitsJpeg3 = 35,
    kDefineBitsLossless2 = 36,
    kDefineEditText = 37,
    kDefineSprite = 39,
    kFrameLabel = 43,
    kSoundStreamHead2 = 45,
    kDefineMorphShape = 46,
    kDefineFont2 = 48,
    kDefineFontInfo2 = 62,
    kPlaceObject3 = 70,
    kDefineFont3 = 75,
    kDefineScalingGrid = 78,
    kDefineShape4 = 83,
    kDefineMorphShape2 = 84,
    kStartSound2 = 89,
};

struct Tag {
    uint16_t code = 0;
    std::vector<uint8_t> body{};
    // Some readers expect bitmap tags to carry the long header whatever their
    // length; the writer also uses it whenever the body is 63 bytes or more.
    bool longHeader = false;
};

// RECORDHEADER and body.
void writeTag(Encoder& e, const Tag& tag);

Tag end();
Tag showFrame();
Tag setBackgroundColor(Rgba color);
Tag frameLabel(std::string_view name, bool namedAnchor = false);

// A list of control tags; frames end at each ShowFrame.
class Timeline {
public:
    Timeline& add(Tag tag);
    Timeline& showFrame();
    Timeline& label(std::string_view name) { return add(frameLabel(name)); }
    // ShowFrame tags added so far.
    uint16_t frameCount() const { return frames_; }
    const std::vector<Tag>& tags() const { return tags_; }
    // The tags, each with its header, without a closing End tag.
    void writeTags(Encoder& e) const;

private:
    std::vector<Tag> tags_;
    uint16_t frames_ = 0;
};

// DefineSprite: the timeline's tags followed by End. The frame count is the
// number of ShowFrame tags in it.
Tag defineSprite(uint16_t id, const Timeline& timeline);

}  // namespace swfw
