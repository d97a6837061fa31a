// The parsed movie: header, characters by id and the root timeline.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "swf/bitmap.h"
#include "swf/button.h"
#include "swf/control_tags.h"
#include "swf/font.h"
#include "swf/legacy_text.h"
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

    uint32_t frameCount() const { return static_cast<uint32_t>(frames.size()); }
    std::optional<uint32_t> frameOfLabel(const std::string& label) const;
    bool operator==(const Timeline&) const = default;
};

struct Sprite {
    uint16_t id = 0;
    uint16_t declaredFrameCount = 0;  // as the tag says; timeline holds what is there
    Timeline timeline;
    bool operator==(const Sprite&) const = default;
};

using Character = std::variant<Shape, MorphShape, Bitmap, Font, Text, EditText, Button, Sprite>;

// Names of the character kinds, for summaries and errors.
const char* characterKind(const Character& character);

struct Header {
    uint8_t version = 0;
    bool compressed = false;
    uint32_t fileLength = 0;  // uncompressed, header included
    Rect stage;               // twips
    uint16_t frameRate = 0;   // frames per second, unsigned 8.8
    uint16_t frameCount = 0;  // as declared
    bool operator==(const Header&) const = default;
};

struct Movie {
    Header header;
    Rgba background{255, 255, 255, 255};
    std::map<uint16_t, Character> characters;
    // DefineScalingGrid: the centre rectangle of a sprite's or button's
    // nine-slice grid (twips), by character id.
    std::map<uint16_t, Rect> scalingGrids;
    Timeline timeline;
    // Count of every tag read, by code, sprites' inner tags included.
    std::map<uint16_t, uint32_t> tagCounts;
    // The code page its strings were read in (old movies only), for what is
    // read from it later: tags kept raw and script strings.
    std::shared_ptr<const LegacyText> legacyText;

    const Character* character(uint16_t id) const;
    // Frames per second, never 0: files that say 0 play at 12 as players do.
    double frameRate() const;
};

// Parses a whole FWS or CWS file. Throws swf::Error on anything malformed.
// legacy decodes the strings of a movie of version 5 or below (none: they
// are kept as they are).
Movie parseMovie(std::span<const uint8_t> bytes, std::shared_ptr<const LegacyText> legacy = {});

// The names an ExportAssets or SymbolClass tag of the movie (kept raw) gives
// characters, as id and name; a damaged list gives the names before the damage.
std::vector<std::pair<uint16_t, std::string>> exportedNames(const Movie& movie, const RawTag& tag);

}  // namespace swf
