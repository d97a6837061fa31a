// Per-pixel colour sources for gradient and bitmap paints.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/internal/raster_only.h"
#include "raster/paint.h"

namespace raster {

// A straight colour premultiplied into 0xAARRGGBB.
uint32_t premultiply(Rgba c);

class Shader {
public:
    virtual ~Shader() = default;
    // The premultiplied colours of n pixels from (x, y) along the row, each
    // sampled at its centre.
    virtual void fetch(int x, int y, int n, uint32_t* out) const = 0;
};

// Throws std::invalid_argument for an image that cannot be read.
std::unique_ptr<Shader> makeShader(const Gradient& gradient, const ColorTransform& cx);
std::unique_ptr<Shader> makeShader(const BitmapPaint& bitmap, const ColorTransform& cx);

}  // namespace raster
