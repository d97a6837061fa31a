#include "raster/internal/paint_shader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/internal/color_space.h"
#include "raster/internal/composite.h"

namespace raster {

uint32_t premultiply(Rgba c) {
    using composite::div255;
    return div255(uint32_t(c.b) * c.a) | div255(uint32_t(c.g) * c.a) << 8 |
           div255(uint32_t(c.r) * c.a) << 16 | uint32_t(c.a) << 24;
}

namespace {

// SWF's gradient square is 32768 units wide, centred on the origin.
constexpr double kGradientHalf = 16384;

uint8_t roundChannel(float v) {
    const float r = std::floor(v + 0.5f);
    return r <= 0 ? 0 : (r >= 255 ? 255 : uint8_t(r));
}

Rgba mix(Rgba from, Rgba to, float f, Interpolation mode) {
    Rgba out;
    out.a = roundChannel(float(from.a) + (float(to.a) - float(from.a)) * f);
    if (mode == Interpolation::LinearRgb) {
        auto lin = [&](uint8_t a, uint8_t b) {
            const float la = color::srgbToLinear(a), lb = color::srgbToLinear(b);
            return color::linearToSrgb(la + (lb - la) * f);
        };
        out.r = lin(from.r, to.r);
        out.g = lin(from.g, to.g);
        out.b = lin(from.b, to.b);
    } else {
        out.r = roundChannel(float(from.r) + (float(to.r) - float(from.r)) * f);
        out.g = roundChannel(float(from.g) + (float(to.g) - float(from.g)) * f);
        out.b = roundChannel(float(from.b) + (float(to.b) - float(from.b)) * f);
    }
    return out;
}

// Colour at each of the 256 ratios; before the first stop and after the last
// the end colours hold.
GradientTable buildTable(const Gradient& g, const ColorTransform& cx) {
    std::vector<GradientStop> stops = g.stops;
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& x, const GradientStop& y) {
        return x.ratio < y.ratio;
    });
    for (GradientStop& s : stops) s.color = cx.apply(s.color);
    GradientTable lut{};
    size_t next = 0;  // first stop with ratio > k
    for (int k = 0; k < 256; ++k) {
        while (next < stops.size() && stops[next].ratio <= k) ++next;
        Rgba c;
        if (next == 0) {
            c = stops.front().color;
        } else if (next == stops.size()) {
            c = stops.back().color;
        } else {
            const GradientStop& a = stops[next - 1];
            const GradientStop& b = stops[next];
            const float f = float(k - a.ratio) / float(b.ratio - a.ratio);
            c = mix(a.color, b.color, f, g.interpolation);
        }
        lut[size_t(k)] = premultiply(c);
    }
    return lut;
}

// A LUT index from a position already scaled to 0..255 (plus the rounding
// half): clamped while still a double, so the conversion stays in range.
size_t clampedIndex(double u) {
    return size_t(int(u < 0 ? 0 : (u > 255 ? 255 : u)));
}

