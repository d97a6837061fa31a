// The pixel work of the BitmapData methods that combine a source's area with
// a target's pixels at a point (threshold, merge, paletteMap,
// pixelDissolve), and of those that look at two bitmaps together (compare,
// hitTest). Colours are 0xAARRGGBB, not premultiplied, as scripts see them;
// each method reads the whole area before it writes, so that source and
// target may be the same bitmap.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "avm1/bitmap_pixels.h"

namespace avm1::pixels {

enum class Comparison { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };

// Which pixels threshold picks: colour & mask against threshold & mask.
struct ThresholdTest {
    Comparison op = Comparison::Equal;
    uint32_t threshold = 0;
    uint32_t mask = 0xFFFFFFFF;
};

// The source's pixels that pass the test set the target's to `color`; the
// others are copied from the source with copySource, else left alone.
// Returns how many passed.
int64_t threshold(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent,
                  int x, int y, const ThresholdTest& test, uint32_t color, bool copySource);

// Each channel becomes (source * m + target * (256 - m)) / 256, with the
// multipliers m of red, green, blue and alpha in 0..256.
void merge(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
           int y, const std::array<uint32_t, 4>& multipliers);

// A channel's value picks an entry of its table; the four entries (red,
// green, blue, alpha) are added, wrapping, into the target's colour.
using ChannelTable = std::array<uint32_t, 256>;
void paletteMap(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
                int y, const std::array<ChannelTable, 4>& tables);

// Dissolves `count` pixels of the area, in an order fixed by the area's
// size and the seed, from the source or, given fill, to that colour.
// Calls that pass on the seed returned take up the order where it stopped,
// so that every pixel is taken once before any is taken again.
uint32_t dissolve(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent,
                  int x, int y, uint32_t seed, int64_t count, std::optional<uint32_t> fill);

// For bitmaps of one size: a pixel of out (transparent, that size) is 0
// where they agree, 0xFFrrggbb with a's colour less b's (each channel
// wrapping) where the colours differ, 0xzzFFFFFF with a's alpha less b's
// where only alpha does. Returns whether any pixel differs.
bool difference(const swf::Bitmap& a, const swf::Bitmap& b, swf::Bitmap& out);

// Whether a pixel of the area has alpha of at least `alpha`.
bool anyAlphaAtLeast(const swf::Bitmap& b, Area a, int alpha);
// Whether, with their top left pixels at (ax, ay) and (bx, by), a pixel of
// a with alpha of at least alphaA lies on one of b with at least alphaB.
bool alphasMeet(const swf::Bitmap& a, int ax, int ay, int alphaA, const swf::Bitmap& b, int bx,
                int by, int alphaB);

}  // namespace avm1::pixels
