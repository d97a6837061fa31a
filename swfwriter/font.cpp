#include "swfwriter/font.h"

#include <string>

#include "swfwriter/error.h"

namespace swfw {

int Font::indexOf(char32_t code) const {
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// One glyph as a SHAPE: one fill bit, no line bits, and a first style change
// that selects fill style 0 = 1.
std::vector<uint8_t> glyphShape(const Glyph& g) {
    std::vector<ShapeRecord> records;
    records.reserve(g.outline.size() + 1);
    bool styled = false;
    for (const ShapeRecord& r : g.outline) {
        if (const auto* s = std::get_if<StyleChange>(&r)) {
            if (s->newStyles || s->line || s->fill1) {
                throw Error("a glyph outline holds only moves and edges");
            }
            StyleChange move = *s;
            if (!styled) move.fill0 = 1;
            styled = true;
            records.emplace_back(move);
            continue;
        }
        if (!styled) {
            StyleChange start;
            start.fill0 = 1;
            records.emplace_back(start);
            styled = true;
        }
        records.push_back(r);
    }
    Encoder e;
    e.ub(1, 4);
    e.ub(0, 4);
    writeShapeRecords(e, records, 1, 0, 1);
    return e.take();
}

void checkGlyphs(const Font& font, bool wideCodes) {
    if (font.glyphs.size() > 0xFFFF) throw Error("too many glyphs");
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const char32_t c = font.glyphs[i].code;
        if (c > (wideCodes ? 0xFFFFu : 0xFFu)) {
            throw Error("glyph code " + std::to_string(static_cast<uint32_t>(c)) +
                        " too large for the code table");
        }
        if (i > 0 && font.glyphs[i - 1].code >= c) {
            throw Error("glyphs must be in ascending code order, each code once");
        }
    }
}

void writeName(Encoder& e, const std::string& name) {
    if (name.size() > 255) throw Error("font name longer than 255 bytes");
    e.u8(static_cast<uint32_t>(name.size()));
    e.bytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
}

Tag defineFont23(uint16_t id, const Font& font, uint16_t code) {
    checkGlyphs(font, true);
    std::vector<std::vector<uint8_t>> shapes;
    shapes.reserve(font.glyphs.size());
    size_t shapeBytes = 0;
    for (const Glyph& g : font.glyphs) {
        shapes.push_back(glyphShape(g));
        shapeBytes += shapes.back().size();
    }
    const size_t n = font.glyphs.size();
    const bool wideOffsets = (n + 1) * 2 + shapeBytes > 0xFFFF;
    const size_t offsetSize = wideOffsets ? 4 : 2;

    Encoder e;
    e.u16(id);
    e.flag(font.layout);
    e.flag(false);  // ShiftJIS
    e.flag(font.smallText);
    e.flag(false);  // ANSI
    e.flag(wideOffsets);
    e.flag(true);  // wide codes
    e.flag(font.italic);
    e.flag(font.bold);
    e.u8(font.language);
    writeName(e, font.name);
    e.u16(static_cast<uint32_t>(n));
    auto offset = [&](size_t v) {
        if (wideOffsets) {
            e.u32(static_cast<uint32_t>(v));
        } else {
            e.u16(static_cast<uint32_t>(v));
        }
    };
    size_t at = (n + 1) * offsetSize;  // from the start of the offset table
    for (const auto& s : shapes) {
        offset(at);
        at += s.size();
    }
    offset(at);  // where the code table starts
    for (const auto& s : shapes) e.bytes(s);
    for (const Glyph& g : font.glyphs) e.u16(static_cast<uint32_t>(g.code));
    if (font.layout) {
        e.u16(static_cast<uint32_t>(font.ascent));
        e.u16(static_cast<uint32_t>(font.descent));
        e.s16(font.leading);
        for (const Glyph& g : font.glyphs) e.s16(g.advance);
        for (const Glyph& g : font.glyphs) writeRect(e, g.bounds);
        e.u16(static_cast<uint32_t>(font.kerning.size()));
        for (const KerningPair& k : font.kerning) {
            if (k.left > 0xFFFF || k.right > 0xFFFF) throw Error("kerning code too large");
            e.u16(static_cast<uint32_t>(k.left));
            e.u16(static_cast<uint32_t>(k.right));
            e.s16(k.adjustment);
        }
    } else if (!font.kerning.empty()) {
        throw Error("kerning needs the font's layout");
    }
    return {code, e.take()};
}

}  // namespace

Tag defineFont(uint16_t id, const Font& font) {
    checkGlyphs(font, true);
    std::vector<std::vector<uint8_t>> shapes;
    for (const Glyph& g : font.glyphs) shapes.push_back(glyphShape(g));
    Encoder e;
    e.u16(id);
    size_t at = shapes.size() * 2;
    for (const auto& s : shapes) {
        if (at > 0xFFFF) throw Error("DefineFont outlines exceed 64 KiB");
        e.u16(static_cast<uint32_t>(at));
        at += s.size();
    }
    for (const auto& s : shapes) e.bytes(s);
    return {kDefineFont, e.take()};
}

Tag defineFontInfo(uint16_t id, const Font& font, int version, bool wideCodes) {
    if (version != 1 && version != 2) throw Error("DefineFontInfo version must be 1 or 2");
    if (version == 2) wideCodes = true;
    checkGlyphs(font, wideCodes);
    Encoder e;
    e.u16(id);
    writeName(e, font.name);
    e.ub(0, 2);
    e.flag(font.smallText);
    e.flag(false);  // ShiftJIS
    e.flag(false);  // ANSI
    e.flag(font.italic);
    e.flag(font.bold);
    e.flag(wideCodes);
    if (version == 2) e.u8(font.language);
    for (const Glyph& g : font.glyphs) {
        if (wideCodes) {
            e.u16(static_cast<uint32_t>(g.code));
        } else {
            e.u8(static_cast<uint32_t>(g.code));
        }
    }
    return {version == 2 ? kDefineFontInfo2 : kDefineFontInfo, e.take()};
}

Tag defineFont2(uint16_t id, const Font& font) {
    if (font.emSize != 1024) throw Error("DefineFont2 glyphs use a 1024-unit EM square");
    return defineFont23(id, font, kDefineFont2);
}

Tag defineFont3(uint16_t id, const Font& font) {
    if (font.emSize != 20480) throw Error("DefineFont3 glyphs use a 20480-unit EM square");
    return defineFont23(id, font, kDefineFont3);
}

}  // namespace swfw
