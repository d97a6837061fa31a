// One face of a TrueType font file: character to glyph mapping, metrics and
// outlines, everything in EM units (1.0 is the font's size) with y growing
// downwards as in a movie. Outlines come from stb_truetype, after the file
// and each glyph's data were bounds-checked (font_file_check.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "raster/path.h"
#include "text/font_file_check.h"

struct stbtt_fontinfo;

namespace text {

class FontFace {
public:
    // Throws FontError naming the file and what is wrong with it. Files over
    // kMaxFileBytes are refused (the largest system CJK collections are
    // about a third of that).
    static std::unique_ptr<FontFace> load(const std::filesystem::path& file, int index = 0);
    static std::unique_ptr<FontFace> fromBytes(std::vector<uint8_t> data, int index = 0);
    static constexpr uintmax_t kMaxFileBytes = 64 << 20;

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // 0 (the "missing" glyph) when the face has nothing for c.
    uint32_t glyphIndex(char32_t c) const;
    bool hasGlyph(char32_t c) const { return glyphIndex(c) != 0; }
    double advance(uint32_t glyph) const;
    // The adjustment between two glyphs from the face's 'kern' table.
    double kerning(uint32_t left, uint32_t right) const;
    // Above and below the baseline, both positive, and the gap the font asks
    // for between lines.
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double lineGap() const { return lineGap_; }
    // Empty for glyphs without ink and for glyphs whose data is damaged.
    raster::Path outline(uint32_t glyph) const;

private:
    FontFace(std::vector<uint8_t> data, const FontTables& tables);
    uint32_t lookupFormat4(size_t table, char32_t c) const;
    uint32_t lookupFormat12(size_t table, char32_t c) const;

    std::vector<uint8_t> data_;
    FontTables tables_;
    std::unique_ptr<stbtt_fontinfo> info_;
    size_t charMap_ = 0;  // the chosen cmap subtable, from the file's start
    uint32_t charMapFormat_ = 0;
    bool symbolMap_ = false;  // a symbol font's map, at U+F000 upwards
    double scale_ = 0;        // EM units per font unit
    double ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace text
