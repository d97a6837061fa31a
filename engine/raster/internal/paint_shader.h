// Per-pixel colour sources for gradient and bitmap paints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/internal/raster_only.h"
#include "raster/paint.h"

namespace raster {

// A straight colour premultiplied into 0xAARRGGBB.
uint32_t premultiply(Rgba c);

class Shader {
public:
    virtual ~Shader() = default;
    // The premultiplied colours of n pixels from (x + skip, y) along the row,
    // each sampled at its centre, as pixels skip.. of a run from (x, y):
    // a run steps from its first pixel, so where it starts may change the
    // last bit of a position, and the pixels skipped are not found.
    virtual void fetch(int x, int y, int skip, int n, uint32_t* out) const = 0;
    // Every colour fetch() gives has alpha 255.
    virtual bool opaque() const { return false; }
};

// The colours of a gradient at its 256 ratios, premultiplied.
using GradientTable = std::array<uint32_t, 256>;

// The tables of the gradients filled lately, so that a gradient filled again
// (in every area redrawn, frame after frame) is not mixed again: a few, the
// oldest given up first.
class GradientTables {
public:
    const GradientTable& tableFor(const Gradient& gradient, const ColorTransform& cx);

private:
    struct Kept {
        std::vector<GradientStop> stops;
        Interpolation interpolation;
        ColorTransform cx;
        GradientTable table;
    };
    std::vector<Kept> kept_;
    size_t next_ = 0;  // the one to replace when full
};

// Throws std::invalid_argument for a gradient without stops. tables, when
// given, keeps the gradient's colours for the fills to come.
std::unique_ptr<Shader> makeShader(const Gradient& gradient, const ColorTransform& cx,
                                   GradientTables* tables = nullptr);
// Throws std::invalid_argument for an image that cannot be read.
std::unique_ptr<Shader> makeShader(const BitmapPaint& bitmap, const ColorTransform& cx);

}  // namespace raster
