#include "swfwriter/text.h"

#include <algorithm>
#include <cmath>

#include "swfwriter/error.h"

namespace swfw {

Tag defineText(const DefineText& d) {
    if (d.version != 1 && d.version != 2) throw Error("DefineText version must be 1 or 2");
    uint32_t maxIndex = 0;
    int32_t maxAdvanceBits = 0;
    for (const TextRecord& r : d.records) {
        if (r.glyphs.size() > 255) throw Error("a text record holds at most 255 glyphs");
        for (const GlyphEntry& g : r.glyphs) {
            maxIndex = std::max(maxIndex, g.index);
            maxAdvanceBits = std::max<int32_t>(maxAdvanceBits, Encoder::signedBits(g.advance));
        }
    }
    const unsigned glyphBits = Encoder::unsignedBits(maxIndex);
    const auto advanceBits = static_cast<unsigned>(maxAdvanceBits);

    Encoder e;
    e.u16(d.id);
    writeRect(e, d.bounds);
    writeMatrix(e, d.matrix);
    e.u8(glyphBits);
    e.u8(advanceBits);
    bool fontSet = false;
    for (const TextRecord& r : d.records) {
        fontSet = fontSet || r.fontId.has_value();
        if (!fontSet && !r.glyphs.empty()) throw Error("glyphs before any font is chosen");
        e.flag(true);  // text record type
        e.ub(0, 3);
        e.flag(r.fontId.has_value());
        e.flag(r.color.has_value());
        e.flag(r.y.has_value());
        e.flag(r.x.has_value());
        if (r.fontId) e.u16(*r.fontId);
        if (r.color) {
            if (d.version == 2) {
                writeRgba(e, *r.color);
            } else {
                writeRgb(e, *r.color);
            }
        }
        if (r.x) e.s16(*r.x);
        if (r.y) e.s16(*r.y);
        if (r.fontId) e.u16(r.height);
        e.u8(static_cast<uint32_t>(r.glyphs.size()));
        for (const GlyphEntry& g : r.glyphs) {
            e.ub(g.index, glyphBits);
            e.sb(g.advance, advanceBits);
        }
        e.align();
    }
    e.u8(0);  // end of records
    return {d.version == 2 ? kDefineText2 : kDefineText, e.take()};
}

TextLine layoutLine(const Font& font, uint16_t fontId, std::u32string_view text, uint16_t height,
                    int32_t x, int32_t y, Rgba color) {
    if (text.size() > 255) throw Error("a text line holds at most 255 characters");
    const double scale = static_cast<double>(height) / font.emSize;
    auto twips = [scale](int32_t units) {
        return static_cast<int32_t>(std::lround(units * scale));
    };
    TextLine line;
    line.record.fontId = fontId;
    line.record.height = height;
    line.record.color = color;
    line.record.x = x;
    line.record.y = y;
    line.bounds = emptyRect();
    int32_t pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int index = font.indexOf(text[i]);
        if (index < 0) {
            throw Error("the font has no glyph for U+" +
                        std::to_string(static_cast<uint32_t>(text[i])));
        }
        const Glyph& g = font.glyphs[static_cast<size_t>(index)];
        int32_t advance = g.advance;
        if (i + 1 < text.size()) {
            for (const KerningPair& k : font.kerning) {
                if (k.left == text[i] && k.right == text[i + 1]) advance += k.adjustment;
            }
        }
        if (!g.outline.empty()) {
            line.bounds =
                line.bounds.united({x + pen + twips(g.bounds.xMin), x + pen + twips(g.bounds.xMax),
                                    y + twips(g.bounds.yMin), y + twips(g.bounds.yMax)});
        }
        const int32_t step = twips(advance);
        line.record.glyphs.push_back({static_cast<uint32_t>(index), step});
        pen += step;
    }
    line.width = pen;
    if (line.bounds.empty()) line.bounds = {x, x, y, y};
    return line;
}

Tag defineEditText(const DefineEditText& d) {
    if (d.fontId && d.fontClass)
        throw Error("an edit text names a font by id or by class, not both");
    Encoder e;
    e.u16(d.id);
    writeRect(e, d.bounds);
    e.flag(d.initialText.has_value());
    e.flag(d.wordWrap);
    e.flag(d.multiline);
    e.flag(d.password);
    e.flag(d.readOnly);
    e.flag(d.color.has_value());
    e.flag(d.maxLength.has_value());
    e.flag(d.fontId.has_value());
    e.flag(d.fontClass.has_value());
    e.flag(d.autoSize);
    e.flag(d.layout.has_value());
    e.flag(d.noSelect);
    e.flag(d.border);
    e.flag(d.wasStatic);
    e.flag(d.html);
    e.flag(d.useOutlines);
    if (d.fontId) e.u16(*d.fontId);
    if (d.fontClass) e.string(*d.fontClass);
    if (d.fontId || d.fontClass) e.u16(d.fontHeight);
    if (d.color) writeRgba(e, *d.color);
    if (d.maxLength) e.u16(*d.maxLength);
    if (d.layout) {
        e.u8(static_cast<uint8_t>(d.layout->align));
        e.u16(d.layout->leftMargin);
        e.u16(d.layout->rightMargin);
        e.u16(d.layout->indent);
        e.s16(d.layout->leading);
    }
    e.string(d.variableName);
    if (d.initialText) e.string(*d.initialText);
    return {kDefineEditText, e.take()};
}

}  // namespace swfw
