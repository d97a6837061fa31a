// An axis-aligned rectangle in device pixels, for the bounds of objects
// drawn into layers of their own.
#pragma once

#include <algorithm>
#include <cmath>

#include "raster/affine.h"
#include "swf/types.h"

namespace render {

struct DeviceRect {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // empty by default

    bool empty() const { return !(x1 >= x0 && y1 >= y0); }
    void unite(const DeviceRect& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
    DeviceRect grown(double dx, double dy) const {
        return empty() ? *this : DeviceRect{x0 - dx, y0 - dy, x1 + dx, y1 + dy};
    }
};

// The device rectangle holding a twips rectangle drawn through m; empty for
// an inverted rectangle or a transform that is not finite.
inline DeviceRect deviceRectOf(const swf::Rect& r, const raster::Affine& m) {
    if (r.xMax < r.xMin || r.yMax < r.yMin || !m.isFinite()) return {};
    const double xs[2] = {double(r.xMin), double(r.xMax)};
    const double ys[2] = {double(r.yMin), double(r.yMax)};
    DeviceRect out{m.applyX(xs[0], ys[0]), m.applyY(xs[0], ys[0]), m.applyX(xs[0], ys[0]),
                   m.applyY(xs[0], ys[0])};
    for (double x : xs)
        for (double y : ys)
            out.unite({m.applyX(x, y), m.applyY(x, y), m.applyX(x, y), m.applyY(x, y)});
    return out;
}

}  // namespace render
