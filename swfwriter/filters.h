// The bitmap filters of PlaceObject3 and DefineButton2 (SWF 8): each filter
// as the authoring tool offers it, and the FILTERLIST that carries them.
// Distances and blur amounts are in pixels, angles in radians.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "swfwriter/encoder.h"
#include "swfwriter/records.h"
#include "swfwriter/shape.h"

namespace swfw {

struct BlurFilter {
    double blurX = 4, blurY = 4;
    unsigned passes = 1;  // quality, 0..31
};

// What the shadow, glow and bevel filters share, with the authoring tool's
// defaults. A glow writes no angle or distance.
struct ShadowParams {
    double blurX = 4, blurY = 4;
    double angle = 0.7853981633974483, distance = 4;
    double strength = 1;
    bool knockout = false;
    unsigned passes = 1;  // 0..31 for shadows and glows, 0..15 for the others
};

// hideObject clears the composite-source flag: only the shadow shows.
struct DropShadowFilter {
    Rgba color{0, 0, 0, 255};
    ShadowParams params{};
    bool inner = false, hideObject = false;
};

// A glow's defaults: wider and stronger than a shadow's.
constexpr ShadowParams glowParams() {
    ShadowParams p;
    p.blurX = p.blurY = 6;
    p.strength = 2;
    return p;
}

struct GlowFilter {
    Rgba color{255, 0, 0, 255};
    ShadowParams params = glowParams();
    bool inner = false;
};

enum class BevelType { Inner, Outer, Full };

struct BevelFilter {
    Rgba highlight{255, 255, 255, 255};
    Rgba shadow{0, 0, 0, 255};
    ShadowParams params{};
    BevelType type = BevelType::Inner;
};

// Gradient glow (bevel false) and gradient bevel; type as for bevels, where
// Inner and Outer are the glow's inner and outer.
struct GradientFilter {
    bool bevel = false;
    std::vector<GradientStop> stops{};
    ShadowParams params{};
    BevelType type = BevelType::Outer;
};

struct ConvolutionFilter {
    unsigned columns = 3, rows = 3;
    float divisor = 1, bias = 0;
    std::vector<float> matrix{};  // columns * rows, row by row
    Rgba defaultColor{0, 0, 0, 0};
    bool clamp = true, preserveAlpha = true;
};

struct ColorMatrixFilter {
    std::array<float, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

using Filter = std::variant<DropShadowFilter, BlurFilter, GlowFilter, BevelFilter, GradientFilter,
                            ConvolutionFilter, ColorMatrixFilter>;

// FILTERLIST: throws swfw::Error for more than 255 filters or a filter whose
// fields do not fit their bits.
void writeFilterList(Encoder& e, const std::vector<Filter>& filters);

}  // namespace swfw
