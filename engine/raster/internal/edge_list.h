// The first step of scan conversion: a path's curves flattened into lines,
// and the lines clipped to a local box (the clip rectangle shrunk to the
// path's bounds), in the box's coordinates and pointing downwards.
#pragma once

#include <vector>

#include "raster/int_rect.h"
#include "raster/internal/curve_flattening.h"
#include "raster/internal/raster_only.h"
#include "raster/path.h"

namespace raster {

struct Line {
    float x0, y0, x1, y1;  // y0 < y1, in the local box
    float dir;             // +1 when the original edge ran downwards
};

// Where the local box lies in device pixels, and its size.
struct LocalBox {
    int originX = 0, originY = 0, width = 0, height = 0;
};

// The whole pixels that the points of `path` span, within `clip`: all that a
// fill of the path can change, since control points bound their curves. Empty
// for an empty path or one with a non-finite coordinate.
IntRect pathReach(const Path& path, IntRect clip);

class EdgeList {
public:
    // Replaces the lines with those of `path` within `reach`, which is
    // pathReach(path, clip) for the clip rectangle. Returns false when no
    // line can change a pixel: an empty path or reach.
    bool build(const Path& path, IntRect reach);

    const LocalBox& box() const { return box_; }
    const std::vector<Line>& lines() const { return lines_; }

private:
    void addQuad(const QuadCurve& q, int depth = 0);
    void addLine(double x0, double y0, double x1, double y1);
    void addClippedLine(double x0, double y0, double x1, double y1);
    void pushLine(double x0, double y0, double x1, double y1);

    LocalBox box_;
    std::vector<Line> lines_;
};

}  // namespace raster
