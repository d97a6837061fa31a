/*
 * Opens one face of a font file and answers questions about its glyphs. load reads the bytes,
 * fromBytes has checkFontFile validate the tables, and only then does the constructor hand the
 * bytes to stb_truetype and choose the character map that glyphIndex searches. stb keeps a pointer
 * into the bytes, so data_ must not change or be reallocated while the face lives. Results are
 * scaled from font units to EM units.
 */
#include "text/font_face.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <system_error>

#include "text/font_error.h"

namespace text {

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw FontError("cannot read " + file.string() + ": " + error.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > FontFace::kMaxFileBytes)
        throw FontError(file.string() + " is too large for a font file");
    std::vector<uint8_t> data(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A file that shrank after its size was taken gives a short read and ends up here.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        throw FontError("cannot read " + file.string());
    return data;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::load(const std::filesystem::path& file, int index) {
    try {
        return fromBytes(readFile(file), index);
    } catch (const FontError& e) {
        const std::string what = e.what();
        // Errors from readFile already name the file; those from the table checks do not and get
        // the path put in front.
        if (what.find(file.string()) != std::string::npos) throw;
        throw FontError(file.string() + ": " + what);
    }
}

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<uint8_t> data, int index) {
    // The tables are found before the bytes are moved. They hold offsets, not pointers, so they
    // still fit afterwards. The constructor is private, which is why make_unique cannot be used.
    const FontTables tables = checkFontFile(data, index);
    return std::unique_ptr<FontFace>(new FontFace(std::move(data), tables));
}

FontFace::FontFace(std::vector<uint8_t> data, const FontTables& tables)
    : data_(std::move(data)), tables_(tables), info_(std::make_unique<stbtt_fontinfo>()) {
    // Must be given data_, since the parameter has been moved from by now.
    if (!stbtt_InitFont(info_.get(), data_.data(), static_cast<int>(tables_.faceOffset)))
        throw FontError("the font has no Unicode character map");
    // Glyph positioning tables are not used (device text is not kerned by
    // GPOS), and stb's GPOS reader is not bounds-checked.
    info_->gpos = 0;
    // checkFontFile refuses an EM below 16, so this cannot divide by zero. With 2048 units per EM
    // an advance of 1024 becomes 0.5.
    scale_ = 1.0 / tables_.unitsPerEm;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    ascent_ = ascent * scale_;
    // The font stores the descent as a negative number below the baseline; the sign is turned to
    // make it positive.
    descent_ = -descent * scale_;
    lineGap_ = gap * scale_;

    // The Unicode map to read characters through: full Unicode (format 12)
    // before the 16-bit one (format 4); a symbol font's map last.
    const std::span<const uint8_t> bytes(data_);
    const size_t cmap = tables_.cmap;
    const uint32_t encodings = readU16(bytes, cmap + 2);
    int best = 0;
    for (uint32_t i = 0; i < encodings; ++i) {
        const size_t record = cmap + 4 + 8 * size_t(i);
        const uint32_t platform = readU16(bytes, record), encoding = readU16(bytes, record + 2);
        const uint32_t offset = readU32(bytes, record + 4);
        // The sum is made in 64 bits so that an offset near the 32-bit limit cannot wrap round and
        // pass.
        if (offset + uint64_t(4) > tables_.cmapLength) continue;
        const uint32_t format = readU16(bytes, cmap + offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const bool symbol = platform == 3 && encoding == 0;
        int rank = 0;
        if (unicode && format == 12) rank = 3;
        if (unicode && format == 4) rank = 2;
        if (symbol && format == 4) rank = 1;
        // Strictly greater, so the first of several equally ranked maps is kept.
        if (rank > best) {
            best = rank;
            charMap_ = cmap + offset;
            charMapFormat_ = format;
            symbolMap_ = symbol;
        }
    }
    if (best == 0) throw FontError("the font has no Unicode character map");
}

// Defined here because the header only declares stbtt_fontinfo, and unique_ptr needs the complete
// type to delete it.
FontFace::~FontFace() = default;

uint32_t FontFace::glyphIndex(char32_t c) const {
    // A symbol map lists its characters from U+F000, so 'A' (0x41) is looked up as 0xF041.
    if (symbolMap_ && c < 0x100) c += 0xF000;
    const uint32_t glyph =
        charMapFormat_ == 12 ? lookupFormat12(charMap_, c) : lookupFormat4(charMap_, c);
    // A damaged map can name a glyph the font does not have; that counts as missing.
    return glyph < tables_.glyphCount ? glyph : 0;
}

uint32_t FontFace::lookupFormat4(size_t table, char32_t c) const {
    if (c > 0xFFFF) return 0;
    const std::span<const uint8_t> bytes(data_);
    const size_t end = size_t(tables_.cmap) + tables_.cmapLength;
    if (table + 14 > end) return 0;
    const size_t segments = readU16(bytes, table + 6) / 2;
    // Four parallel arrays follow the 14-byte header, with two padding bytes after the first. For
    // 3 segments they start at 14, 22, 28 and 34 from the table.
    const size_t ends = table + 14, starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    // The ranges array lies last, so this one test covers all four.
    if (ranges + 2 * segments > end) return 0;
    // The first segment whose end is at or after c.
    size_t low = 0, high = segments;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (readU16(bytes, ends + 2 * mid) < c)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == segments) return 0;
    const uint32_t start = readU16(bytes, starts + 2 * low);
    // c falls in the gap before this segment.
    if (c < start) return 0;
    const uint32_t delta = readU16(bytes, deltas + 2 * low);
    const uint32_t range = readU16(bytes, ranges + 2 * low);
    // The sum is taken modulo 65536, which lets a delta act as a negative number: 0x20 + 0xFFE3
    // gives glyph 3.
    if (range == 0) return (c + delta) & 0xFFFF;
    // The range value is a byte distance counted from its own place in the ranges array, so that
    // place is part of the address.
    const size_t at = ranges + 2 * low + range + 2 * size_t(c - start);
    if (at + 2 > end) return 0;
    const uint32_t glyph = readU16(bytes, at);
    return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
}

uint32_t FontFace::lookupFormat12(size_t table, char32_t c) const {
    const std::span<const uint8_t> bytes(data_);
    const size_t end = size_t(tables_.cmap) + tables_.cmapLength;
    if (table + 16 > end) return 0;
    const size_t groups = readU32(bytes, table + 12);
    // Dividing the space left avoids overflow in 12 * groups; the test on the header above keeps
    // the subtraction from wrapping.
    if (groups > (end - table - 16) / 12) return 0;
    size_t low = 0, high = groups;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const size_t group = table + 16 + 12 * mid;
        if (readU32(bytes, group + 4) < c) {
            low = mid + 1;
        } else if (readU32(bytes, group) > c) {
            high = mid;
        } else {
            // Glyphs run on within a group: if it starts at 0x4E00 with glyph 100, then 0x4E05 is
            // glyph 105.
            return readU32(bytes, group + 8) + (c - readU32(bytes, group));
        }
    }
    return 0;
}

