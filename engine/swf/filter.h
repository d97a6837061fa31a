// What Flash 8 added to placed objects: blend modes and the bitmap filters
// of PlaceObject3 and DefineButton2's records, as plain values.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "swf/shape.h"
#include "swf/types.h"

namespace swf {

// BlendMode values as stored; 0 and anything past Hardlight draw as Normal.
enum class BlendMode : uint8_t {
    Normal = 1,
    Layer,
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

// The blend mode a stored byte asks for.
BlendMode blendModeOf(uint8_t stored);

// Blur amounts, angles and distances are 16.16 fixed point as stored: blur
// and distance in pixels, angle in radians. Strength is 8.8.
struct BlurFilter {
    Fixed16 blurX = 0;
    Fixed16 blurY = 0;
    uint8_t passes = 1;  // the quality: 0..31 box-blur passes
    bool operator==(const BlurFilter&) const = default;
};

// What the shadow, glow, bevel and gradient filters share: the blurred
// copy of the object, how far it is moved and how strongly it shows. A glow
// stores no angle or distance (they stay 0, no offset) and only bevels and
// gradients store onTop: with inner a "full" bevel (inside and outside),
// inner alone an inner one, neither an outer one.
struct ShadowParams {
    Fixed16 blurX = 0;
    Fixed16 blurY = 0;
    Fixed16 angle = 0;
    Fixed16 distance = 0;
    Fixed8 strength = 256;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = true;  // false: hide the object, show only the effect
    bool onTop = false;
    uint8_t passes = 1;  // 0..31 for shadows and glows, 0..15 for the others
    bool operator==(const ShadowParams&) const = default;
};

struct DropShadowFilter {
    Rgba color;
    ShadowParams params;
    bool operator==(const DropShadowFilter&) const = default;
};

struct GlowFilter {
    Rgba color;
    ShadowParams params;
    bool operator==(const GlowFilter&) const = default;
};

struct BevelFilter {
    Rgba highlight;
    Rgba shadow;
    ShadowParams params;
    bool operator==(const BevelFilter&) const = default;
};

// Gradient glow (bevel false) and gradient bevel (bevel true): the blurred
// shape's strength picks a colour from the ramp instead of one colour.
struct GradientFilter {
    bool bevel = false;
    std::vector<GradientStop> stops;
    ShadowParams params;
    bool operator==(const GradientFilter&) const = default;
};

struct ConvolutionFilter {
    uint8_t columns = 0;
    uint8_t rows = 0;
    float divisor = 1;
    float bias = 0;
    std::vector<float> matrix;  // columns * rows, row by row
    Rgba defaultColor{0, 0, 0, 0};
    bool clamp = true;  // edge pixels repeat; otherwise defaultColor is outside
    bool preserveAlpha = true;
    bool operator==(const ConvolutionFilter&) const = default;
};

// Four rows of five: R', G', B', A' from R, G, B, A (0..255, not
// premultiplied) and a constant.
struct ColorMatrixFilter {
    std::array<float, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const ColorMatrixFilter&) const = default;
};

using Filter = std::variant<DropShadowFilter, BlurFilter, GlowFilter, BevelFilter, GradientFilter,
                            ConvolutionFilter, ColorMatrixFilter>;

}  // namespace swf
