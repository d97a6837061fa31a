// Quadratic Bézier curves as runs of lines, for filling and for stroking
// alike: equal steps in t, as many as keep every line within a tolerance of
// the curve.
//
// A quadratic's second derivative is constant, 2 (p0 - 2 p1 + p2), so n equal
// steps in t stay within |p0 - 2 p1 + p2| / (4 n^2) of the curve: Wang's
// formula for degree two (Wang Guozhao, 1984; Skia's WangsFormula.h explains
// it). Only + - * / and sqrt are used, so every build makes the same points.
#pragma once

#include <cmath>

#include "raster/internal/raster_only.h"

namespace raster {

// Curves needing more lines than this get this many.
constexpr int kMaxCurveSegments = 256;

struct QuadCurve {
    double x0, y0;  // start
    double cx, cy;  // control point
    double x1, y1;  // end

    // The number of steps that keeps the lines within `tolerance` pixels of
    // the curve, not yet rounded into range (callers may split a curve that
    // needs too many).
    double stepsWithin(double tolerance) const {
        const double ddx = x0 - 2 * cx + x1, ddy = y0 - 2 * cy + y1;
        return std::ceil(std::sqrt(std::sqrt(ddx * ddx + ddy * ddy) / (4 * tolerance)));
    }

    // Calls lineTo(x, y, insideCurve) for the end of each of n equal steps;
    // the last call is the end point itself, with insideCurve false.
    template <class LineTo>
    void flatten(double steps, LineTo lineTo) const {
        const int n = steps < 1 ? 1 : (steps > kMaxCurveSegments ? kMaxCurveSegments : int(steps));
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, mt = 1 - t;
            lineTo(mt * mt * x0 + 2 * mt * t * cx + t * t * x1,
                   mt * mt * y0 + 2 * mt * t * cy + t * t * y1, true);
        }
        lineTo(x1, y1, false);
    }
};

}  // namespace raster
