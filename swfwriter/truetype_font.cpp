#include "swfwriter/truetype_font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "swfwriter/error.h"
#include "swfwriter/shape_builder.h"

namespace swfw {

namespace {

stbtt_fontinfo openFont(const std::vector<uint8_t>& data) {
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        throw Error("not a TrueType font");
    }
    return info;
}

// The glyph's contours, y flipped and scaled. Cubic segments (from CFF
// outlines) are split in two and each half approximated by one quadratic.
std::vector<ShapeRecord> outline(const stbtt_fontinfo& info, int glyph, double scale) {
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    ShapeBuilder b;
    auto toX = [scale](double x) { return static_cast<int32_t>(std::lround(x * scale)); };
    auto toY = [scale](double y) { return static_cast<int32_t>(std::lround(-y * scale)); };
    double px = 0, py = 0;  // pen in font units
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        switch (v.type) {
            case STBTT_vmove:
                if (open) b.close();
                b.moveTo(toX(v.x), toY(v.y));
                open = true;
                break;
            case STBTT_vline:
                b.lineTo(toX(v.x), toY(v.y));
                break;
            case STBTT_vcurve:
                b.curveTo(toX(v.cx), toY(v.cy), toX(v.x), toY(v.y));
                break;
            case STBTT_vcubic: {
                // Split at t = 1/2, then give each half the quadratic control
                // point (3 (B + C) - A - D) / 4 of its cubic A B C D.
                const double hx = (v.cx + v.cx1) / 2.0, hy = (v.cy + v.cy1) / 2.0;
                const double l1x = (px + v.cx) / 2, l1y = (py + v.cy) / 2;
                const double r2x = (v.cx1 + v.x) / 2.0, r2y = (v.cy1 + v.y) / 2.0;
                const double l2x = (l1x + hx) / 2, l2y = (l1y + hy) / 2;
                const double r1x = (hx + r2x) / 2, r1y = (hy + r2y) / 2;
                const double mx = (l2x + r1x) / 2, my = (l2y + r1y) / 2;
                b.curveTo(toX((3 * (l1x + l2x) - px - mx) / 4),
                          toY((3 * (l1y + l2y) - py - my) / 4), toX(mx), toY(my));
                b.curveTo(toX((3 * (r1x + r2x) - mx - v.x) / 4),
                          toY((3 * (r1y + r2y) - my - v.y) / 4), toX(v.x), toY(v.y));
                break;
            }
            default:
                break;
        }
        px = v.x;
        py = v.y;
    }
    if (open) b.close();
    stbtt_FreeShape(&info, vertices);
    return b.build().records;
}

}  // namespace

TrueTypeFont TrueTypeFont::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("cannot open font " + path.string());
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    if (data.empty()) throw Error("empty font file " + path.string());
    try {
        return TrueTypeFont(std::move(data));
    } catch (const Error&) {
        throw Error("not a TrueType font: " + path.string());
    }
}

TrueTypeFont::TrueTypeFont(std::vector<uint8_t> data) : data_(std::move(data)) {
    // stb_truetype reads tables without checking bounds; refuse files too
    // short to hold a table directory before handing them over.
    if (data_.size() < 12) throw Error("not a TrueType font");
    openFont(data_);
}

Font TrueTypeFont::subset(std::u32string_view characters, int emSize, std::string name) const {
    if (emSize <= 0) throw Error("EM size must be positive");
    const stbtt_fontinfo info = openFont(data_);
    const double scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(emSize));
    auto units = [scale](double v) { return static_cast<int32_t>(std::lround(v * scale)); };

    Font font;
    font.name = std::move(name);
    font.emSize = emSize;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font.ascent = units(ascent);
    font.descent = units(-descent);
    font.leading = units(lineGap);

    const std::set<char32_t> codes(characters.begin(), characters.end());
    for (char32_t code : codes) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        if (index == 0) {
            throw Error("the font has no glyph for U+" +
                        std::to_string(static_cast<uint32_t>(code)));
        }
        Glyph g;
        g.code = code;
        g.outline = outline(info, index, scale);
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
        g.advance = units(advance);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (stbtt_GetGlyphBox(&info, index, &x0, &y0, &x1, &y1)) {
            g.bounds = {units(x0), units(x1), units(-y1), units(-y0)};
        }
        font.glyphs.push_back(std::move(g));
    }
    for (char32_t left : codes) {
        for (char32_t right : codes) {
            const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left),
                                                        static_cast<int>(right));
            if (k != 0 && units(k) != 0) font.kerning.push_back({left, right, units(k)});
        }
    }
    return font;
}

std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            throw Error("malformed UTF-8");
        }
        if (i + extra >= text.size()) throw Error("truncated UTF-8");
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) throw Error("malformed UTF-8");
            cp = cp << 6 | (d & 0x3F);
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

}  // namespace swfw
