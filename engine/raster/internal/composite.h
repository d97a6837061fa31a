// Source-over compositing of premultiplied BGRA32 pixels (0xAARRGGBB as
// uint32), with coverage. The SSE2 versions and the plain ones compute the
// same integers; the plain ones are used where SSE2 is missing and by tests
// that hold the two to the same results.
#pragma once

#include <cstdint>

#include "raster/internal/raster_only.h"

namespace raster::composite {

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Each channel of a premultiplied pixel times alpha / 255.
inline uint32_t scale(uint32_t pixel, uint32_t alpha) {
    return div255((pixel & 0xff) * alpha) | div255(((pixel >> 8) & 0xff) * alpha) << 8 |
           div255(((pixel >> 16) & 0xff) * alpha) << 16 | div255((pixel >> 24) * alpha) << 24;
}

// src over dst for one pixel; channels saturate at 255 so that malformed
// (non-premultiplied) pixels cannot wrap around.
inline uint32_t over(uint32_t src, uint32_t dst) {
    const uint32_t inv = 255 - (src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = ((src >> shift) & 0xff) + div255(((dst >> shift) & 0xff) * inv);
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

// dst[i] = (color * alpha) over dst[i].
void solidSpan(uint32_t* dst, int n, uint32_t color, uint8_t alpha);
// dst[i] = (color * alphas[i]) over dst[i].
void solidMask(uint32_t* dst, int n, uint32_t color, const uint8_t* alphas);
// dst[i] = (src[i] * alpha) over dst[i].
void span(uint32_t* dst, const uint32_t* src, int n, uint8_t alpha);
// dst[i] = (src[i] * alphas[i]) over dst[i].
void mask(uint32_t* dst, const uint32_t* src, int n, const uint8_t* alphas);

// The running sums of a group of four cells after `cover`, added in the
// order a vector prefix sum uses: pairs first, then the pairs' sums, then
// the sum before the group. Every coverage sweep sums its cells this way, so
// that all of them give the same bytes, and the chain from one group to the
// next is a single addition.
inline void groupSums(const float* c, float cover, float* sums) {
    const float c01 = c[0] + c[1], c12 = c[1] + c[2], c23 = c[2] + c[3];
    sums[0] = c[0] + cover;
    sums[1] = c01 + cover;
    sums[2] = (c12 + c[0]) + cover;
    sums[3] = (c23 + c01) + cover;
}

// Coverage straight from a row of rasterizer cells, composited as it is
// summed: each cell holds the change of coverage from the pixel before, and
// `cover` is the running sum before cells[0]. Consumes (sums with groupSums
// and zeroes) 4 * groups cells and composites color over the first `pixels`
// of dst (pixels <= 4 * groups); returns the running sum after the last cell.
float solidCells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells, float cover,
                 bool evenOdd);
float solidCellsScalar(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells,
                       float cover, bool evenOdd);

// A running sum of cells as 8-bit coverage: the magnitude capped at one
// (non-zero) or folded into 0..1 (even-odd: 0.3, 1.7 and 2.3 all cover 0.3).
inline uint8_t coverageAlpha(float cover, bool evenOdd) {
    float c = cover < 0 ? -cover : cover;
    if (evenOdd) {
        // Past 2^24 floats hold no fraction; capping keeps the int in range.
        // c / 2 is never negative, so truncation is floor.
        c = c < 16777216.0f ? c : 16777216.0f;
        c = c - 2.0f * float(int(c * 0.5f));
        c = c < 2.0f - c ? c : 2.0f - c;
    } else {
        c = c < 1.0f ? c : 1.0f;
    }
    return uint8_t(int(c * 255.0f + 0.5f));
}

// The plain versions, always available.
void solidSpanScalar(uint32_t* dst, int n, uint32_t color, uint8_t alpha);
void solidMaskScalar(uint32_t* dst, int n, uint32_t color, const uint8_t* alphas);
void spanScalar(uint32_t* dst, const uint32_t* src, int n, uint8_t alpha);
void maskScalar(uint32_t* dst, const uint32_t* src, int n, const uint8_t* alphas);

}  // namespace raster::composite
