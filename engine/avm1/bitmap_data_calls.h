// What BitmapData's methods share when they read their arguments and make
// their results: whole-pixel coordinates, rectangles, the (source,
// sourceRect, destPoint) that the copying methods begin with, and new
// bitmaps whose pixels count against the scripts' memory.
#pragma once

#include <optional>

#include "avm1/bitmap_data.h"
#include "avm1/bitmap_pixels.h"
#include "avm1/builtins.h"

namespace avm1 {

// Members and methods of a disposed (or never made) bitmap read -1.
constexpr double kGoneBitmap = -1;

size_t bytesOf(const swf::Bitmap& b);
// A coordinate as the player takes it: a whole number, NaN as 0.
int pixelCoord(Vm& vm, const Value& v);
pixels::Area areaOf(Vm& vm, const Value& rect);
// A point's coordinates; (0, 0) for what is not an object.
struct PixelPoint {
    int x = 0, y = 0;
};
PixelPoint pointOf(Vm& vm, const Value& point);
Value newRect(Vm& vm, const pixels::Area& a);
// A BitmapData with pixels, on `proto`, its memory counted.
BitmapDataObject* makeBitmapData(Vm& vm, Object* proto, swf::Bitmap image, bool transparent);
Object* bitmapDataProto(Vm& vm);

// (source, sourceRect, destPoint): nothing when one is missing or the
// source is not live.
struct CopyCall {
    swf::ScriptBitmap& target;
    const swf::ScriptBitmap& source;
    pixels::Area area;
    int x, y;
};
std::optional<CopyCall> copyCall(Vm& vm, const Value& self, Args args);

// The methods that combine a source's pixels with the target's (threshold,
// merge, paletteMap, pixelDissolve, compare, hitTest), perlinNoise, and
// those that go through the renderer (applyFilter, generateFilterRect).
void installBitmapDataMixing(Vm& vm, Object* proto);
void installBitmapDataFilters(Vm& vm, Object* proto);

}  // namespace avm1
