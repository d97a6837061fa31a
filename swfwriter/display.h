// Display list tags: PlaceObject 1 to 3 and RemoveObject 1 and 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "swfwriter/filters.h"
#include "swfwriter/records.h"
#include "swfwriter/tag.h"

namespace swfw {

// PlaceObject2 and PlaceObject3. Without characterId and with move set it
// modifies the object at depth; with both it replaces the character there.
struct Place {
    uint16_t depth = 1;
    bool move = false;
    std::optional<uint16_t> characterId{};
    std::optional<Matrix> matrix{};
    std::optional<CxForm> cxform{};
    std::optional<uint16_t> ratio{};
    std::optional<std::string> name{};
    std::optional<uint16_t> clipDepth{};
    std::vector<uint8_t> clipActions{};  // CLIPACTIONS, from swfw::clipActions
    // PlaceObject3 only.
    std::optional<std::string> className{};
    bool hasImage = false;
    std::optional<uint8_t> blendMode{};
    std::optional<bool> cacheAsBitmap{};
    std::optional<bool> visible{};
    std::optional<Rgba> backgroundColor{};
    std::vector<Filter> filters{};  // none: no filter list
};

Tag placeObject(uint16_t characterId, uint16_t depth, const Matrix& matrix,
                const std::optional<CxForm>& cxform = std::nullopt);
Tag placeObject2(const Place& p);
Tag placeObject3(const Place& p);

// Short forms for the common cases.
inline Place place(uint16_t characterId, uint16_t depth, const Matrix& m = {}) {
    Place p;
    p.depth = depth;
    p.characterId = characterId;
    p.matrix = m;
    return p;
}
inline Place modify(uint16_t depth, const Matrix& m) {
    Place p;
    p.depth = depth;
    p.move = true;
    p.matrix = m;
    return p;
}

Tag removeObject(uint16_t characterId, uint16_t depth);
Tag removeObject2(uint16_t depth);

// DefineScalingGrid: the centre of a sprite's or button's nine-slice grid.
Tag defineScalingGrid(uint16_t characterId, const Rect& grid);

}  // namespace swfw
