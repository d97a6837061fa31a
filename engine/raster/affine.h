// A 2-D affine transform with SWF's field names:
//   x' = a*x + c*y + tx
//   y' = b*x + d*y + ty
#pragma once

#include <optional>

namespace raster {

struct Point {
    float x = 0;
    float y = 0;
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    // The transform that applies `inner` first and then `outer`:
    // multiply(outer, inner).apply(p) == outer.apply(inner.apply(p)).
    static Affine multiply(const Affine& outer, const Affine& inner);

    // The inverse, or nothing when the transform is singular (or not finite).
    std::optional<Affine> inverted() const;

    Point apply(Point p) const;
    double applyX(double x, double y) const { return a * x + c * y + tx; }
    double applyY(double x, double y) const { return b * x + d * y + ty; }

    bool isFinite() const;
};

}  // namespace raster