double applySpread(double t, Spread spread) {
    if (!(t == t)) return 0;  // NaN
    switch (spread) {
        case Spread::Pad:
            break;
        case Spread::Repeat:
            t = t - std::floor(t);
            break;
        case Spread::Reflect:
            t = std::fabs(t);
            t = t - 2 * std::floor(t * 0.5);
            if (t > 1) t = 2 - t;
            break;
    }
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

class GradientShader final : public Shader {
public:
    GradientShader(const Gradient& g, const GradientTable& table)
        : lut_(table),
          opaque_(
              std::all_of(table.begin(), table.end(), [](uint32_t c) { return c >> 24 == 255; })),
          kind_(g.kind),
          spread_(g.spread) {
        const std::optional<Affine> inv = g.toDevice.inverted();
        // A gradient squashed to nothing has no inside; it shows its last colour.
        degenerate_ = !inv.has_value();
        if (inv) inverse_ = *inv;
        const double f = g.focal;
        focal_ = f > 1 ? 1 : (f < -1 ? -1 : (f == f ? f : 0));
    }

    void fetch(int x, int y, int skip, int n, uint32_t* out) const override {
        if (degenerate_) {
            std::fill(out, out + n, lut_[255]);
            return;
        }
        // The square's coordinates are affine in x, so along a row each
        // pixel's follow from the first one's by a multiply-add.
        const double px = x + 0.5, py = y + 0.5;
        const double gx0 = inverse_.applyX(px, py) / kGradientHalf;
        const double gy0 = inverse_.applyY(px, py) / kGradientHalf;
        const double sx = inverse_.a / kGradientHalf, sy = inverse_.b / kGradientHalf;
        if (spread_ == Spread::Pad && kind_ == Gradient::Kind::Linear) {
            fetchLinearPad(gx0, sx, skip, n, out);
        } else if (spread_ == Spread::Pad && kind_ == Gradient::Kind::Radial) {
            fetchRadialPad(gx0, gy0, sx, sy, skip, n, out);
        } else {
            for (int k = 0; k < n; ++k) {
                const int i = skip + k;
                const double t = applySpread(position(gx0 + i * sx, gy0 + i * sy), spread_);
                out[k] = lut_[size_t(t * 255 + 0.5)];
            }
        }
    }

    bool opaque() const override { return opaque_; }

private:
    // The most common paints, without a switch per pixel; pixel i of the
    // run goes to out[i - skip].
    void fetchLinearPad(double gx0, double sx, int skip, int n, uint32_t* out) const {
        // A gradient that runs down the screen (skies, ground) has one colour
        // per row.
        if (sx == 0) {
            const double u = (gx0 + 1) * 127.5 + 0.5;
            std::fill(out, out + n, lut_[clampedIndex(u)]);
            return;
        }
        int k = 0;
#if defined(__SSE2__)
        // Two pixels at a time, the same operations in the same order as the
        // loop below, so the indices are the same. The pixels' numbers are
        // whole, so adding two to them is exact.
        const __m128d step = _mm_set1_pd(sx), start = _mm_set1_pd(gx0);
        const __m128d one = _mm_set1_pd(1), scale = _mm_set1_pd(127.5), half = _mm_set1_pd(0.5);
        const __m128d lo = _mm_setzero_pd(), hi = _mm_set1_pd(255), two = _mm_set1_pd(2);
        __m128d fi = _mm_set_pd(skip + 1, skip);
        for (; k + 2 <= n; k += 2, fi = _mm_add_pd(fi, two)) {
            __m128d u = _mm_add_pd(
                _mm_mul_pd(_mm_add_pd(_mm_add_pd(start, _mm_mul_pd(fi, step)), one), scale), half);
            u = _mm_max_pd(_mm_min_pd(u, hi), lo);
            const __m128i index = _mm_cvttpd_epi32(u);
            out[k] = lut_[size_t(_mm_cvtsi128_si32(index))];
            out[k + 1] = lut_[size_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1)))];
        }
#endif
        for (; k < n; ++k) {
            const double u = ((gx0 + (skip + k) * sx) + 1) * 127.5 + 0.5;
            out[k] = lut_[clampedIndex(u)];
        }
    }

    void fetchRadialPad(double gx0, double gy0, double sx, double sy, int skip, int n,
                        uint32_t* out) const {
        int k = 0;
#if defined(__SSE2__)
        // Two pixels at a time; a radius clamped to 1 gives index 255 as the
        // loop below does outside the circle.
        const __m128d stepX = _mm_set1_pd(sx), stepY = _mm_set1_pd(sy);
        const __m128d startX = _mm_set1_pd(gx0), startY = _mm_set1_pd(gy0);
        const __m128d one = _mm_set1_pd(1), scale = _mm_set1_pd(255), half = _mm_set1_pd(0.5);
        const __m128d two = _mm_set1_pd(2);
        __m128d fi = _mm_set_pd(skip + 1, skip);
        for (; k + 2 <= n; k += 2, fi = _mm_add_pd(fi, two)) {
            const __m128d gx = _mm_add_pd(startX, _mm_mul_pd(fi, stepX));
            const __m128d gy = _mm_add_pd(startY, _mm_mul_pd(fi, stepY));
            const __m128d rr = _mm_min_pd(_mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy)), one);
            const __m128i index =
                _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_sqrt_pd(rr), scale), half));
            out[k] = lut_[size_t(_mm_cvtsi128_si32(index))];
            out[k + 1] = lut_[size_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1)))];
        }
