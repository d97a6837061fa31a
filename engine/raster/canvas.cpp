#include "raster/canvas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "raster/internal/blitters.h"
#include "raster/internal/composite.h"
#include "raster/internal/edge_list.h"
#include "raster/internal/paint_shader.h"
#include "raster/internal/rasterizer.h"

namespace raster {

namespace {
constexpr int kMaxSide = 1 << 15;
// Targets up to this size stay in the cache from fill to fill, and asking
// for their rows ahead gains nothing (measured at 745 x 547, 1.6 MB, where it
// only added 5 % to the instructions; at 1920 x 1080, 8 MB, fills take
// 10-25 % longer without it).
constexpr size_t kCachedTargetBytes = size_t(4) << 20;
}  // namespace

Canvas::Canvas(uint8_t* pixels, int width, int height, int strideBytes)
    : pixels_(pixels),
      width_(width),
      height_(height),
      stride_(strideBytes),
      areas_{IntRect{0, 0, width, height}},
      rasterizer_(std::make_unique<Rasterizer>()),
      gradientTables_(std::make_unique<GradientTables>()) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("canvas: size out of range");
    }
    if (width > 0 && height > 0) {
        if (pixels == nullptr) throw std::invalid_argument("canvas: no pixel buffer");
        if (strideBytes < width * 4)
            throw std::invalid_argument("canvas: stride shorter than a row");
    }
}

Canvas::~Canvas() = default;

void Canvas::setDrawAreas(std::span<const IntRect> areas) {
    areas_.clear();
    for (IntRect area : areas) {
        const IntRect cut = intersection(area, IntRect{0, 0, width_, height_});
        if (!cut.empty()) areas_.push_back(cut);
    }
}

IntRect Canvas::reach(const Path& path) const {
    return pathReach(path, IntRect{0, 0, width_, height_});
}

void Canvas::clear(Rgba color) {
    const uint32_t c = premultiply(color);
    for (const IntRect& area : areas_) {
        const size_t rowBytes = size_t(area.x1 - area.x0) * 4;
        uint8_t* first = pixels_ + size_t(area.y0) * size_t(stride_) + size_t(area.x0) * 4;
        uint32_t* firstRow = reinterpret_cast<uint32_t*>(first);
        for (int x = 0; x < area.x1 - area.x0; ++x) firstRow[x] = c;
        // The other rows copy the first: memcpy is the fastest wide store there is.
        for (int y = area.y0 + 1; y < area.y1; ++y) {
            std::memcpy(first + size_t(y - area.y0) * size_t(stride_), first, rowBytes);
        }
    }
}

void Canvas::fill(const Path& path, FillRule rule, const Paint& paint, const Mask* mask) {
    if (mask != nullptr && (mask->width() != width_ || mask->height() != height_)) {
        throw std::invalid_argument("canvas: mask size differs from the canvas");
    }
    // Paths that miss every draw area cost no more than their bounds.
    const IntRect whole{0, 0, width_, height_};
    const IntRect pathBox = pathReach(path, whole);
    auto touches = [&](const IntRect& area) { return !intersection(area, pathBox).empty(); };
    if (std::none_of(areas_.begin(), areas_.end(), touches)) return;
    // Each area gets the same coverage, cut to its rows and columns.
    auto run = [&](auto makeBlitter) {
        if (!rasterizer_->prepare(path, pathBox)) return;
        for (const IntRect& area : areas_) {
            if (!touches(area)) continue;
            auto paintBlitter = makeBlitter(PixelRows{pixels_, stride_, area.x0, area.x1});
            if (mask == nullptr) {
                rasterizer_->sweepArea(rule, antiAlias_, area, paintBlitter);
            } else {
                MaskedBlitter masked(paintBlitter, *mask);
                rasterizer_->sweepArea(rule, antiAlias_, area, masked);
            }
        }
    };
    if (const Rgba* solid = std::get_if<Rgba>(&paint.source)) {
        const uint32_t color = premultiply(paint.colorTransform.apply(*solid));
        if (color == 0) return;
        const bool prefetchRows = size_t(height_) * size_t(stride_) > kCachedTargetBytes;
        run([&](PixelRows rows) { return SolidBlitter(rows, color, prefetchRows); });
        return;
    }
    std::unique_ptr<Shader> shader;
    if (const Gradient* g = std::get_if<Gradient>(&paint.source)) {
        shader = makeShader(*g, paint.colorTransform, gradientTables_.get());
    } else {
        shader = makeShader(std::get<BitmapPaint>(paint.source), paint.colorTransform);
    }
    run([&](PixelRows rows) { return ShaderBlitter(rows, *shader); });
}

uint32_t Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("canvas: pixel outside the canvas");
    }
    uint32_t c;
    std::memcpy(&c, pixels_ + size_t(y) * size_t(stride_) + size_t(x) * 4, 4);
    return c;
}

}  // namespace raster
