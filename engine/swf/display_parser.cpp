// PlaceObject 1/2/3 and RemoveObject 1/2.
#include "swf/parsers.h"

namespace swf {

namespace {

PlaceObject read_place_object1(Reader& r) {
    PlaceObject p;
    p.version = 1;
    p.character_id = r.u16();
    p.depth = r.u16();
    p.matrix = r.matrix();
    // The colour transform is there only when the tag has room for it.
    if (!r.at_end()) p.color_transform = r.cxform(false);
    return p;
}

}  // namespace

PlaceObject read_place_object(Reader& r, int place_version) {
    if (place_version == 1) return read_place_object1(r);
    PlaceObject p;
    p.version = static_cast<uint8_t>(place_version);
    uint8_t flags = r.u8();
    uint8_t flags3 = place_version >= 3 ? r.u8() : 0;
    p.move = flags & 0x01;
    bool has_class_name = flags3 & 0x08;
    p.depth = r.u16();
    if (has_class_name) p.class_name = r.string();
    if (flags & 0x02) p.character_id = r.u16();
    if (flags & 0x04) p.matrix = r.matrix();
    if (flags & 0x08) p.color_transform = r.cxform(true);
    if (flags & 0x10) p.ratio = r.u16();
    if (flags & 0x20) p.name = r.string();
    if (flags & 0x40) p.clip_depth = r.u16();
    if (flags3 & 0x01) p.filters = read_filter_list(r);
    if (flags3 & 0x02) p.blend_mode = r.u8();
    if (flags3 & 0x04) p.cache_as_bitmap = r.u8() != 0;
    if (flags3 & 0x20) p.visible = r.u8() != 0;
    if (flags3 & 0x40) r.rgba();  // opaque background colour, not drawn
    if (flags & 0x80) {
        p.clip_actions = read_clip_actions(r);
    }
    return p;
}

RemoveObject read_remove_object(Reader& r, int remove_version) {
    RemoveObject o;
    if (remove_version == 1) o.character_id = r.u16();
    o.depth = r.u16();
    return o;
}

}  // namespace swf
