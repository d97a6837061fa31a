#include "raster/effects/blend_modes.h"

#include <algorithm>

#include "raster/internal/composite.h"

namespace raster {

namespace {

inline int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xff);
}

// x / 255 rounded, for 0 <= x; clamped to 0..255.
inline int div255c(int x) {
    if (x <= 0) return 0;
    const int v = int(composite::div255(uint32_t(std::min(x, 65535))));
    return v > 255 ? 255 : v;
}

// 255 * sa * da * B(straight src, straight dst) for one channel, from the
// premultiplied channels s, d and alphas sa, da.
inline int separable(BlendMode mode, int s, int d, int sa, int da) {
    switch (mode) {
        case BlendMode::Multiply:
            return s * d;
        case BlendMode::Screen:
            return s * da + d * sa - s * d;
        case BlendMode::Lighten:
            return std::max(s * da, d * sa);
        case BlendMode::Darken:
            return std::min(s * da, d * sa);
        case BlendMode::Difference:
            return std::abs(s * da - d * sa);
        case BlendMode::Invert:
            return sa * (da - d);
        case BlendMode::Overlay:  // by the backdrop's darkness
            return 2 * d <= da ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s);
        case BlendMode::Hardlight:  // by the layer's darkness
            return 2 * s <= sa ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s);
        default:
            return 0;
    }
}

uint32_t blendOne(BlendMode mode, uint32_t src, uint32_t dst) {
    const int sa = int(src >> 24), da = int(dst >> 24);
    switch (mode) {
        case BlendMode::Normal:
            return composite::over(src, dst);
        case BlendMode::Alpha:
            return composite::scale(dst, uint32_t(sa));
        case BlendMode::Erase:
            return composite::scale(dst, uint32_t(255 - sa));
        case BlendMode::Add:
        case BlendMode::Subtract: {
            const int a = sa + da - div255c(sa * da);
            uint32_t out = uint32_t(a) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const int s = channel(src, shift), d = channel(dst, shift);
                const int v = mode == BlendMode::Add ? s + d : d - s;
                out |= uint32_t(std::clamp(v, 0, a)) << shift;
            }
            return out;
        }
        default: {
            const int a = sa + da - div255c(sa * da);
            uint32_t out = uint32_t(a) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const int s = channel(src, shift), d = channel(dst, shift);
                const int v =
                    div255c(s * (255 - da) + d * (255 - sa) + separable(mode, s, d, sa, da));
                out |= uint32_t(std::min(v, a)) << shift;
            }
            return out;
        }
    }
}

}  // namespace

uint32_t blendPixel(BlendMode mode, uint32_t src, uint32_t dst) {
    return blendOne(mode, src, dst);
}

void blendSpan(BlendMode mode, uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n) {
    if (mode == BlendMode::Normal) {
        if (coverage)
            composite::mask(dst, src, n, coverage);
        else
            composite::span(dst, src, n, 255);
        return;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i];
        if (coverage) s = composite::scale(s, coverage[i]);
        // Nothing of the layer here: every mode but alpha leaves the backdrop
        // as it is. Alpha takes the backdrop away wherever the layer is
        // transparent: a gradient fading to nothing in alpha mode hides what
        // lies under its clear end in the Flash Player.
        if (s >> 24 == 0 && mode != BlendMode::Alpha) continue;
        dst[i] = blendOne(mode, s, dst[i]);
    }
}

void compositeSurface(const Surface& src, const PixelImage& dst, BlendMode mode, const Mask* mask) {
    compositeSurface(src, dst, mode, mask,
                     IntRect{dst.x, dst.y, dst.x + dst.width, dst.y + dst.height});
}

void compositeSurface(const Surface& src, const PixelImage& dst, BlendMode mode, const Mask* mask,
                      IntRect within) {
    within = intersection(within, IntRect{dst.x, dst.y, dst.x + dst.width, dst.y + dst.height});
    const int x0 = std::max(src.x, within.x0), x1 = std::min(src.x + src.width, within.x1);
    const int y0 = std::max(src.y, within.y0), y1 = std::min(src.y + src.height, within.y1);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        uint32_t* out =
            reinterpret_cast<uint32_t*>(dst.pixels + size_t(y - dst.y) * size_t(dst.stride)) +
            (x0 - dst.x);
        const uint8_t* coverage = mask ? mask->row(y - dst.y) + (x0 - dst.x) : nullptr;
        blendSpan(mode, out, src.row(y - src.y) + (x0 - src.x), coverage, x1 - x0);
    }
}

}  // namespace raster
