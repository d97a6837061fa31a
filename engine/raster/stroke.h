// Turning a path's outline into an area to fill.
#pragma once

#include <cstddef>
#include <vector>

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

// The same, into `out` (replacing what it held), keeping the memory of earlier
// calls and of `out`: a frame strokes hundreds of paths, and an allocation per
// point costs more than the stroking on some systems' heaps.
class PathStroker {
public:
    void stroke(const Path& path, const Stroke& stroke, Path& out);

    // A point of a flattened subpath; insideCurve where it lies inside a
    // curve rather than at a corner of the outline.
    struct Corner {
        double x, y;
        bool insideCurve;
    };
    struct Subpath {
        size_t begin, end;  // into the corners
        bool closed = false;
        bool drawn = false;  // had a line or curve, even of zero length
    };

private:
    std::vector<Corner> corners_;
    std::vector<Subpath> subpaths_;
};

}  // namespace raster
