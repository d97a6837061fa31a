// FILTERLIST and the eight filter records of PlaceObject3 and DefineButton2.
#include <bit>
#include <string>

#include "swf/parsers.h"

namespace swf {

BlendMode blendModeOf(uint8_t stored) {
    // 0 means "not given"; values past Hardlight are reserved, and the Flash
    // Player draws objects that carry them as normal ones.
    if (stored < uint8_t(BlendMode::Normal) || stored > uint8_t(BlendMode::Hardlight))
        return BlendMode::Normal;
    return BlendMode(stored);
}

namespace {

// The flags byte ending the shadow, glow and bevel records: inner, knockout,
// composite source, then either five bits of passes or on-top and four.
struct FilterFlags {
    bool inner, knockout, compositeSource, onTop;
    uint8_t passes;
};

FilterFlags readFlags(Reader& r, bool hasOnTop) {
    const uint8_t f = r.u8();
    return {(f & 0x80) != 0, (f & 0x40) != 0, (f & 0x20) != 0, hasOnTop && (f & 0x10),
            uint8_t(f & (hasOnTop ? 0x0F : 0x1F))};
}

Fixed16 fixed16(Reader& r) {
    return r.i32();
}

DropShadowFilter readDropShadow(Reader& r) {
    DropShadowFilter d;
    d.color = r.rgba();
    d.blurX = fixed16(r);
    d.blurY = fixed16(r);
    d.angle = fixed16(r);
    d.distance = fixed16(r);
    d.strength = r.fixed8();
    const FilterFlags f = readFlags(r, false);
    d.inner = f.inner;
    d.knockout = f.knockout;
    d.compositeSource = f.compositeSource;
    d.passes = f.passes;
    return d;
}

BlurFilter readBlur(Reader& r) {
    BlurFilter b;
    b.blurX = fixed16(r);
    b.blurY = fixed16(r);
    b.passes = r.u8() >> 3;
    return b;
}

GlowFilter readGlow(Reader& r) {
    GlowFilter g;
    g.color = r.rgba();
    g.blurX = fixed16(r);
    g.blurY = fixed16(r);
    g.strength = r.fixed8();
    const FilterFlags f = readFlags(r, false);
    g.inner = f.inner;
    g.knockout = f.knockout;
    g.compositeSource = f.compositeSource;
    g.passes = f.passes;
    return g;
}

BevelFilter readBevel(Reader& r) {
    BevelFilter b;
    // The documentation lists the shadow colour first; files made by the
    // authoring tool, and the Flash Player reading them, have the highlight
    // first.
    b.highlight = r.rgba();
    b.shadow = r.rgba();
    b.blurX = fixed16(r);
    b.blurY = fixed16(r);
    b.angle = fixed16(r);
    b.distance = fixed16(r);
    b.strength = r.fixed8();
    const FilterFlags f = readFlags(r, true);
    b.inner = f.inner;
    b.knockout = f.knockout;
    b.compositeSource = f.compositeSource;
    b.onTop = f.onTop;
    b.passes = f.passes;
    return b;
}

GradientFilter readGradient(Reader& r, bool bevel) {
    GradientFilter g;
    g.bevel = bevel;
    const size_t count = r.u8();
    r.checkCount(count, 5, "gradient filter colours");
    g.stops.resize(count);
    for (GradientStop& stop : g.stops) stop.color = r.rgba();
    for (GradientStop& stop : g.stops) stop.ratio = r.u8();
    g.blurX = fixed16(r);
    g.blurY = fixed16(r);
    g.angle = fixed16(r);
    g.distance = fixed16(r);
    g.strength = r.fixed8();
    const FilterFlags f = readFlags(r, true);
    g.inner = f.inner;
    g.knockout = f.knockout;
    g.compositeSource = f.compositeSource;
    g.onTop = f.onTop;
    g.passes = f.passes;
    return g;
}

float f32(Reader& r) {
    return std::bit_cast<float>(r.u32());
}

ConvolutionFilter readConvolution(Reader& r) {
    ConvolutionFilter c;
    c.columns = r.u8();
    c.rows = r.u8();
    c.divisor = f32(r);
    c.bias = f32(r);
    const size_t cells = size_t{c.columns} * c.rows;
    r.checkCount(cells, 4, "convolution matrix");
    c.matrix.resize(cells);
    for (float& v : c.matrix) v = f32(r);
    c.defaultColor = r.rgba();
    const uint8_t flags = r.u8();
    c.clamp = flags & 0x02;
    c.preserveAlpha = flags & 0x01;
    return c;
}

ColorMatrixFilter readColorMatrix(Reader& r) {
    ColorMatrixFilter m;
    for (float& v : m.matrix) v = f32(r);
    return m;
}

Filter readFilter(Reader& r) {
    const uint8_t id = r.u8();
    switch (id) {
        case 0:
            return readDropShadow(r);
        case 1:
            return readBlur(r);
        case 2:
            return readGlow(r);
        case 3:
            return readBevel(r);
        case 4:
            return readGradient(r, false);
        case 5:
            return readConvolution(r);
        case 6:
            return readColorMatrix(r);
        case 7:
            return readGradient(r, true);
        default:
            r.fail("unknown filter " + std::to_string(id));
    }
}

}  // namespace

std::vector<Filter> readFilterList(Reader& r) {
    const size_t count = r.u8();
    r.checkCount(count, 10, "filters");  // the id and a blur, the smallest
    std::vector<Filter> filters;
    filters.reserve(count);
    for (size_t i = 0; i < count; ++i) filters.push_back(readFilter(r));
    return filters;
}

}  // namespace swf