double FontFace::advance(uint32_t glyph) const {
    if (glyph >= tables_.glyphCount) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), static_cast<int>(glyph), &advance, &bearing);
    return advance * scale_;
}

double FontFace::kerning(uint32_t left, uint32_t right) const {
    // The 'kern' table's first subtable when it is a horizontal pair list
    // (format 0), read here with its bounds checked.
    const std::span<const uint8_t> bytes(data_);
    const size_t kern = tables_.kern, length = tables_.kernLength;
    if (kern == 0 || length < 18 || readU16(bytes, kern) != 0 || readU16(bytes, kern + 2) < 1)
        return 0;
    if ((readU16(bytes, kern + 8) & 0xFF07) != 1) return 0;  // horizontal, format 0
    const size_t pairs = readU16(bytes, kern + 10);
    // The pairs start after 4 bytes of table header and 14 of subtable header, and take 6 bytes
    // each.
    if (18 + 6 * pairs > length) return 0;
    // Pairs are sorted by left, then right glyph, so both fit one 32-bit key: left 3 and right 5
    // make 0x00030005.
    const uint32_t key = left << 16 | right;
    size_t low = 0, high = pairs;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const uint32_t at = readU32(bytes, kern + 18 + 6 * mid);
        if (at < key)
            low = mid + 1;
        else if (at > key)
            high = mid;
        else
            return int16_t(readU16(bytes, kern + 22 + 6 * mid)) * scale_;
    }
    return 0;
}

raster::Path FontFace::outline(uint32_t glyph) const {
    raster::Path path;
    // Opening the face checks the tables but not each glyph's data, so that has to happen here,
    // before stb reads it.
    if (!glyphDataIsSound(data_, tables_, glyph)) return path;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(info_.get(), static_cast<int>(glyph), &vertices);
    const auto x = [this](double v) { return static_cast<float>(v * scale_); };
    // Font units grow upwards and movie coordinates downwards, hence the minus.
    const auto y = [this](double v) { return static_cast<float>(-v * scale_); };
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        switch (v.type) {
            case STBTT_vmove:
                // stb marks only where a contour begins, so the previous one is closed at the next
                // move, and the last one after the loop.
                if (open) path.close();
                path.moveTo(x(v.x), y(v.y));
                open = true;
                break;
            case STBTT_vline:
                path.lineTo(x(v.x), y(v.y));
                break;
            case STBTT_vcurve:
                path.quadTo(x(v.cx), y(v.cy), x(v.x), y(v.y));
                break;
            default:
                break;
        }
    }
    if (open) path.close();
    stbtt_FreeShape(info_.get(), vertices);
    return path;
}

}  // namespace text
