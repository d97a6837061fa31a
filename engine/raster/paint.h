// What a fill paints with: a solid colour, a gradient or a bitmap, each under
// an optional colour transform.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "raster/affine.h"

namespace raster {

// A straight (not premultiplied) colour.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// SWF's colour transform: each channel of the straight colour becomes
// clamp(channel * mul + add, 0, 255), alpha included. Multipliers are plain
// factors (SWF's 8.8 value divided by 256); adds are in 0..255 units.
struct ColorTransform {
    float mulR = 1, mulG = 1, mulB = 1, mulA = 1;
    float addR = 0, addG = 0, addB = 0, addA = 0;

    bool isIdentity() const;
    Rgba apply(Rgba c) const;
    // The transform that applies `inner` first and then `outer`.
    static ColorTransform multiply(const ColorTransform& outer, const ColorTransform& inner);

    bool operator==(const ColorTransform&) const = default;
};

enum class Spread { Pad, Reflect, Repeat };
enum class Interpolation { Rgb, LinearRgb };

struct GradientStop {
    uint8_t ratio = 0;  // position along the gradient, 0..255
    Rgba color;

    bool operator==(const GradientStop&) const = default;
};

// A gradient in SWF's gradient square: linear gradients run from x = -16384
// (ratio 0) to x = +16384 (ratio 255); radial ones from the centre (ratio 0)
// to radius 16384 (ratio 255). `toDevice` maps the square to device pixels.
struct Gradient {
    enum class Kind { Linear, Radial, Focal };

    Kind kind = Kind::Linear;
    std::vector<GradientStop> stops;  // 1..15 stops, ratios non-decreasing
    Affine toDevice;
    Spread spread = Spread::Pad;
    Interpolation interpolation = Interpolation::Rgb;
    // Focal gradients only: the focal point sits at (focal * 16384, 0), -1..1.
    float focal = 0;
};

// A premultiplied BGRA32 image owned by the caller; it must outlive the fills
// that use it.
struct Image {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
};

struct BitmapPaint {
    Image image;
    Affine toDevice;      // image pixels to device pixels
    bool repeat = true;   // tile the image; otherwise clamp to its edge pixels
    bool smooth = false;  // bilinear filtering; otherwise nearest pixel
};

struct Paint {
    std::variant<Rgba, Gradient, BitmapPaint> source;
    ColorTransform colorTransform;

    static Paint solid(Rgba c) { return Paint{c, {}}; }
    static Paint gradient(Gradient g) { return Paint{std::move(g), {}}; }
    static Paint bitmap(BitmapPaint b) { return Paint{b, {}}; }
};

}  // namespace raster
