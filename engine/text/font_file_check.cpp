/*
 * Checks the structure of a TrueType file before stb_truetype reads it, since that library does
 * little bounds checking of its own. checkFontFile proves the table directory first, then the
 * tables, and returns their offsets, or throws FontError at the first fault. glyphDataIsSound
 * later uses those offsets to check a single glyph and answers false instead of throwing, so one
 * damaged glyph does not cost the whole font.
 */
#include "text/font_file_check.h"

#include <array>
#include <cstring>

#include "text/font_error.h"

namespace text {

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw FontError(why);
}

bool fits(std::span<const uint8_t> data, uint64_t at, uint64_t length) {
    // Written without at + length, which could overflow. The subtraction relies on the first test:
    // with 100 bytes, at 90 and length 11 fails because only 10 are left.
    return at <= data.size() && length <= data.size() - at;
}

struct Table {
    uint32_t offset = 0, length = 0;
    bool present() const { return offset != 0; }
};

// Reads the directory unchecked, so checkFontFile must have tested its bounds first. A missing
// table comes back with offset 0, which present() takes as absent; the first of duplicate tags
// wins.
Table findTable(std::span<const uint8_t> data, uint32_t face, const char* tag) {
    const uint32_t count = readU16(data, face + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = face + 12 + 16 * size_t(i);
        if (std::memcmp(&data[record], tag, 4) == 0)
            return {readU32(data, record + 8), readU32(data, record + 12)};
    }
    return {};
}

Table requireTable(std::span<const uint8_t> data, uint32_t face, const char* tag,
                   uint32_t minLength) {
    const Table t = findTable(data, face, tag);
    if (!t.present()) fail(std::string("no '") + tag + "' table");
    if (t.length < minLength) fail(std::string("the '") + tag + "' table is too short");
    return t;
}

uint32_t faceOffset(std::span<const uint8_t> data, int index) {
    if (data.size() < 12) fail("too short to be a font");
    if (std::memcmp(data.data(), "ttcf", 4) != 0) {
        if (index != 0) fail("not a font collection, so it has only face 0");
        return 0;
    }
    const uint32_t faces = readU32(data, 8);
    if (index < 0 || uint32_t(index) >= faces) fail("the collection has no such face");
    if (!fits(data, 12 + 4 * uint64_t(index), 4)) fail("the collection's face list is cut off");
    // The offset comes straight from the file; the caller still has to test that a directory fits
    // there.
    return readU32(data, 12 + 4 * size_t(index));
}

// The size of a simple glyph's data (contours, instructions, flags and
// coordinates), or 0 when it runs past `available` bytes.
size_t simpleGlyphSize(std::span<const uint8_t> g, int contours) {
    size_t at = 10 + 2 * size_t(contours);
    if (at + 2 > g.size()) return 0;
    uint32_t last = 0;
    for (int c = 0; c < contours; ++c) {
        const uint32_t end = readU16(g, 10 + 2 * size_t(c));
        // Point numbers may repeat but not fall, so the last end is also the highest.
        if (c > 0 && end < last) return 0;  // contour ends go up
        last = end;
    }
    at += 2 + readU16(g, at);  // instructions
    // The last end is a point's index, so the count is one more: an end of 7 means 8 points.
    size_t points = contours > 0 ? size_t(last) + 1 : 0;
    size_t xBytes = 0, yBytes = 0;
    while (points > 0) {
        if (at >= g.size()) return 0;
        const uint8_t flags = g[at++];
        size_t repeat = 1;
        if (flags & 8) {
            if (at >= g.size()) return 0;
            // The byte after the flag counts the extra points that share it, so a 3 here covers 4
            // points.
            repeat += g[at++];
        }
        // Without this, the unsigned subtraction below would wrap and the loop would run on.
        if (repeat > points) return 0;
        points -= repeat;
        // A short coordinate takes one byte, one equal to the previous takes none, and others take
        // two. Four points with flags 0 need 8 bytes for x and 8 for y.
        xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
        yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
    }
    at += xBytes + yBytes;
    return at <= g.size() ? at : 0;
}

// The state of one check, started afresh for each glyph asked about. The component budget is
// shared by the whole walk, because composites made of composites could otherwise multiply the
// work enormously.
struct GlyphWalk {
    std::span<const uint8_t> data;
    const FontTables& tables;
    int componentsLeft = 64;
    std::array<uint32_t, 4> open{};  // glyphs being walked, outermost first

    bool glyphRange(uint32_t glyph, uint32_t& begin, uint32_t& end) const {
        if (glyph >= tables.glyphCount) return false;
        if (tables.longLoca) {
            begin = readU32(data, tables.loca + 4 * size_t(glyph));
            end = readU32(data, tables.loca + 4 * size_t(glyph) + 4);
        } else {
            // The short format stores half the offset, so an entry of 50 means byte 100. Reading
            // one entry past the glyph is covered by the 'loca' length test in checkFontFile.
            begin = 2 * readU16(data, tables.loca + 2 * size_t(glyph));
            end = 2 * readU16(data, tables.loca + 2 * size_t(glyph) + 2);
        }
        return begin <= end && end <= tables.glyfLength;
    }

