// DefineText 1/2 and DefineEditText.
#include "swf/parsers.h"

namespace swf {

namespace {

// Reads one record, whose flags say which fields are present; absent ones keep their defaults. The
// fields do not follow the order of the bits, and one bit announces both the font id, read first,
// and the height, read last.
TextRecord readTextRecord(Reader& r, uint8_t flags, int textVersion, unsigned glyphBits,
                          unsigned advanceBits) {
    TextRecord t;
    if (flags & 0b1000) t.fontId = r.u16();
    if (flags & 0b0100) t.color = textVersion >= 2 ? r.rgba() : r.rgb();
    if (flags & 0b0001) t.xOffset = r.i16();
    if (flags & 0b0010) t.yOffset = r.i16();
    if (flags & 0b1000) t.height = r.u16();
    size_t count = r.u8();
    // The least size is 0 because both widths may be 0 bits, and then a glyph takes no data.
    r.checkCount(count, 0, "glyphs");
    BitReader bits(r);
    for (size_t i = 0; i < count; ++i) {
        GlyphEntry g;
        g.index = bits.ub(glyphBits);
        // Signed, unlike the index: with 9 bits an advance runs from -256 to 255.
        g.advance = bits.sb(advanceBits);
        t.glyphs.push_back(g);
    }
    return t;
}

}  // namespace

Text readDefineText(Reader& r, int textVersion) {
    Text t;
    t.version = static_cast<uint8_t>(textVersion);
    t.id = r.u16();
    t.bounds = r.rect();
    t.matrix = r.matrix();
    unsigned glyphBits = r.u8();
    unsigned advanceBits = r.u8();
    // The widths apply to all records of the tag, so they are checked once, before any glyph is
    // read.
    if (glyphBits > 32 || advanceBits > 32) r.fail("glyph entry fields wider than 32 bits");
    // Records run until a zero byte (or, from lax writers, the end of the tag).
    while (!r.atEnd()) {
        uint8_t flags = r.u8();
        if (flags == 0) break;
        t.records.push_back(readTextRecord(r, flags, textVersion, glyphBits, advanceBits));
    }
    return t;
}

EditText readDefineEditText(Reader& r) {
    EditText e;
    e.id = r.u16();
    e.bounds = r.rect();
    // These 16 flags fill two bytes and must be read in this order, since the fields after them
    // depend on it.
    BitReader flags(r);
    bool hasText = flags.flag();
    e.wordWrap = flags.flag();
    e.multiline = flags.flag();
    e.password = flags.flag();
    e.readOnly = flags.flag();
    bool hasColor = flags.flag();
    bool hasMaxLength = flags.flag();
    bool hasFont = flags.flag();
    bool hasFontClass = flags.flag();
    e.autoSize = flags.flag();
    bool hasLayout = flags.flag();
    e.noSelect = flags.flag();
    e.border = flags.flag();
    e.wasStatic = flags.flag();
    e.html = flags.flag();
    e.useOutlines = flags.flag();
    if (hasFont) e.fontId = r.u16();
    if (hasFontClass) e.fontClass = r.string();
    // Stored once, whether the font is given by id, by class or both.
    if (hasFont || hasFontClass) e.height = r.u16();
    if (hasColor) e.color = r.rgba();
    if (hasMaxLength) e.maxLength = r.u16();
    if (hasLayout) {
        uint8_t align = r.u8();
        // Values above 3 fall back to 0: an align of 7 is read as 0.
        e.align = static_cast<TextAlign>(align <= 3 ? align : 0);
        e.leftMargin = r.u16();
        e.rightMargin = r.u16();
        e.indent = r.u16();
        e.leading = r.i16();
    }
    e.variableName = r.string();
    if (hasText) e.initialText = r.string();
    return e;
}

}  // namespace swf
