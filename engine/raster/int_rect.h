// A rectangle of whole pixels: a clip, a draw area, the reach of a fill.
#pragma once

#include <algorithm>

namespace raster {

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const IntRect&) const = default;
};

// The pixels in both (empty when they do not overlap).
inline IntRect intersection(IntRect a, IntRect b) {
    const IntRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                    std::min(a.y1, b.y1)};
    return r.empty() ? IntRect{} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline IntRect unite(IntRect a, IntRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace raster