    bool sound(uint32_t glyph, size_t depth) {
        uint32_t begin = 0, end = 0;
        if (!glyphRange(glyph, begin, end)) return false;
        if (begin == end) return true;  // no outline (a space)
        const auto g = data.subspan(tables.glyf + begin, end - begin);
        if (g.size() < 10) return false;
        const int contours = int16_t(readU16(g, 0));
        if (contours >= 0) return simpleGlyphSize(g, contours) != 0;
        // A composite: the glyphs it places, each checked in turn.
        if (depth == open.size()) return false;
        // A glyph that contains itself, directly or through others, would recurse until the depth
        // limit. Only the current chain is compared, so a part may appear twice side by side.
        for (size_t d = 0; d < depth; ++d)
            if (open[d] == glyph) return false;
        open[depth] = glyph;
        size_t at = 10;
        for (;;) {
            if (--componentsLeft < 0 || at + 4 > g.size()) return false;
            const uint32_t flags = readU16(g, at);
            const uint32_t part = readU16(g, at + 2);
            // stb_truetype asserts on components placed by matching points.
            if (!(flags & 2)) return false;
            at += 4 + ((flags & 1) ? 4 : 2);
            // After the placement come an optional single scale, separate x and y scales, or a 2x2
            // matrix. Word offsets with a single scale make a record of 4 + 4 + 2 = 10 bytes.
            at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (at > g.size() || !sound(part, depth + 1)) return false;
            // This flag says another component follows.
            if (!(flags & 0x20)) return true;
        }
    }
};

}  // namespace

FontTables checkFontFile(std::span<const uint8_t> data, int index) {
    FontTables t;
    const uint32_t face = faceOffset(data, index);
    if (!fits(data, face, 12)) fail("the table directory is cut off");
    const uint32_t version = readU32(data, face);
    if (version == 0x4F54544F) fail("CFF (PostScript) outlines are not supported");
    if (version != 0x00010000 && version != 0x74727565) fail("not a TrueType font");
    const uint32_t tables = readU16(data, face + 4);
    if (!fits(data, face + 12, 16 * uint64_t(tables))) fail("the table directory is cut off");
    // Each table is tested, used or not, so code further down needs to check only lengths within a
    // table.
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = face + 12 + 16 * size_t(i);
        if (!fits(data, readU32(data, record + 8), readU32(data, record + 12)))
            fail("a table lies past the end of the file (truncated?)");
    }
    t.faceOffset = face;

    // The minimum lengths cover the fixed fields read below. Tables given 0 or only a header size
    // depend on counts in other tables and are tested once those are known.
    const Table head = requireTable(data, face, "head", 54);
    const Table maxp = requireTable(data, face, "maxp", 6);
    const Table hhea = requireTable(data, face, "hhea", 36);
    const Table hmtx = requireTable(data, face, "hmtx", 0);
    const Table cmap = requireTable(data, face, "cmap", 4);
    const Table loca = requireTable(data, face, "loca", 0);
    const Table glyf = requireTable(data, face, "glyf", 0);

    t.unitsPerEm = static_cast<uint16_t>(readU16(data, head.offset + 18));
    if (t.unitsPerEm < 16) fail("the font's EM square is not a size");
    const uint32_t locaFormat = readU16(data, head.offset + 50);
    if (locaFormat > 1) fail("unknown glyph location format");
    t.longLoca = locaFormat == 1;

    t.glyphCount = static_cast<uint16_t>(readU16(data, maxp.offset + 4));
    if (t.glyphCount == 0) fail("the font has no glyphs");
    const uint32_t metrics = readU16(data, hhea.offset + 34);
    // The upper limit also keeps glyphCount - metrics below from wrapping.
    if (metrics == 0 || metrics > t.glyphCount) fail("bad count of horizontal metrics");
    // Glyphs past the metrics count store only a 2-byte bearing: 10 glyphs with 4 metrics need 16
    // + 12 = 28 bytes.
    if (hmtx.length < 4 * uint64_t(metrics) + 2 * uint64_t(t.glyphCount - metrics))
        fail("the 'hmtx' table is too short");
    // One entry more than there are glyphs, because a glyph ends where the next begins: 100 glyphs
    // need 202 bytes in the short format.
    if (loca.length < (t.longLoca ? 4 : 2) * (uint64_t(t.glyphCount) + 1))
        fail("the 'loca' table is too short");

    // stb_truetype walks the encoding records when it opens the face.
    const uint32_t encodings = readU16(data, cmap.offset + 2);
    if (cmap.length < 4 + 8 * uint64_t(encodings)) fail("the 'cmap' table is too short");

    t.cmap = cmap.offset;
    t.cmapLength = cmap.length;
    t.glyf = glyf.offset;
    t.glyfLength = glyf.length;
    t.loca = loca.offset;
    // Kerning is optional; without the table the offset stays 0 and FontFace::kerning returns 0.
    const Table kern = findTable(data, face, "kern");
    t.kern = kern.offset;
    t.kernLength = kern.length;
    return t;
}

bool glyphDataIsSound(std::span<const uint8_t> data, const FontTables& tables, uint32_t glyph) {
    GlyphWalk walk{data, tables};
    return walk.sound(glyph, 0);
}

}  // namespace text
