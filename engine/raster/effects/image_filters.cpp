#include "raster/effects/image_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/internal/composite.h"
#include "raster/internal/paint_shader.h"

namespace raster {

namespace {

using composite::div255;
using composite::scale;

std::vector<uint8_t> alphaPlane(const Surface& s) {
    std::vector<uint8_t> a(s.pixels.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(s.pixels[i] >> 24);
    return a;
}

// The plane's value at (x, y) in pixel centres, bilinear, zero outside.
float sample(const std::vector<uint8_t>& plane, int w, int h, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const float tx = x - fx, ty = y - fy;
    auto at = [&](int px, int py) -> float {
        if (px < 0 || py < 0 || px >= w || py >= h) return 0;
        return plane[size_t(py) * size_t(w) + size_t(px)];
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

uint32_t clampTo255(float v) {
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : uint32_t(v + 0.5f);
}

// (a + b) for premultiplied pixels whose alphas add up to at most 255.
uint32_t add(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = ((a >> shift) & 0xff) + ((b >> shift) & 0xff);
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

// What a shadow, glow or bevel colour does to the object's pixel s, by side.
uint32_t compose(uint32_t effect, uint32_t s, BevelSide side, bool knockout, bool hideObject) {
    const uint32_t sa = s >> 24;
    switch (side) {
        case BevelSide::Outer:  // under the object, outside its shape
            if (hideObject) return effect;
            if (knockout) return scale(effect, 255 - sa);
            return composite::over(s, effect);
        case BevelSide::Inner:  // on the object, inside its shape
            if (knockout || hideObject) return scale(effect, sa);
            return add(scale(effect, sa), scale(s, 255 - (effect >> 24)));
        case BevelSide::Full:
            if (knockout || hideObject) return effect;
            return composite::over(effect, s);
    }
    return s;
}

}  // namespace

void applyBlur(Surface& s, const BlurSize& blur) {
    boxBlur(s.bytes(), s.width, s.height, 4, blur);
}

void applyShadow(Surface& s, const ShadowFilter& f) {
    std::vector<uint8_t> plane = alphaPlane(s);
    boxBlur(plane.data(), s.width, s.height, 1, f.blur);
    const uint32_t color = premultiply(f.color);
    const BevelSide side = f.inner ? BevelSide::Inner : BevelSide::Outer;
    for (int y = 0; y < s.height; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < s.width; ++x) {
            float b = sample(plane, s.width, s.height, float(x) - f.dx, float(y) - f.dy);
            if (f.inner) b = 255 - b;
            const uint32_t level = clampTo255(b * f.strength);
            const uint32_t effect = f.ramp ? (*f.ramp)[level] : scale(color, level);
            row[x] = compose(effect, row[x], side, f.knockout, f.hideObject);
        }
    }
}

void applyBevel(Surface& s, const BevelFilter& f) {
    std::vector<uint8_t> plane = alphaPlane(s);
    boxBlur(plane.data(), s.width, s.height, 1, f.blur);
    const uint32_t highlight = premultiply(f.highlight), shadow = premultiply(f.shadow);
    for (int y = 0; y < s.height; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < s.width; ++x) {
            const float ahead = sample(plane, s.width, s.height, float(x) + f.dx, float(y) + f.dy);
            const float behind = sample(plane, s.width, s.height, float(x) - f.dx, float(y) - f.dy);
            // Positive: lit; negative: shaded.
            const float lit = std::clamp((ahead - behind) * f.strength, -255.0f, 255.0f);
            uint32_t effect;
            if (f.ramp) {
                // The ramp runs from the highlight (0) through its middle
                // (flat) to the shadow (255).
                effect = (*f.ramp)[clampTo255(127.5f - lit * 0.5f)];
            } else {
                effect =
                    lit >= 0 ? scale(highlight, clampTo255(lit)) : scale(shadow, clampTo255(-lit));
            }
            row[x] = compose(effect, row[x], f.side, f.knockout, false);
        }
    }
}

void applyConvolution(Surface& s, const ConvolutionFilter& f) {
    if (f.columns <= 0 || f.rows <= 0 || !f.matrix) return;
    // Straight colour of every pixel, as floats in 0..255.
    const size_t count = s.pixels.size();
    std::vector<std::array<float, 4>> straight(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = s.pixels[i];
        const float a = float(p >> 24);
        std::array<float, 4>& c = straight[i];
        c[3] = a;
        for (int ch = 0; ch < 3; ++ch)
            c[size_t(ch)] =
                a == 0
                    ? 0
                    : std::min(255.0f, std::round(float((p >> (16 - 8 * ch)) & 0xff) * 255.0f / a));
    }
    const std::array<float, 4> outside{float(f.outside.r), float(f.outside.g), float(f.outside.b),
                                       float(f.outside.a)};
    // A divisor of zero divides by one in the Flash Player.
    const float divisor = f.divisor == 0 || !std::isfinite(f.divisor) ? 1 : f.divisor;
    const int cx = f.columns / 2, cy = f.rows / 2;
    std::vector<uint32_t> out(count);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            std::array<float, 4> sum{};
            for (int j = 0; j < f.rows; ++j) {
                for (int i = 0; i < f.columns; ++i) {
                    const float w = f.matrix[size_t(j) * size_t(f.columns) + size_t(i)];
                    if (w == 0) continue;
                    int px = x + i - cx, py = y + j - cy;
                    const std::array<float, 4>* c = &outside;
                    if (px >= 0 && py >= 0 && px < s.width && py < s.height) {
                        c = &straight[size_t(py) * size_t(s.width) + size_t(px)];
                    } else if (f.clamp) {
                        px = std::clamp(px, 0, s.width - 1);
                        py = std::clamp(py, 0, s.height - 1);
                        c = &straight[size_t(py) * size_t(s.width) + size_t(px)];
                    }
                    for (size_t ch = 0; ch < 4; ++ch) sum[ch] += (*c)[ch] * w;
                }
            }
            const size_t at = size_t(y) * size_t(s.width) + size_t(x);
            // The Flash Player truncates the quotient, then adds the bias to
            // every channel, alpha included even when it keeps the alpha.
            auto channel = [&](size_t ch) {
                const float q =
                    ch == 3 && f.preserveAlpha ? straight[at][3] : std::floor(sum[ch] / divisor);
                return uint32_t(std::clamp(q + f.bias, 0.0f, 255.0f));
            };
            const uint32_t a = channel(3);
            const Rgba c{uint8_t(channel(0)), uint8_t(channel(1)), uint8_t(channel(2)), uint8_t(a)};
            out[at] = premultiply(c);
        }
    }
    s.pixels = std::move(out);
}

namespace {

Rgba unpremultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    auto ch = [&](int shift) {
        return uint8_t(std::min(255u, (((p >> shift) & 0xff) * 255 + a / 2) / a));
    };
    return {ch(16), ch(8), ch(0), uint8_t(a)};
}

}  // namespace

