// The tags a timeline runs frame by frame: display list changes, scripts, and
// the raw sound tags that later layers interpret.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "swf/filter.h"
#include "swf/types.h"

namespace swf {

// Events a clip's handlers answer, as the bits of CLIPEVENTFLAGS read as one
// little-endian word (SWF 5 movies store only the low 16 bits).
namespace clip_event {
constexpr uint32_t kLoad = 1u << 0;
constexpr uint32_t kEnterFrame = 1u << 1;
constexpr uint32_t kUnload = 1u << 2;
constexpr uint32_t kMouseMove = 1u << 3;
constexpr uint32_t kMouseDown = 1u << 4;
constexpr uint32_t kMouseUp = 1u << 5;
constexpr uint32_t kKeyDown = 1u << 6;
constexpr uint32_t kKeyUp = 1u << 7;
constexpr uint32_t kData = 1u << 8;
constexpr uint32_t kInitialize = 1u << 9;
constexpr uint32_t kPress = 1u << 10;
constexpr uint32_t kRelease = 1u << 11;
constexpr uint32_t kReleaseOutside = 1u << 12;
constexpr uint32_t kRollOver = 1u << 13;
constexpr uint32_t kRollOut = 1u << 14;
constexpr uint32_t kDragOver = 1u << 15;
constexpr uint32_t kDragOut = 1u << 16;
constexpr uint32_t kKeyPress = 1u << 17;
constexpr uint32_t kConstruct = 1u << 18;
}  // namespace clip_event

// One handler of a placed clip: the events it answers, the key for
// kKeyPress, and its action bytes.
struct ClipAction {
    uint32_t events = 0;
    uint8_t keyCode = 0;
    std::vector<uint8_t> actions;
    bool operator==(const ClipAction&) const = default;
};

// PlaceObject 1, 2 and 3 in one record. With characterId and !move it
// places a new object; with move and no characterId it modifies the object
// at depth; with both it replaces that object's character.
struct PlaceObject {
    uint8_t version = 1;
    uint16_t depth = 0;
    bool move = false;
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    // PlaceObject3 only.
    std::optional<std::string> className;
    std::optional<uint8_t> blendMode;
    std::optional<bool> cacheAsBitmap;
    std::optional<bool> visible;
    std::optional<std::vector<Filter>> filters;
    std::vector<ClipAction> clipActions;
    bool operator==(const PlaceObject&) const = default;
};

// RemoveObject (with character id) and RemoveObject2 (depth only).
struct RemoveObject {
    uint16_t depth = 0;
    std::optional<uint16_t> characterId;
    bool operator==(const RemoveObject&) const = default;
};

// A frame's script (DoAction): runs after the frame's display list changes.
struct DoAction {
    std::vector<uint8_t> actions;
    bool operator==(const DoAction&) const = default;
};

// A sprite's initialisation script (DoInitAction): runs once, the first time
// the frame holding it is reached, before that frame's own scripts.
struct InitAction {
    uint16_t spriteId = 0;
    std::vector<uint8_t> actions;
    bool operator==(const InitAction&) const = default;
};

// A tag kept as it was read so that the sound layer can interpret it later
// (StartSound, SoundStreamBlock, DefineSound...).
struct RawTag {
    uint16_t code = 0;
    std::vector<uint8_t> data;
    bool operator==(const RawTag&) const = default;
};

using ControlTag = std::variant<PlaceObject, RemoveObject, RawTag, DoAction, InitAction>;

}  // namespace swf
