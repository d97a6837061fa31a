// DoAction, DoInitAction and the clip actions of PlaceObject2/3.
#include "swf/parsers.h"

namespace swf {

namespace {

uint32_t read_event_flags(Reader& r) {
    return r.version() >= 6 ? r.u32() : r.u16();
}

std::vector<uint8_t> rest_of(Reader& r) {
    auto bytes = r.rest();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

DoAction read_do_action(Reader& r) {
    return {rest_of(r)};
}

InitAction read_init_action(Reader& r) {
    InitAction init;
    init.sprite_id = r.u16();
    init.actions = rest_of(r);
    return init;
}

std::vector<ClipAction> read_clip_actions(Reader& r) {
    r.u16();              // reserved
    read_event_flags(r);  // the union of the records' flags, which say it again
    std::vector<ClipAction> handlers;
    // Some tools leave out the end flag when the records fill the tag.
    while (!r.at_end()) {
        ClipAction handler;
        handler.events = read_event_flags(r);
        if (handler.events == 0) break;
        size_t size = r.u32();
        if (size > r.remaining()) r.fail("clip action runs past the tag");
        Reader record = r.sub_reader(size, r.tag());
        if ((handler.events & clip_event::kKeyPress) && !record.at_end())
            handler.key_code = record.u8();
        handler.actions = rest_of(record);
        handlers.push_back(std::move(handler));
    }
    return handlers;
}

}  // namespace swf
