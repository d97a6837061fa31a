#include "raster/canvas.h"

#include <cstring>
#include <stdexcept>

#include "raster/internal/blitters.h"
#include "raster/internal/composite.h"
#include "raster/internal/paint_shader.h"
#include "raster/internal/rasterizer.h"

namespace raster {

namespace {
constexpr int kMaxSide = 1 << 15;
}  // namespace

Canvas::Canvas(uint8_t* pixels, int width, int height, int strideBytes)
    : pixels_(pixels),
      width_(width),
      height_(height),
      stride_(strideBytes),
      rasterizer_(std::make_unique<Rasterizer>()) {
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

void Canvas::clear(Rgba color) {
    if (width_ == 0 || height_ == 0) return;
    const uint32_t c = premultiply(color);
    uint32_t* first = reinterpret_cast<uint32_t*>(pixels_);
    for (int x = 0; x < width_; ++x) first[x] = c;
    // The other rows copy the first: memcpy is the fastest wide store there is.
    for (int y = 1; y < height_; ++y) {
        std::memcpy(pixels_ + size_t(y) * size_t(stride_), first, size_t(width_) * 4);
    }
}

void Canvas::fill(const Path& path, FillRule rule, const Paint& paint, const Mask* mask) {
    if (mask != nullptr && (mask->width() != width_ || mask->height() != height_)) {
        throw std::invalid_argument("canvas: mask size differs from the canvas");
    }
    if (width_ == 0 || height_ == 0 || path.empty()) return;
    const PixelRows rows{pixels_, stride_};
    const IntRect clip{0, 0, width_, height_};
    auto run = [&](Blitter& paintBlitter) {
        if (mask == nullptr) {
            rasterizer_->fill(path, rule, antiAlias_, clip, paintBlitter);
        } else {
            MaskedBlitter masked(paintBlitter, *mask);
            rasterizer_->fill(path, rule, antiAlias_, clip, masked);
        }
    };
    if (const Rgba* solid = std::get_if<Rgba>(&paint.source)) {
        const uint32_t color = premultiply(paint.colorTransform.apply(*solid));
        if (color == 0) return;
        SolidBlitter blitter(rows, color);
        run(blitter);
        return;
    }
    std::unique_ptr<Shader> shader;
    if (const Gradient* g = std::get_if<Gradient>(&paint.source)) {
        shader = makeShader(*g, paint.colorTransform);
    } else {
        shader = makeShader(std::get<BitmapPaint>(paint.source), paint.colorTransform);
    }
    ShaderBlitter blitter(rows, *shader);
    run(blitter);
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
