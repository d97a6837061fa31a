#include "render/focus_frame.h"

#include <algorithm>
#include <cmath>

#include "render/outline_paths.h"

namespace render {

namespace {

constexpr int kWidth = 2;  // device pixels
constexpr raster::Rgba kYellow{255, 255, 0, 255};

}  // namespace

raster::IntRect focusFrameReach(const swf::Rect& r, const raster::Affine& m) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& [x, y] : {std::pair{r.xMin, r.yMin}, std::pair{r.xMax, r.yMin},
                               std::pair{r.xMin, r.yMax}, std::pair{r.xMax, r.yMax}}) {
        const double dx = m.a * x + m.c * y + m.tx, dy = m.b * x + m.d * y + m.ty;
        x0 = std::min(x0, dx), y0 = std::min(y0, dy);
        x1 = std::max(x1, dx), y1 = std::max(y1, dy);
    }
    // The frame lies on the bounds' edge, half outside; far off-stage
    // bounds are kept within reach of any canvas.
    const auto pixel = [](double v) { return int(std::clamp(std::round(v), -1e6, 1e6)); };
    return {pixel(x0) - kWidth / 2, pixel(y0) - kWidth / 2, pixel(x1) + kWidth / 2,
            pixel(y1) + kWidth / 2};
}

void drawFocusFrame(raster::Canvas& canvas, const raster::IntRect& o) {
    if (o.empty()) return;
    const raster::IntRect bars[] = {
        {o.x0, o.y0, o.x1, o.y0 + kWidth},
        {o.x0, o.y1 - kWidth, o.x1, o.y1},
        {o.x0, o.y0, o.x0 + kWidth, o.y1},
        {o.x1 - kWidth, o.y0, o.x1, o.y1},
    };
    for (const raster::IntRect& bar : bars) {
        if (bar.empty()) continue;
        // Already in device pixels: no transform.
        canvas.fill(rectPath(swf::Rect{bar.x0, bar.x1, bar.y0, bar.y1}, raster::Affine{}),
                    raster::FillRule::NonZero, raster::Paint::solid(kYellow));
    }
}

}  // namespace render
