// DefineFont 1/2/3 and DefineFontInfo 1/2.
#include <string>

#include "swf/parsers.h"

namespace swf {

namespace {

// DefineFont2/3 names may carry a trailing zero from some writers.
std::string read_font_name(Reader& r) {
    auto bytes = r.bytes(r.u8());
    std::string name(bytes.begin(), bytes.end());
    while (!name.empty() && name.back() == '\0') name.pop_back();
    return name;
}

}  // namespace

Font read_define_font(Reader& r) {
    Font f;
    f.version = 1;
    f.id = r.u16();
    if (r.at_end()) return f;  // a font with no glyphs (device text only)
    Reader table = r.sub_reader(r.remaining(), r.tag());
    Reader peek = table;
    uint16_t first = peek.u16();
    size_t count = first / 2;
    peek.check_count(count == 0 ? 0 : count - 1, 2, "glyph offsets");
    std::vector<uint32_t> offsets{first};
    for (size_t i = 1; i < count; ++i) offsets.push_back(peek.u16());
    f.glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t from = offsets[i];
        uint32_t to = i + 1 < count ? offsets[i + 1] : static_cast<uint32_t>(table.remaining());
        if (from > to || to > table.remaining()) {
            table.fail("glyph " + std::to_string(i) + " outline lies outside the tag");
        }
        Reader glyph = table;
        glyph.skip(from);
        Reader outline = glyph.sub_reader(to - from, r.tag());
        f.glyphs[i].records = read_shape_records(outline, 1);
        f.glyphs[i].code = static_cast<uint16_t>(i);
    }
    return f;
}

Font read_define_font2(Reader& r, int font_version) {
    Font f;
    f.version = static_cast<uint8_t>(font_version);
    f.id = r.u16();
    BitReader flags(r);
    f.has_layout = flags.flag();
    f.shift_jis = flags.flag();
    f.small_text = flags.flag();
    f.ansi = flags.flag();
    bool wide_offsets = flags.flag();
    f.wide_codes = flags.flag();
    f.italic = flags.flag();
    f.bold = flags.flag();
    f.language = r.u8();
    f.name = read_font_name(r);
    size_t count = r.u16();

    // Offsets count from the start of the offset table.
    Reader table = r;
    size_t offset_size = wide_offsets ? 4 : 2;
    r.check_count(count, offset_size, "glyph offsets");
    std::vector<uint32_t> offsets(count);
    for (auto& o : offsets) o = wide_offsets ? r.u32() : r.u16();
    // A font without glyphs may stop right here.
    if (count == 0 && r.at_end()) return f;
    uint32_t code_table = wide_offsets ? r.u32() : r.u16();
    if (code_table > table.remaining()) r.fail("code table offset lies outside the tag");
    f.glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t from = offsets[i];
        uint32_t to = i + 1 < count ? offsets[i + 1] : code_table;
        if (from > to || to > code_table) {
            r.fail("glyph " + std::to_string(i) + " outline lies outside the tag");
        }
        Reader glyph = table;
        glyph.skip(from);
        Reader outline = glyph.sub_reader(to - from, r.tag());
        f.glyphs[i].records = read_shape_records(outline, 1);
    }
    r = table;
    r.skip(code_table);
    for (auto& g : f.glyphs) g.code = f.wide_codes || font_version >= 3 ? r.u16() : r.u8();
    if (!f.has_layout) return f;
    f.ascent = r.i16();
    f.descent = r.i16();
    f.leading = r.i16();
    for (auto& g : f.glyphs) g.advance = r.i16();
    for (auto& g : f.glyphs) g.bounds = r.rect();
    // Some writers stop before the kerning count; that means no kerning.
    if (r.remaining() < 2) return f;
    size_t kerning = r.u16();
    size_t code_size = f.wide_codes ? 2 : 1;
    r.check_count(kerning, 2 * code_size + 2, "kerning pairs");
    for (size_t i = 0; i < kerning; ++i) {
        KerningPair k;
        k.left = f.wide_codes ? r.u16() : r.u8();
        k.right = f.wide_codes ? r.u16() : r.u8();
        k.adjustment = r.i16();
        f.kerning.push_back(k);
    }
    return f;
}

FontInfo read_define_font_info(Reader& r, int info_version) {
    FontInfo info;
    info.version = static_cast<uint8_t>(info_version);
    info.font_id = r.u16();
    auto name = r.bytes(r.u8());
    info.name.assign(name.begin(), name.end());
    while (!info.name.empty() && info.name.back() == '\0') info.name.pop_back();
    BitReader flags(r);
    flags.ub(2);
    info.small_text = flags.flag();
    info.shift_jis = flags.flag();
    info.ansi = flags.flag();
    info.italic = flags.flag();
    info.bold = flags.flag();
    info.wide_codes = flags.flag();
    if (info_version >= 2) info.language = r.u8();
    // The code table fills the rest of the tag, one code per glyph.
    while (!r.at_end()) {
        if (info.wide_codes && r.remaining() < 2) break;
        info.codes.push_back(info.wide_codes ? r.u16() : r.u8());
    }
    return info;
}

}  // namespace swf
