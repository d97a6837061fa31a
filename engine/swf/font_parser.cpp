// DefineFont 1/2/3 and DefineFontInfo 1/2.
#include <string>

#include "swf/parsers.h"

namespace swf {

namespace {

// Font names may carry a trailing zero from some writers.
std::string readFontName(Reader& r) {
    auto bytes = r.bytes(r.u8());
    while (!bytes.empty() && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
    return r.text(bytes);
}

// A glyph code: Unicode, except in old movies, whose codes are in the
// system's code page (or Shift-JIS, which the flag names and which stays as
// it is).
uint16_t readCode(Reader& r, bool wide, bool shiftJis) {
    const uint16_t code = wide ? r.u16() : r.u8();
    return shiftJis ? code : legacyCodeToUnicode(r.legacyText(), code);
}

}  // namespace

Font readDefineFont(Reader& r) {
    Font f;
    f.version = 1;
    f.id = r.u16();
    if (r.atEnd()) return f;  // a font with no glyphs (device text only)
    Reader table = r.subReader(r.remaining(), r.tag());
    Reader peek = table;
    uint16_t first = peek.u16();
    size_t count = first / 2;
    peek.checkCount(count == 0 ? 0 : count - 1, 2, "glyph offsets");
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
        Reader outline = glyph.subReader(to - from, r.tag());
        f.glyphs[i].records = readShapeRecords(outline, 1);
        f.glyphs[i].code = static_cast<uint16_t>(i);
    }
    return f;
}

Font readDefineFont2(Reader& r, int fontVersion) {
    Font f;
    f.version = static_cast<uint8_t>(fontVersion);
    f.id = r.u16();
    BitReader flags(r);
    f.hasLayout = flags.flag();
    f.shiftJis = flags.flag();
    f.smallText = flags.flag();
    f.ansi = flags.flag();
    bool wideOffsets = flags.flag();
    f.wideCodes = flags.flag();
    f.italic = flags.flag();
    f.bold = flags.flag();
    f.language = r.u8();
    f.name = readFontName(r);
    size_t count = r.u16();

    // Offsets count from the start of the offset table.
    Reader table = r;
    size_t offsetSize = wideOffsets ? 4 : 2;
    r.checkCount(count, offsetSize, "glyph offsets");
    std::vector<uint32_t> offsets(count);
    for (auto& o : offsets) o = wideOffsets ? r.u32() : r.u16();
    // A font without glyphs may stop right here.
    if (count == 0 && r.atEnd()) return f;
    uint32_t codeTable = wideOffsets ? r.u32() : r.u16();
    if (codeTable > table.remaining()) r.fail("code table offset lies outside the tag");
    f.glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t from = offsets[i];
        uint32_t to = i + 1 < count ? offsets[i + 1] : codeTable;
        if (from > to || to > codeTable) {
            r.fail("glyph " + std::to_string(i) + " outline lies outside the tag");
        }
        Reader glyph = table;
        glyph.skip(from);
        Reader outline = glyph.subReader(to - from, r.tag());
        f.glyphs[i].records = readShapeRecords(outline, 1);
    }
    r = table;
    r.skip(codeTable);
    for (auto& g : f.glyphs) g.code = readCode(r, f.wideCodes || fontVersion >= 3, f.shiftJis);
    if (!f.hasLayout) return f;
    f.ascent = r.i16();
    f.descent = r.i16();
    f.leading = r.i16();
    for (auto& g : f.glyphs) g.advance = r.i16();
    for (auto& g : f.glyphs) g.bounds = r.rect();
    // Some writers stop before the kerning count; that means no kerning.
    if (r.remaining() < 2) return f;
    size_t kerning = r.u16();
    size_t codeSize = f.wideCodes ? 2 : 1;
    r.checkCount(kerning, 2 * codeSize + 2, "kerning pairs");
    for (size_t i = 0; i < kerning; ++i) {
        KerningPair k;
        k.left = readCode(r, f.wideCodes, f.shiftJis);
        k.right = readCode(r, f.wideCodes, f.shiftJis);
        k.adjustment = r.i16();
        f.kerning.push_back(k);
    }
    return f;
}

FontInfo readDefineFontInfo(Reader& r, int infoVersion) {
    FontInfo info;
    info.version = static_cast<uint8_t>(infoVersion);
    info.fontId = r.u16();
    info.name = readFontName(r);
    BitReader flags(r);
    flags.ub(2);
    info.smallText = flags.flag();
    info.shiftJis = flags.flag();
    info.ansi = flags.flag();
    info.italic = flags.flag();
    info.bold = flags.flag();
    info.wideCodes = flags.flag();
    if (infoVersion >= 2) info.language = r.u8();
    // The code table fills the rest of the tag, one code per glyph.
    while (!r.atEnd()) {
        if (info.wideCodes && r.remaining() < 2) break;
        info.codes.push_back(readCode(r, info.wideCodes, info.shiftJis));
    }
    return info;
}

}  // namespace swf