#endif
        for (; k < n; ++k) {
            const int i = skip + k;
            const double gx = gx0 + i * sx, gy = gy0 + i * sy;
            const double rr = gx * gx + gy * gy;
            // Outside the unit circle the last colour holds; no root needed.
            out[k] = rr >= 1 ? lut_[255] : lut_[size_t(std::sqrt(rr) * 255 + 0.5)];
        }
    }

    // Where (gx, gy), in units of the square's half width, falls along the
    // gradient: 0 at its start, 1 at its end.
    double position(double gx, double gy) const {
        switch (kind_) {
            case Gradient::Kind::Linear:
                return (gx + 1) * 0.5;
            case Gradient::Kind::Radial:
                return std::sqrt(gx * gx + gy * gy);
            case Gradient::Kind::Focal:
                break;
        }
        // The ray from the focal point F through p meets the unit circle at
        // F + s (p - F) with s > 0; p lies at 1/s along it. With d = p - F,
        // s solves s^2 |d|^2 + 2 s (F.d) + |F|^2 - 1 = 0.
        const double dx = gx - focal_, dy = gy;
        const double dd = dx * dx + dy * dy;
        if (dd == 0) return 0;
        const double fd = focal_ * dx;
        const double disc = fd * fd + dd * (1 - focal_ * focal_);
        const double den = -fd + std::sqrt(disc < 0 ? 0 : disc);
        return den > 0 ? dd / den : 1e9;
    }

    GradientTable lut_;
    bool opaque_;
    Gradient::Kind kind_;
    Spread spread_;
    Affine inverse_;
    bool degenerate_ = false;
    double focal_ = 0;
};

class BitmapShader final : public Shader {
public:
    BitmapShader(const BitmapPaint& b, const ColorTransform& cx)
        : image_(b.image),
          repeat_(b.repeat),
          smooth_(b.smooth),
          cx_(cx),
          plainColors_(cx.isIdentity()) {
        const std::optional<Affine> inv = b.toDevice.inverted();
        degenerate_ = !inv.has_value();
        if (inv) inverse_ = *inv;
    }

    void fetch(int x, int y, int skip, int n, uint32_t* out) const override {
        if (degenerate_) {
            std::fill(out, out + n, 0u);
            return;
        }
        // Each pixel is found from its own position, wherever the run starts.
        x += skip;
        const double py = y + 0.5;
        for (int i = 0; i < n; ++i) {
            const double px = x + i + 0.5;
            const double u = inverse_.applyX(px, py), v = inverse_.applyY(px, py);
            const uint32_t c = smooth_ ? bilinear(u, v) : nearest(u, v);
            out[i] = plainColors_ ? c : transform(c);
        }
    }

private:
    // The column or row holding coordinate u (already floored when the
    // caller needs it), wrapped or clamped; NaN and huge values stay in range.
    int index(double u, int size) const {
        if (repeat_) {
            const double r = u - std::floor(u / size) * size;
            const int i = r >= 0 && r < size ? int(r) : 0;
            return i;
        }
        if (!(u >= 0)) return 0;
        return u >= size - 1 ? size - 1 : int(u);
    }

