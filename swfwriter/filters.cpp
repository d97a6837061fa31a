#include "swfwriter/filters.h"

#include <bit>
#include <optional>

#include "swfwriter/error.h"

namespace swfw {

namespace {

void passes(Encoder& e, unsigned count, unsigned bits) {
    if (count >= (1u << bits)) throw Error("too many filter passes");
    e.ub(count, bits);
}

// What follows a shadow's, glow's or bevel's colours: the blur, the offset
// (none for glows), strength, then a flags byte: inner, knockout, composite
// source, then on-top and four bits of passes (bevels and gradients) or five
// of passes.
void writeShadowParams(Encoder& e, const ShadowParams& p, bool hasOffset, bool inner,
                       bool compositeSource, std::optional<bool> onTop) {
    e.fixed16(p.blurX);
    e.fixed16(p.blurY);
    if (hasOffset) {
        e.fixed16(p.angle);
        e.fixed16(p.distance);
    }
    e.fixed8(p.strength);
    e.flag(inner);
    e.flag(p.knockout);
    e.flag(compositeSource);
    if (onTop.has_value()) e.flag(*onTop);
    passes(e, p.passes, onTop.has_value() ? 4 : 5);
}

void writeBevelParams(Encoder& e, const ShadowParams& p, BevelType type) {
    writeShadowParams(e, p, true, type != BevelType::Outer, true, type == BevelType::Full);
}

void f32(Encoder& e, float v) {
    e.u32(std::bit_cast<uint32_t>(v));
}

void write(Encoder& e, const DropShadowFilter& f) {
    e.u8(0);
    writeRgba(e, f.color);
    writeShadowParams(e, f.params, true, f.inner, !f.hideObject, std::nullopt);
}

void write(Encoder& e, const BlurFilter& f) {
    e.u8(1);
    e.fixed16(f.blurX);
    e.fixed16(f.blurY);
    passes(e, f.passes, 5);
    e.ub(0, 3);
}

void write(Encoder& e, const GlowFilter& f) {
    e.u8(2);
    writeRgba(e, f.color);
    writeShadowParams(e, f.params, false, f.inner, true, std::nullopt);
}

void write(Encoder& e, const BevelFilter& f) {
    e.u8(3);
    // Highlight first, as the Flash Player reads it.
    writeRgba(e, f.highlight);
    writeRgba(e, f.shadow);
    writeBevelParams(e, f.params, f.type);
}

void write(Encoder& e, const GradientFilter& f) {
    if (f.stops.size() > 255) throw Error("a gradient filter holds at most 255 colours");
    e.u8(f.bevel ? 7 : 4);
    e.u8(static_cast<uint32_t>(f.stops.size()));
    for (const GradientStop& s : f.stops) writeRgba(e, s.color);
    for (const GradientStop& s : f.stops) e.u8(s.ratio);
    writeBevelParams(e, f.params, f.type);
}

void write(Encoder& e, const ConvolutionFilter& f) {
    if (f.columns > 255 || f.rows > 255 || f.matrix.size() != size_t{f.columns} * f.rows)
        throw Error("a convolution matrix needs columns * rows values, at most 255 each way");
    e.u8(5);
    e.u8(f.columns);
    e.u8(f.rows);
    f32(e, f.divisor);
    f32(e, f.bias);
    for (float v : f.matrix) f32(e, v);
    writeRgba(e, f.defaultColor);
    e.ub(0, 6);
    e.flag(f.clamp);
    e.flag(f.preserveAlpha);
}

void write(Encoder& e, const ColorMatrixFilter& f) {
    e.u8(6);
    for (float v : f.matrix) f32(e, v);
}

}  // namespace

void writeFilterList(Encoder& e, const std::vector<Filter>& filters) {
    if (filters.size() > 255) throw Error("a filter list holds at most 255 filters");
    e.u8(static_cast<uint32_t>(filters.size()));
    for (const Filter& f : filters) std::visit([&e](const auto& filter) { write(e, filter); }, f);
}

}  // namespace swfw
