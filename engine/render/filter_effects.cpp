#include "render/filter_effects.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "raster/effects/image_filters.h"
#include "render/paint_builder.h"

namespace render {

namespace {

// The Flash Player's own limits: blur amounts up to 255 pixels, quality
// (passes) up to 15; larger values in a file act as these. Convolution
// matrices larger than 15 x 15 are not applied.
constexpr double kMaxBlur = 255;
constexpr int kMaxPasses = 15;
constexpr int kMaxConvolutionSide = 15;
// Offsets beyond this many stage pixels cannot show anything sensible and
// would only ask for huge layers.
constexpr double kMaxDistance = 2000;

double scaledBlur(swf::Fixed16 raw, double scale) {
    const double blur = std::clamp(swf::fixed16ToDouble(raw), 0.0, kMaxBlur);
    return blur <= 1 ? blur : (blur - 1) * scale + 1;
}

raster::BlurSize blurOf(swf::Fixed16 x, swf::Fixed16 y, int passes, FilterScale s) {
    return {float(scaledBlur(x, s.x)), float(scaledBlur(y, s.y)),
            std::clamp(passes, 0, kMaxPasses)};
}

struct Offset {
    float dx = 0;
    float dy = 0;
};

Offset offsetOf(swf::Fixed16 angle, swf::Fixed16 distance, FilterScale s) {
    const double d = std::clamp(swf::fixed16ToDouble(distance), -kMaxDistance, kMaxDistance);
    const double a = swf::fixed16ToDouble(angle);
    // Glows store no offset: nothing to move, whatever the scale.
    if (!std::isfinite(a) || d == 0) return {};
    return {float(std::cos(a) * d * s.x), float(std::sin(a) * d * s.y)};
}

float strengthOf(swf::Fixed8 strength) {
    return float(swf::toDouble(strength));
}

raster::BevelSide sideOf(bool inner, bool onTop) {
    if (onTop) return raster::BevelSide::Full;
    return inner ? raster::BevelSide::Inner : raster::BevelSide::Outer;
}

raster::Ramp rampOf(const std::vector<swf::GradientStop>& stops) {
    std::vector<raster::GradientStop> out;
    uint8_t last = 0;
    for (const swf::GradientStop& s : stops) {
        last = std::max(last, s.ratio);
        out.push_back({last, toRaster(s.color)});
    }
    return raster::rampOf(out.data(), int(out.size()));
}

FilterReach reachOf(const raster::BlurSize& blur, Offset offset) {
    // One more pixel for the bilinear sampling of an offset shadow.
    const bool moved = offset.dx != 0 || offset.dy != 0;
    return {raster::blurReachX(blur) + int(std::ceil(std::abs(offset.dx))) + (moved ? 1 : 0),
            raster::blurReachY(blur) + int(std::ceil(std::abs(offset.dy))) + (moved ? 1 : 0)};
}

// What shadows and bevels both take: the blurred copy of the object, how
// far it is moved and how strongly it shows.
template <class RasterFilter>
RasterFilter spreadOf(const swf::ShadowParams& p, FilterScale s) {
    RasterFilter r;
    r.blur = blurOf(p.blurX, p.blurY, p.passes, s);
    const Offset o = offsetOf(p.angle, p.distance, s);
    r.dx = o.dx;
    r.dy = o.dy;
    r.strength = strengthOf(p.strength);
    r.knockout = p.knockout;
    return r;
}

// A shadow or glow in one colour or, with a ramp, a gradient glow.
raster::ShadowFilter shadowOf(const swf::ShadowParams& p, FilterScale s) {
    raster::ShadowFilter r = spreadOf<raster::ShadowFilter>(p, s);
    r.inner = p.inner;
    r.hideObject = !p.compositeSource;
    return r;
}

raster::BevelFilter bevelOf(const swf::ShadowParams& p, FilterScale s) {
    raster::BevelFilter r = spreadOf<raster::BevelFilter>(p, s);
    r.side = sideOf(p.inner, p.onTop);
    return r;
}

struct ReachOf {
    FilterScale s;
    FilterReach operator()(const swf::BlurFilter& f) const {
        return reachOf(blurOf(f.blurX, f.blurY, f.passes, s), {});
    }
    FilterReach operator()(const swf::ConvolutionFilter&) const { return {}; }
    FilterReach operator()(const swf::ColorMatrixFilter&) const { return {}; }
    // The shadow, glow, bevel and gradient filters.
    FilterReach operator()(const auto& f) const {
        return reachOf(blurOf(f.params.blurX, f.params.blurY, f.params.passes, s),
                       offsetOf(f.params.angle, f.params.distance, s));
    }
};

struct Apply {
    raster::Surface& surface;
    FilterScale s;

