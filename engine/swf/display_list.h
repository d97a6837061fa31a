// The runtime side of a timeline: a playhead and the objects it has placed,
// ordered by depth. Sprites placed on it carry their own nested instance,
// which advances whenever its parent advances.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "swf/movie.h"
#include "swf/types.h"

namespace swf {

class TimelineInstance;

struct DisplayObject {
    uint16_t depth = 0;
    uint16_t character_id = 0;
    Matrix matrix;
    ColorTransform color_transform;
    uint16_t ratio = 0;  // morph position, 0..65535
    std::string name;
    uint16_t clip_depth = 0;  // nonzero: a mask over depths up to this one
    uint8_t blend_mode = 0;
    bool visible = true;
    // Set when character_id is a sprite.
    std::unique_ptr<TimelineInstance> sprite;
};

// Objects ordered from the bottom (lowest depth) up.
using DisplayList = std::map<uint16_t, DisplayObject>;

class TimelineInstance {
public:
    // movie must outlive the instance; timeline is the root's or a sprite's.
    TimelineInstance(const Movie& movie, const Timeline& timeline);
    ~TimelineInstance();
    TimelineInstance(const TimelineInstance&) = delete;
    TimelineInstance& operator=(const TimelineInstance&) = delete;

    uint32_t current_frame() const { return current_; }  // 0-based
    uint32_t frame_count() const { return timeline_.frame_count(); }
    const DisplayList& display_list() const { return objects_; }

    // Advances one frame (nested sprites too). At the last frame it wraps to
    // the first when loop is true, otherwise stays and returns false.
    bool next_frame(bool loop = true);
    // Goes to a 0-based frame (clamped). Nested sprites do not advance.
    void goto_frame(uint32_t frame);
    bool goto_label(const std::string& label);

private:
    void enter_frame(uint32_t frame);
    void apply(const ControlTag& tag);
    void place(const PlaceObject& place);
    void advance_children();

    const Movie& movie_;
    const Timeline& timeline_;
    uint32_t current_ = 0;
    DisplayList objects_;
};

}  // namespace swf
