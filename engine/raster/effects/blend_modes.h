// The Flash Player's blend modes over premultiplied BGRA32 pixels: how a
// layer (src) combines with what lies below it (dst).
//
// The separable modes (multiply, screen, lighten, darken, difference,
// overlay, hardlight, invert) follow the usual compositing formula: where
// both are opaque the mode's function of the two straight colours, where
// only one is, that one; so a mode never shows outside the layer's shape.
// Add and subtract work on the premultiplied values and clamp. Alpha and
// erase keep dst's colour and scale its alpha (and so its premultiplied
// channels) by src's alpha, or by one minus it.
#pragma once

#include <cstdint>

#include "raster/effects/surface.h"
#include "raster/int_rect.h"
#include "raster/mask.h"

namespace raster {

enum class BlendMode {
    Normal,  // source over; also the Layer mode's compositing
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    Hardlight,
};

// dst[i] = blend(src[i] * coverage[i] / 255, dst[i]); coverage may be null
// (full coverage everywhere).
void blendSpan(BlendMode mode, uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);

// Composites src onto an image whose top left pixel sits at device pixel
// (dstX, dstY); what falls outside it is dropped. A mask, when given, is
// the image's size and multiplies the layer's coverage.
struct PixelImage {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes
    int x = 0;       // device position of the top left pixel
    int y = 0;
};
void compositeSurface(const Surface& src, const PixelImage& dst, BlendMode mode,
                      const Mask* mask = nullptr);
// The same, changing only the pixels inside `within` (device pixels): a
// picture drawn again in parts composites each part once.
void compositeSurface(const Surface& src, const PixelImage& dst, BlendMode mode, const Mask* mask,
                      IntRect within);

// One pixel, for tests.
uint32_t blendPixel(BlendMode mode, uint32_t src, uint32_t dst);

}  // namespace raster
