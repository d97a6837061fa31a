// The pixel work of BitmapData on premultiplied BGRA bitmaps: colours go in
// and come out as scripts give them (0xAARRGGBB, not premultiplied), so a
// colour of little alpha loses precision on the way, as in the Flash
// Player. Rectangles are clipped to the bitmaps; nothing here reads or
// writes outside them.
#pragma once

#include <cstdint>

#include "swf/bitmap.h"
#include "swf/types.h"

namespace avm1::pixels {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The area within the bitmap's bounds (empty when none is).
Area clipped(const swf::Bitmap& b, Area a);
// The part of `from` (in source) that lands inside target at (x, y), and
// where it lands.
struct Span {
    Area from;
    int x = 0, y = 0;
};
Span spanOf(const swf::Bitmap& source, Area from, const swf::Bitmap& target, int x, int y);
uint32_t argbAt(const swf::Bitmap& b, int x, int y);
// Opaque bitmaps keep every pixel's alpha at 255.
void putArgb(swf::Bitmap& b, bool transparent, int x, int y, uint32_t argb);
void fill(swf::Bitmap& b, bool transparent, Area a, uint32_t argb);
// A second bitmap whose alpha multiplies the source's: its pixel at (x, y)
// goes with the top left of the source's area; outside it, alpha is 0.
// Without a bitmap, nothing is multiplied.
struct AlphaSource {
    const swf::Bitmap* bitmap = nullptr;
    int x = 0, y = 0;
};
// Source's area to the target with its top left at (x, y); with
// mergeAlpha the source is laid over what is there, otherwise replaces it.
// Source and target may be the same bitmap.
void copy(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x, int y,
          bool mergeAlpha, const AlphaSource* alpha = nullptr);
// One channel (1 red, 2 green, 4 blue, 8 alpha) of source's area into one
// of the target's.
void copyChannel(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
                 int y, uint32_t sourceChannel, uint32_t targetChannel);
void transform(swf::Bitmap& b, bool transparent, Area a, const swf::ColorTransform& cx);
// Moves the pixels by (dx, dy); those not covered keep their colour.
void scroll(swf::Bitmap& b, int dx, int dy);
// The connected pixels of the colour at (x, y) take argb.
void floodFill(swf::Bitmap& b, bool transparent, int x, int y, uint32_t argb);
// The smallest area holding every pixel whose colour & mask is (or, when
// find is false, is not) color.
Area colorBounds(const swf::Bitmap& b, uint32_t mask, uint32_t color, bool find);
// Random channels from seed, each within low..high; channels as in
// copyChannel (alpha opaque when not asked for); grey sets red, green and
// blue alike.
void noise(swf::Bitmap& b, bool transparent, uint32_t seed, int low, int high, uint32_t channels,
           bool grey);

}  // namespace avm1::pixels
