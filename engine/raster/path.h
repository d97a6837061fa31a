// A path in device pixels: lines and quadratic Bézier curves.
//
// Filling uses the edges exactly as they are given: an open subpath is not
// closed implicitly. That lets a caller add an unordered bag of edges (SWF's
// two-sided edges, each added in the direction that keeps its fill on the
// right, without linking them into contours) and still get the fill of the
// loops they form, because coverage is accumulated from signed areas and needs
// no contour order. Call close() to close a subpath explicitly; stroking cares
// about open and closed subpaths, filling only about the edges.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/affine.h"

namespace raster {

enum class FillRule { NonZero, EvenOdd };

enum class AntiAlias {
    Exact,  // exact area coverage
    None,   // a pixel is in when its centre is inside (aliased)
};

enum class Verb : uint8_t {
    Move,   // one point
    Line,   // one point
    Quad,   // two points: control, end
    Close,  // no point; returns to the last Move point
};

class Path {
public:
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void quadTo(float cx, float cy, float x, float y);
    void close();

    // Appends every subpath of `other`.
    void append(const Path& other);
    // Maps every point through `m` (curves stay curves: affine maps keep them exact).
    void transform(const Affine& m);
    void clear();

    bool empty() const { return verbs_.empty(); }
    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<Point>& points() const { return points_; }

private:
    // A line or curve with no Move before it starts at the origin, like most
    // drawing libraries do; this records that Move implicitly.
    void ensureStarted();

    std::vector<Verb> verbs_;
    std::vector<Point> points_;
    Point start_;
    bool open_ = false;
};

}  // namespace raster
