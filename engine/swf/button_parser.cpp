// DefineButton 1/2 and DefineButtonCxform.
#include "swf/parsers.h"

namespace swf {

namespace {

// Appends one record and returns true. A zero flags byte is the list's terminator: it returns
// false and appends nothing.
bool readButtonRecord(Reader& r, int buttonVersion, std::vector<ButtonRecord>& out) {
    uint8_t flags = r.u8();
    if (flags == 0) return false;
    ButtonRecord b;
    b.stateHitTest = flags & 0b1000;
    b.stateDown = flags & 0b0100;
    b.stateOver = flags & 0b0010;
    b.stateUp = flags & 0b0001;
    b.characterId = r.u16();
    b.depth = r.u16();
    b.matrix = r.matrix();
    // Version 1 records end at the matrix. For version 2 the reading order matters, since each
    // field starts where the last one ended: the colour transform, then filters and blend mode
    // where flagged.
    if (buttonVersion >= 2) {
        b.colorTransform = r.cxform(true);
        if (flags & 0b010000) b.filters = readFilterList(r);
        if (flags & 0b100000) b.blendMode = r.u8();
    }
    out.push_back(b);
    return true;
}

}  // namespace

Button readDefineButton(Reader& r, int buttonVersion) {
    Button b;
    b.version = static_cast<uint8_t>(buttonVersion);
    b.id = r.u16();
    size_t actionsAt = 0;
    if (buttonVersion >= 2) {
        b.trackAsMenu = r.u8() & 1;
        // The offset counts from its own first byte, so the position is taken before reading it: a
        // field at 3 holding 20 puts the actions at 23.
        size_t offsetField = r.position();
        uint16_t offset = r.u16();
        if (offset != 0) actionsAt = offsetField + offset;
    }
    while (!r.atEnd() && readButtonRecord(r, buttonVersion, b.records)) {
    }
    if (buttonVersion < 2) {
        // DefineButton's single action list runs on release.
        auto actions = r.rest();
        b.actions.push_back({0x0800, {actions.begin(), actions.end()}});
        return b;
    }
    if (actionsAt == 0) return b;
    // The subtraction below is unsigned and would wrap for an offset pointing back into the
    // records.
    if (actionsAt < r.position()) r.fail("button actions overlap its records");
    r.skip(actionsAt - r.position());
    while (!r.atEnd()) {
        size_t size = r.u16();
        uint16_t conditions = static_cast<uint16_t>(r.u8() << 8);
        conditions |= r.u8();
        // The size includes its own two bytes and the two condition bytes, so 10 leaves 6 bytes of
        // actions. Zero marks the last action, which takes all that remains.
        size_t body = size == 0 ? r.remaining() : size < 4 ? 0 : size - 4;
        if (body > r.remaining()) r.fail("button action runs past the tag");
        auto actions = r.bytes(body);
        b.actions.push_back({conditions, {actions.begin(), actions.end()}});
        if (size == 0) break;
    }
    return b;
}

ButtonCxform readDefineButtonCxform(Reader& r) {
    ButtonCxform c;
    c.buttonId = r.u16();
    c.colorTransform = r.cxform(false);
    return c;
}

}  // namespace swf
