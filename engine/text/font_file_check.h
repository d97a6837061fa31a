// Bounds checks on a TrueType file before stb_truetype reads it. stb_truetype
// trusts every offset it finds, so a truncated or damaged file (a half-copied
// font in the system's folder) would make it read past the end. The checks
// here cover every table and field the face reader hands to it: the table
// directory, head, maxp, hhea, hmtx, loca, the cmap's encoding records, and,
// glyph by glyph, the glyf data an outline is read from.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace text {

// Where one face's tables are, once the file passed checkFontFile.
struct FontTables {
    uint32_t faceOffset = 0;  // of the face's table directory (non-zero in collections)
    uint32_t cmap = 0, cmapLength = 0;
    uint32_t glyf = 0, glyfLength = 0;
    uint32_t loca = 0;
    uint32_t kern = 0, kernLength = 0;  // 0: none
    bool longLoca = false;
    uint16_t glyphCount = 0;
    uint16_t unitsPerEm = 0;
};

// Checks face `index` of a font file or collection (TTC). Throws FontError
// saying what is wrong. Only TrueType outlines (glyf) are accepted: stb's CFF
// reader does not bound its reads by the table's length.
FontTables checkFontFile(std::span<const uint8_t> data, int index);

// True when glyph `glyph`'s data lies inside the glyf table, including the
// glyphs a composite glyph is built from (at most a few levels deep, no
// cycles). Glyphs that fail are drawn as empty.
bool glyphDataIsSound(std::span<const uint8_t> data, const FontTables& tables, uint32_t glyph);

// Reads a big-endian unsigned value at `at`; the caller has checked the bounds.
inline uint32_t readU16(std::span<const uint8_t> data, size_t at) {
    return uint32_t(data[at]) << 8 | data[at + 1];
}
inline uint32_t readU32(std::span<const uint8_t> data, size_t at) {
    return readU16(data, at) << 16 | readU16(data, at + 2);
}

}  // namespace text
