// The blitters that turn coverage into pixels: one per kind of paint, plus one
// that multiplies coverage by a mask before handing it on.
#pragma once

#include <cstdint>

#include "raster/mask.h"
#include "raster/paint_shader.h"
#include "raster/rasterizer.h"

namespace raster {

// Where pixels go: a premultiplied BGRA32 buffer.
struct PixelRows {
    uint8_t* pixels;
    int stride;
    uint32_t* at(int x, int y) const {
        return reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride)) + x;
    }
};

class SolidBlitter final : public Blitter {
public:
    SolidBlitter(PixelRows rows, uint32_t color) : rows_(rows), color_(color) {}
    void span(int x, int y, int len, uint8_t alpha) override;
    void mask(int x, int y, int len, const uint8_t* alphas) override;

private:
    PixelRows rows_;
    uint32_t color_;
};

class ShaderBlitter final : public Blitter {
public:
    ShaderBlitter(PixelRows rows, const Shader& shader) : rows_(rows), shader_(shader) {}
    void span(int x, int y, int len, uint8_t alpha) override;
    void mask(int x, int y, int len, const uint8_t* alphas) override;

private:
    PixelRows rows_;
    const Shader& shader_;
};

class MaskedBlitter final : public Blitter {
public:
    MaskedBlitter(Blitter& inner, const Mask& mask) : inner_(inner), mask_(mask) {}
    void span(int x, int y, int len, uint8_t alpha) override;
    void mask(int x, int y, int len, const uint8_t* alphas) override;

private:
    Blitter& inner_;
    const Mask& mask_;
};

// Adds coverage into a mask: value = value + a - value * a.
class MaskWriter final : public Blitter {
public:
    explicit MaskWriter(Mask& mask) : mask_(mask) {}
    void span(int x, int y, int len, uint8_t alpha) override;
    void mask(int x, int y, int len, const uint8_t* alphas) override;

private:
    Mask& mask_;
};

}  // namespace raster
