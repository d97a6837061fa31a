// PlaceObject 1/2/3 and RemoveObject 1/2.
#include "swf/parsers.h"

namespace swf {

namespace {

PlaceObject readPlaceObject1(Reader& r) {
    PlaceObject p;
    p.version = 1;
    p.characterId = r.u16();
    p.depth = r.u16();
    p.matrix = r.matrix();
    // The colour transform is there only when the tag has room for it.
    if (!r.atEnd()) p.colorTransform = r.cxform(false);
    return p;
}

}  // namespace

PlaceObject readPlaceObject(Reader& r, int placeVersion) {
    if (placeVersion == 1) return readPlaceObject1(r);
    PlaceObject p;
    p.version = static_cast<uint8_t>(placeVersion);
    uint8_t flags = r.u8();
    uint8_t flags3 = placeVersion >= 3 ? r.u8() : 0;
    p.move = flags & 0x01;
    bool hasClassName = flags3 & 0x08;
    p.depth = r.u16();
    if (hasClassName) p.className = r.string();
    if (flags & 0x02) p.characterId = r.u16();
    if (flags & 0x04) p.matrix = r.matrix();
    if (flags & 0x08) p.colorTransform = r.cxform(true);
    if (flags & 0x10) p.ratio = r.u16();
    if (flags & 0x20) p.name = r.string();
    if (flags & 0x40) p.clipDepth = r.u16();
    if (flags3 & 0x01) p.filters = readFilterList(r);
    if (flags3 & 0x02) p.blendMode = r.u8();
    if (flags3 & 0x04) p.cacheAsBitmap = r.u8() != 0;
    if (flags3 & 0x20) p.visible = r.u8() != 0;
    if (flags3 & 0x40) r.rgba();  // opaque background colour, not drawn
    if (flags & 0x80) {
        p.clipActions = readClipActions(r);
    }
    return p;
}

RemoveObject readRemoveObject(Reader& r, int removeVersion) {
    RemoveObject o;
    if (removeVersion == 1) o.characterId = r.u16();
    o.depth = r.u16();
    return o;
}

}  // namespace swf
