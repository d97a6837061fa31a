// Turning a path's outline into an area to fill.
#pragma once

#include "raster/path.h"

namespace raster {

enum class Cap { Round, None, Square };
enum class Join { Round, Bevel, Miter };

struct Stroke {
    // Full width in device pixels. Widths under one pixel are drawn one pixel
    // wide so that hairlines stay visible.
    float width = 1;
    Cap startCap = Cap::Round;
    Cap endCap = Cap::Round;
    Join join = Join::Round;
    // Miter joins whose miter is longer than miterLimit * width / 2 from the
    // corner are drawn as bevels (SWF's miter limit factor).
    float miterLimit = 3;
};

// The area covered by stroking every subpath of `path`, as a path to fill
// with FillRule::NonZero. Curves are flattened finely enough for device
// pixels; open subpaths get caps, closed ones a join where they meet. A
// subpath of zero length draws a dot when its caps are Round or Square.
Path strokeToPath(const Path& path, const Stroke& stroke);

}  // namespace raster
