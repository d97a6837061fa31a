// A rectangle of whole pixels.
#pragma once

#include "raster/internal/raster_only.h"

namespace raster {

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

}  // namespace raster
