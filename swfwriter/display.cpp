#include "swfwriter/display.h"

#include "swfwriter/error.h"

namespace swfw {

Tag placeObject(uint16_t characterId, uint16_t depth, const Matrix& matrix,
                const std::optional<CxForm>& cxform) {
    Encoder e;
    e.u16(characterId);
    e.u16(depth);
    writeMatrix(e, matrix);
    if (cxform) writeCxForm(e, *cxform);
    return {kPlaceObject, e.take()};
}

namespace {

void writePlaceFlags(Encoder& e, const Place& p) {
    e.flag(!p.clipActions.empty());
    e.flag(p.clipDepth.has_value());
    e.flag(p.name.has_value());
    e.flag(p.ratio.has_value());
    e.flag(p.cxform.has_value());
    e.flag(p.matrix.has_value());
    e.flag(p.characterId.has_value());
    e.flag(p.move);
}

void writePlaceFields(Encoder& e, const Place& p) {
    if (p.characterId) e.u16(*p.characterId);
    if (p.matrix) writeMatrix(e, *p.matrix);
    if (p.cxform) writeCxFormWithAlpha(e, *p.cxform);
    if (p.ratio) e.u16(*p.ratio);
    if (p.name) e.string(*p.name);
    if (p.clipDepth) e.u16(*p.clipDepth);
}

void checkPlace(const Place& p) {
    if (!p.move && !p.characterId) {
        throw Error("placing at a free depth needs a character; set move to modify one");
    }
}

}  // namespace

Tag placeObject2(const Place& p) {
    checkPlace(p);
    if (p.className || p.hasImage || p.blendMode || p.cacheAsBitmap || p.visible ||
        p.backgroundColor || !p.filters.empty()) {
        throw Error(
            "class name, image, blend mode, bitmap caching, visibility, background and "
            "filters need PlaceObject3");
    }
    Encoder e;
    writePlaceFlags(e, p);
    e.u16(p.depth);
    writePlaceFields(e, p);
    e.bytes(p.clipActions);
    return {kPlaceObject2, e.take()};
}

Tag placeObject3(const Place& p) {
    checkPlace(p);
    Encoder e;
    writePlaceFlags(e, p);
    e.flag(false);  // reserved
    e.flag(p.backgroundColor.has_value());
    e.flag(p.visible.has_value());
    e.flag(p.hasImage);
    e.flag(p.className.has_value());
    e.flag(p.cacheAsBitmap.has_value());
    e.flag(p.blendMode.has_value());
    e.flag(!p.filters.empty());
    e.u16(p.depth);
    if (p.className) e.string(*p.className);
    writePlaceFields(e, p);
    if (!p.filters.empty()) writeFilterList(e, p.filters);
    if (p.blendMode) e.u8(*p.blendMode);
    if (p.cacheAsBitmap) e.u8(*p.cacheAsBitmap ? 1 : 0);
    if (p.visible) e.u8(*p.visible ? 1 : 0);
    if (p.backgroundColor) writeRgba(e, *p.backgroundColor);
    e.bytes(p.clipActions);
    return {kPlaceObject3, e.take()};
}

Tag removeObject(uint16_t characterId, uint16_t depth) {
    Encoder e;
    e.u16(characterId);
    e.u16(depth);
    return {kRemoveObject, e.take()};
}

Tag removeObject2(uint16_t depth) {
    Encoder e;
    e.u16(depth);
    return {kRemoveObject2, e.take()};
}

Tag defineScalingGrid(uint16_t characterId, const Rect& grid) {
    Encoder e;
    e.u16(characterId);
    writeRect(e, grid);
    return {kDefineScalingGrid, e.take()};
}

}  // namespace swfw