    void operator()(const swf::DropShadowFilter& f) const {
        raster::ShadowFilter r = shadowOf(f.params, s);
        r.color = toRaster(f.color);
        raster::applyShadow(surface, r);
    }
    void operator()(const swf::BlurFilter& f) const {
        raster::applyBlur(surface, blurOf(f.blurX, f.blurY, f.passes, s));
    }
    void operator()(const swf::GlowFilter& f) const {
        raster::ShadowFilter r = shadowOf(f.params, s);
        r.color = toRaster(f.color);
        raster::applyShadow(surface, r);
    }
    void operator()(const swf::BevelFilter& f) const {
        raster::BevelFilter r = bevelOf(f.params, s);
        r.highlight = toRaster(f.highlight);
        r.shadow = toRaster(f.shadow);
        raster::applyBevel(surface, r);
    }
    void operator()(const swf::GradientFilter& f) const {
        if (f.stops.empty()) return;
        const raster::Ramp ramp = rampOf(f.stops);
        if (f.bevel) {
            raster::BevelFilter r = bevelOf(f.params, s);
            r.ramp = &ramp;
            raster::applyBevel(surface, r);
            return;
        }
        // A gradient glow is a shadow whose strength picks its colour; on
        // top it is drawn over the object.
        raster::ShadowFilter r = shadowOf(f.params, s);
        r.ramp = &ramp;
        raster::applyShadow(surface, r);
    }
    void operator()(const swf::ConvolutionFilter& f) const {
        if (f.columns > kMaxConvolutionSide || f.rows > kMaxConvolutionSide) return;
        raster::ConvolutionFilter r;
        r.columns = f.columns;
        r.rows = f.rows;
        r.matrix = f.matrix.data();
        r.divisor = f.divisor;
        r.bias = std::isfinite(f.bias) ? f.bias : 0;
        r.outside = toRaster(f.defaultColor);
        r.clamp = f.clamp;
        r.preserveAlpha = f.preserveAlpha;
        raster::applyConvolution(surface, r);
    }
    void operator()(const swf::ColorMatrixFilter& f) const {
        std::array<float, 20> m = f.matrix;
        for (float& v : m)
            if (!std::isfinite(v)) v = 0;
        raster::applyColorMatrix(surface, m);
    }
};

}  // namespace

FilterReach filtersReach(const std::vector<swf::Filter>& filters, FilterScale scale) {
    FilterReach total;
    for (const swf::Filter& f : filters) {
        const FilterReach r = std::visit(ReachOf{scale}, f);
        total.x += r.x;
        total.y += r.y;
    }
    return total;
}

void applyFilters(raster::Surface& surface, const std::vector<swf::Filter>& filters,
                  FilterScale scale) {
    for (const swf::Filter& f : filters) std::visit(Apply{surface, scale}, f);
}

raster::BlendMode rasterBlendMode(swf::BlendMode mode) {
    switch (mode) {
        case swf::BlendMode::Multiply:
            return raster::BlendMode::Multiply;
        case swf::BlendMode::Screen:
            return raster::BlendMode::Screen;
        case swf::BlendMode::Lighten:
            return raster::BlendMode::Lighten;
        case swf::BlendMode::Darken:
            return raster::BlendMode::Darken;
        case swf::BlendMode::Difference:
            return raster::BlendMode::Difference;
        case swf::BlendMode::Add:
            return raster::BlendMode::Add;
        case swf::BlendMode::Subtract:
            return raster::BlendMode::Subtract;
        case swf::BlendMode::Invert:
            return raster::BlendMode::Invert;
        case swf::BlendMode::Alpha:
            return raster::BlendMode::Alpha;
        case swf::BlendMode::Erase:
            return raster::BlendMode::Erase;
        case swf::BlendMode::Overlay:
            return raster::BlendMode::Overlay;
        case swf::BlendMode::Hardlight:
            return raster::BlendMode::Hardlight;
        case swf::BlendMode::Normal:
        case swf::BlendMode::Layer:
            break;
    }
    return raster::BlendMode::Normal;
}

}  // namespace render
