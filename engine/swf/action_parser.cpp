// DoAction, DoInitAction and the clip actions of PlaceObject2/3.
#include "swf/parsers.h"

namespace swf {

namespace {

uint32_t readEventFlags(Reader& r) {
    return r.version() >= 6 ? r.u32() : r.u16();
}

std::vector<uint8_t> restOf(Reader& r) {
    auto bytes = r.rest();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

DoAction readDoAction(Reader& r) {
    return {restOf(r)};
}

InitAction readInitAction(Reader& r) {
    InitAction init;
    init.spriteId = r.u16();
    init.actions = restOf(r);
    return init;
}

std::vector<ClipAction> readClipActions(Reader& r) {
    r.u16();            // reserved
    readEventFlags(r);  // the union of the records' flags, which say it again
    std::vector<ClipAction> handlers;
    // Some tools leave out the end flag when the records fill the tag.
    while (!r.atEnd()) {
        ClipAction handler;
        handler.events = readEventFlags(r);
        if (handler.events == 0) break;
        size_t size = r.u32();
        if (size > r.remaining()) r.fail("clip action runs past the tag");
        Reader record = r.subReader(size, r.tag());
        if ((handler.events & clip_event::kKeyPress) && !record.atEnd())
            handler.keyCode = record.u8();
        handler.actions = restOf(record);
        handlers.push_back(std::move(handler));
    }
    return handlers;
}

}  // namespace swf
