// The blitters that turn coverage into pixels: one per kind of paint, plus one
// that multiplies coverage by a mask before handing it on.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/internal/composite.h"
#include "raster/internal/paint_shader.h"
#include "raster/internal/raster_only.h"
#include "raster/internal/rasterizer.h"
#include "raster/mask.h"

namespace raster {

// Where pixels go: a premultiplied BGRA32 buffer, of which only columns
// [x0, x1) may be written (the canvas's draw area).
struct PixelRows {
    uint8_t* pixels;
    int stride;
    int x0, x1;
    uint32_t* at(int x, int y) const {
        return reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride)) + x;
    }
    // Cuts len pixels from x to the writable columns; returns how many of
    // the first ones it dropped (len becomes 0 or less when none are left).
    int cut(int& x, int& len) const {
        const int dropped = x < x0 ? x0 - x : 0;
        len = std::min(x + len, x1) - (x + dropped);
        x += dropped;
        return dropped;
    }
};

// Asks the cache for the line holding p. An asm statement on x86, because
// GCC takes a function that holds nothing but __builtin_prefetch for pure
// and drops calls to it.
inline void prefetchLine(const char* p) {
#if defined(__i386__) || defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p, 1);
#endif
}

class SolidBlitter final : public Blitter {
public:
    // prefetchRows: ask the cache for rows ahead (see prefetch()); worth it
    // only for targets too large to stay in the cache between fills.
    SolidBlitter(PixelRows rows, uint32_t color, bool prefetchRows = false)
        : rows_(rows), color_(color), prefetchRows_(prefetchRows) {}
    // Inline: the rasterizer calls these directly for every span of a fill.
    void span(int x, int y, int len, uint8_t alpha) override {
        rows_.cut(x, len);
        if (len > 0) composite::solidSpan(rows_.at(x, y), len, color_, alpha);
    }
    void mask(int x, int y, int len, const uint8_t* alphas) override {
        alphas += rows_.cut(x, len);
        if (len > 0) composite::solidMask(rows_.at(x, y), len, color_, alphas);
    }
    uint32_t color() const { return color_; }
    uint32_t* pixelsAt(int x, int y) const { return rows_.at(x, y); }
    bool prefetchesRows() const { return prefetchRows_; }
    // Asks the cache for pixels x0..x1 of row y, soon to be drawn.
    void prefetch(int x0, int x1, int y) const {
        const char* p = reinterpret_cast<const char*>(rows_.at(x0, y));
        const int lines = (x1 - x0) / 16 + 1;  // 16 pixels to a 64-byte line
        for (int i = 0; i < lines; ++i) prefetchLine(p + i * 64);
    }

private:
    PixelRows rows_;
    uint32_t color_;
    bool prefetchRows_;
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
