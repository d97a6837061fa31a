#include "raster/internal/color_space.h"

#include <array>
#include <cstddef>

namespace raster::color {

namespace {

// Steps of the linear-light table that maps back to sRGB.
constexpr int kLinearSteps = 4096;

double powInt(double x, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

// The y in [0, 1] with y^n = x, for x in [0, 1], found by bisection: slow but
// exact to the last bit and the same everywhere.
double root(double x, int n) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 64; ++i) {
        const double mid = (lo + hi) * 0.5;
        if (powInt(mid, n) <= x) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// The sRGB transfer functions (IEC 61966-2-1); x^2.4 = x^2 * (x^2)^(1/5)
// and x^(1/2.4) = (x^5)^(1/12).
double decode(double c) {
    if (c <= 0.04045) return c / 12.92;
    const double x = (c + 0.055) / 1.055;
    return x * x * root(x * x, 5);
}

double encode(double l) {
    if (l <= 0.0031308) return l * 12.92;
    return 1.055 * root(powInt(l, 5), 12) - 0.055;
}

const std::array<float, 256>& decodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = float(decode(i / 255.0));
        return t;
    }();
    return table;
}

const std::array<uint8_t, kLinearSteps>& encodeTable() {
    static const std::array<uint8_t, kLinearSteps> table = [] {
        std::array<uint8_t, kLinearSteps> t{};
        for (int i = 0; i < kLinearSteps; ++i) {
            const double v = encode(double(i) / (kLinearSteps - 1)) * 255 + 0.5;
            t[i] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : int(v)));
        }
        return t;
    }();
    return table;
}

}  // namespace

float srgbToLinear(uint8_t v) {
    return decodeTable()[v];
}

uint8_t linearToSrgb(float linear) {
    if (!(linear > 0)) return 0;
    if (linear >= 1) return 255;
    return encodeTable()[std::size_t(linear * float(kLinearSteps - 1) + 0.5f)];
}

}  // namespace raster::color