    uint32_t at(int ix, int iy) const {
        uint32_t c;
        std::memcpy(&c, image_.pixels + size_t(iy) * size_t(image_.stride) + size_t(ix) * 4, 4);
        return c;
    }

    uint32_t nearest(double u, double v) const {
        return at(index(std::floor(u), image_.width), index(std::floor(v), image_.height));
    }

    uint32_t bilinear(double u, double v) const {
        // Pixel centres sit at half-integers; weight the four around (u, v).
        u -= 0.5;
        v -= 0.5;
        if (!std::isfinite(u) || !std::isfinite(v)) return nearest(0, 0);
        const double fu = std::floor(u), fv = std::floor(v);
        const uint32_t wx = uint32_t((u - fu) * 256 + 0.5), wy = uint32_t((v - fv) * 256 + 0.5);
        const int x0 = index(fu, image_.width), x1 = index(fu + 1, image_.width);
        const int y0 = index(fv, image_.height), y1 = index(fv + 1, image_.height);
        const uint32_t p00 = at(x0, y0), p10 = at(x1, y0), p01 = at(x0, y1), p11 = at(x1, y1);
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto ch = [&](uint32_t p) { return (p >> shift) & 0xff; };
            const uint32_t top = ch(p00) * (256 - wx) + ch(p10) * wx;
            const uint32_t bottom = ch(p01) * (256 - wx) + ch(p11) * wx;
            out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
        }
        return out;
    }

    // Colour transforms act on straight colours: unpremultiply, transform,
    // premultiply again.
    uint32_t transform(uint32_t c) const {
        const uint32_t a = c >> 24;
        Rgba straight{0, 0, 0, uint8_t(a)};
        if (a != 0) {
            auto un = [&](uint32_t v) {
                const uint32_t s = (std::min(v, a) * 255 + a / 2) / a;
                return uint8_t(s);
            };
            straight.r = un((c >> 16) & 0xff);
            straight.g = un((c >> 8) & 0xff);
            straight.b = un(c & 0xff);
        }
        return premultiply(cx_.apply(straight));
    }

    Image image_;
    bool repeat_, smooth_;
    ColorTransform cx_;
    bool plainColors_;
    Affine inverse_;
    bool degenerate_ = false;
};

}  // namespace

const GradientTable& GradientTables::tableFor(const Gradient& gradient, const ColorTransform& cx) {
    for (const Kept& k : kept_) {
        if (k.interpolation == gradient.interpolation && k.cx == cx && k.stops == gradient.stops)
            return k.table;
    }
    // Enough for the gradients of a scene's changed areas; each is 1 KB.
    constexpr size_t kKept = 32;
    Kept made{gradient.stops, gradient.interpolation, cx, buildTable(gradient, cx)};
    if (kept_.size() < kKept) {
        kept_.push_back(std::move(made));
        return kept_.back().table;
    }
    Kept& slot = kept_[next_];
    next_ = (next_ + 1) % kKept;
    slot = std::move(made);
    return slot.table;
}

std::unique_ptr<Shader> makeShader(const Gradient& gradient, const ColorTransform& cx,
                                   GradientTables* tables) {
    if (gradient.stops.empty()) throw std::invalid_argument("gradient paint: no colour stops");
    if (tables) return std::make_unique<GradientShader>(gradient, tables->tableFor(gradient, cx));
    return std::make_unique<GradientShader>(gradient, buildTable(gradient, cx));
}

std::unique_ptr<Shader> makeShader(const BitmapPaint& bitmap, const ColorTransform& cx) {
    const Image& im = bitmap.image;
    if (im.pixels == nullptr || im.width <= 0 || im.height <= 0 ||
        im.stride < im.width * int64_t(4)) {
        throw std::invalid_argument(
            "bitmap paint: the image has no pixels or a bad size or stride");
    }
    return std::make_unique<BitmapShader>(bitmap, cx);
}

}  // namespace raster
