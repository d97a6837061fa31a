// Feeds arbitrary bytes to the TrueType face reader as a font file, as a
// damaged or half-copied font in the system's folder would reach it: the
// bounds checks, then stb_truetype's cmap, metrics, kerning and outline
// reading over every glyph. The first byte picks the face of a collection.
// A face that loads must give finite metrics and outlines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/font_error.h"
#include "text/font_face.h"

namespace {

// Enough glyphs to reach composites and the end of small fonts, without
// letting a large glyph count make one input run for long.
constexpr uint32_t kMostGlyphs = 512;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void readFace(const text::FontFace& face) {
    check(std::isfinite(face.ascent()) && std::isfinite(face.descent()) &&
          std::isfinite(face.lineGap()));
    for (const char32_t c : {U'A', U'B', U' ', U'\u4E00', U'\U0001F600', U'\uF041'})
        face.glyphIndex(c);
    uint32_t previous = 0;
    for (uint32_t glyph = 0; glyph < kMostGlyphs; ++glyph) {
        check(std::isfinite(face.advance(glyph)));
        check(std::isfinite(face.kerning(previous, glyph)));
        const raster::Path outline = face.outline(glyph);
        for (const raster::Point& p : outline.points())
            check(std::isfinite(p.x) && std::isfinite(p.y));
        previous = glyph;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        const auto face =
            text::FontFace::fromBytes(std::vector<uint8_t>(data + 1, data + size), data[0] % 4);
        readFace(*face);
    } catch (const text::FontError&) {
        // Refusing a bad file with FontError is the expected outcome.
    }
    return 0;
}
