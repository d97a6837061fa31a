// SWF fill styles and colour transforms turned into the rasterizer's paints.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "raster/paint.h"
#include "swf/bitmap.h"
#include "swf/shape.h"
#include "swf/types.h"

namespace render {

raster::Affine toAffine(const swf::Matrix& m);
raster::ColorTransform toRasterTransform(const swf::ColorTransform& cx);
raster::Rgba toRaster(swf::Rgba c);

// Looks a bitmap up by character id; null when there is none.
using BitmapLookup = std::function<const swf::Bitmap*(uint16_t)>;

struct PaintOptions {
    bool smoothBitmaps = true;  // false below high quality
    // Bitmaps smoothed (where smoothBitmaps lets them) whatever the fill
    // says: inside a clip with forceSmoothing.
    bool forceSmoothing = false;
};

// The paint for a fill style drawn through objectToDevice (shape twips to
// device pixels). Nothing when the style cannot be painted: a bitmap fill
// whose bitmap is missing, or a degenerate matrix.
std::optional<raster::Paint> paintForFill(const swf::FillStyle& style,
                                          const raster::Affine& objectToDevice,
                                          const raster::ColorTransform& cx,
                                          const BitmapLookup& bitmaps, PaintOptions options);

}  // namespace render
