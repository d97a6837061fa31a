// Drawing into a caller-owned premultiplied BGRA32 buffer (byte order B, G, R,
// A; a little-endian uint32 reads 0xAARRGGBB). Everything composites with
// source-over.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "raster/int_rect.h"
#include "raster/mask.h"
#include "raster/paint.h"
#include "raster/path.h"

namespace raster {

class Rasterizer;
class GradientTables;

class Canvas {
public:
    // `pixels` may be null only when the size is empty. Throws
    // std::invalid_argument when the size or stride cannot describe a buffer.
    Canvas(uint8_t* pixels, int width, int height, int strideBytes);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    void setAntiAlias(AntiAlias aa) { antiAlias_ = aa; }
    AntiAlias antiAlias() const { return antiAlias_; }

    // Limits drawing to `areas` (cut to the canvas; they should not overlap,
    // or the overlap is drawn twice): pixels outside them keep their values,
    // and those inside come out exactly as they would without the limit,
    // since edges are still found against the whole canvas. So the parts of a
    // picture that changed can be drawn again by themselves. Initially the
    // whole canvas.
    void setDrawAreas(std::span<const IntRect> areas);
    std::span<const IntRect> drawAreas() const { return areas_; }

    // The pixels that filling `path` may change (whatever the draw area): its
    // bounds in whole pixels, cut to the canvas; empty when it draws nothing.
    IntRect reach(const Path& path) const;

    // Replaces every pixel of the draw areas with `color` (premultiplied on
    // the way in).
    void clear(Rgba color);
    // Fills `path` (device pixels) with `paint`. A non-null `mask` must be the
    // canvas's size (throws std::invalid_argument otherwise) and multiplies
    // coverage. Paths with non-finite coordinates draw nothing.
    void fill(const Path& path, FillRule rule, const Paint& paint, const Mask* mask = nullptr);

    uint32_t pixel(int x, int y) const;  // 0xAARRGGBB, premultiplied

private:
    uint8_t* pixels_;
    int width_;
    int height_;
    int stride_;
    AntiAlias antiAlias_ = AntiAlias::Exact;
    std::vector<IntRect> areas_;
    std::unique_ptr<Rasterizer> rasterizer_;  // scratch memory reused across fills
    std::unique_ptr<GradientTables> gradientTables_;
};

}  // namespace raster