void applyColorMatrix(Surface& s, const std::array<float, 20>& m) {
    for (uint32_t& p : s.pixels) {
        const Rgba c = unpremultiplied(p);
        const float in[4] = {float(c.r), float(c.g), float(c.b), float(c.a)};
        uint8_t out[4];
        for (int row = 0; row < 4; ++row) {
            const float* r = &m[size_t(row) * 5];
            const float v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
            out[row] = uint8_t(clampTo255(v));
        }
        p = premultiply({out[0], out[1], out[2], out[3]});
    }
}

void applyColorTransform(Surface& s, const ColorTransform& cx) {
    if (cx.isIdentity()) return;
    for (uint32_t& p : s.pixels) {
        if (p >> 24 == 0) continue;
        p = premultiply(cx.apply(unpremultiplied(p)));
    }
}

Ramp rampOf(const GradientStop* stops, int count) {
    Ramp ramp{};
    if (count <= 0) return ramp;
    int k = 0;
    for (int i = 0; i < 256; ++i) {
        while (k + 1 < count && stops[k + 1].ratio <= i) ++k;
        const GradientStop& a = stops[k];
        const GradientStop& b = k + 1 < count ? stops[k + 1] : stops[k];
        float t = 0;
        if (b.ratio > a.ratio && i > a.ratio) t = float(i - a.ratio) / float(b.ratio - a.ratio);
        if (i < a.ratio) t = 0;
        auto mix = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
        ramp[size_t(i)] = premultiply({mix(a.color.r, b.color.r), mix(a.color.g, b.color.g),
                                       mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)});
    }
    return ramp;
}

}  // namespace raster
