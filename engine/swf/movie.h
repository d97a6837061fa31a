// The parsed movie: header, characters by id and the root timeline.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "swf/bitmap.h"
#include "swf/button.h"
#include "swf/control_tags.h"
#include "swf/font.h"
#include "swf/shape.h"
#include "swf/types.h"

namespace swf {

struct Frame {
    std::vector<ControlTag> tags;  // in file order
    bool operator==(const Frame&) const = default;
};

// A sequence of frames, for the root movie or one sprite. Always at least one
// frame long once parsed.
struct Timeline {
    std::vector<Frame> frames;
    std::map<std::string, uint32_t> labels;  // label to 0-based frame

    uint32_t frame_count() const { return static_cast<uint32_t>(frames.size()); }
    std::optional<uint32_t> frame_of_label(const std::string& label) const;
    bool operator==(const Timeline&) const = default;
};

struct Sprite {
    uint16_t id = 0;
    uint16_t declared_frame_count = 0;  // as the tag says; timeline holds what is there
    Timeline timeline;
    bool operator==(const Sprite&) const = default;
};

using Character = std::variant<Shape, MorphShape, Bitmap, Font, Text, EditText, Button, Sprite>;

// Names of the character kinds, for summaries and errors.
const char* character_kind(const Character& character);

struct Header {
    uint8_t version = 0;
    bool compressed = false;
    uint32_t file_length = 0;  // uncompressed, header included
    Rect stage;                // twips
    uint16_t frame_rate = 0;   // frames per second, unsigned 8.8
    uint16_t frame_count = 0;  // as declared
    bool operator==(const Header&) const = default;
};

struct Movie {
    Header header;
    Rgba background{255, 255, 255, 255};
    std::map<uint16_t, Character> characters;
    Timeline timeline;
    // Count of every tag read, by code, sprites' inner tags included.
    std::map<uint16_t, uint32_t> tag_counts;

    const Character* character(uint16_t id) const;
    // Frames per second, never 0: files that say 0 play at 12 as players do.
    double frame_rate() const;
};

// Parses a whole FWS or CWS file. Throws swf::Error on anything malformed.
Movie parse_movie(std::span<const uint8_t> bytes);

}  // namespace swf
