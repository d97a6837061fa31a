// DefineText 1/2 and DefineEditText.
#include "swf/parsers.h"

namespace swf {

namespace {

TextRecord read_text_record(Reader& r, uint8_t flags, int text_version, unsigned glyph_bits,
                            unsigned advance_bits) {
    TextRecord t;
    if (flags & 0b1000) t.font_id = r.u16();
    if (flags & 0b0100) t.color = text_version >= 2 ? r.rgba() : r.rgb();
    if (flags & 0b0001) t.x_offset = r.i16();
    if (flags & 0b0010) t.y_offset = r.i16();
    if (flags & 0b1000) t.height = r.u16();
    size_t count = r.u8();
    r.check_count(count, 0, "glyphs");
    BitReader bits(r);
    for (size_t i = 0; i < count; ++i) {
        GlyphEntry g;
        g.index = bits.ub(glyph_bits);
        g.advance = bits.sb(advance_bits);
        t.glyphs.push_back(g);
    }
    return t;
}

}  // namespace

Text read_define_text(Reader& r, int text_version) {
    Text t;
    t.version = static_cast<uint8_t>(text_version);
    t.id = r.u16();
    t.bounds = r.rect();
    t.matrix = r.matrix();
    unsigned glyph_bits = r.u8();
    unsigned advance_bits = r.u8();
    if (glyph_bits > 32 || advance_bits > 32) r.fail("glyph entry fields wider than 32 bits");
    // Records run until a zero byte (or, from lax writers, the end of the tag).
    while (!r.at_end()) {
        uint8_t flags = r.u8();
        if (flags == 0) break;
        t.records.push_back(read_text_record(r, flags, text_version, glyph_bits, advance_bits));
    }
    return t;
}

EditText read_define_edit_text(Reader& r) {
    EditText e;
    e.id = r.u16();
    e.bounds = r.rect();
    BitReader flags(r);
    bool has_text = flags.flag();
    e.word_wrap = flags.flag();
    e.multiline = flags.flag();
    e.password = flags.flag();
    e.read_only = flags.flag();
    bool has_color = flags.flag();
    bool has_max_length = flags.flag();
    bool has_font = flags.flag();
    bool has_font_class = flags.flag();
    e.auto_size = flags.flag();
    bool has_layout = flags.flag();
    e.no_select = flags.flag();
    e.border = flags.flag();
    e.was_static = flags.flag();
    e.html = flags.flag();
    e.use_outlines = flags.flag();
    if (has_font) e.font_id = r.u16();
    if (has_font_class) e.font_class = r.string();
    if (has_font || has_font_class) e.height = r.u16();
    if (has_color) e.color = r.rgba();
    if (has_max_length) e.max_length = r.u16();
    if (has_layout) {
        uint8_t align = r.u8();
        e.align = static_cast<TextAlign>(align <= 3 ? align : 0);
        e.left_margin = r.u16();
        e.right_margin = r.u16();
        e.indent = r.u16();
        e.leading = r.i16();
    }
    e.variable_name = r.string();
    if (has_text) e.initial_text = r.string();
    return e;
}

}  // namespace swf
