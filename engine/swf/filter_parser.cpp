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

Fixed16 fixed16(Reader& r) {
    return r.i32();
}

// What follows a shadow's, glow's or bevel's colours: the blur, the offset
// (not stored for glows), strength, then a flags byte: inner, knockout,
// composite source, then either five bits of passes or on-top and four.
ShadowParams readShadowParams(Reader& r, bool hasOffset, bool hasOnTop) {
    ShadowParams p;
    p.blurX = fixed16(r);
    p.blurY = fixed16(r);
    if (hasOffset) {
        p.angle = fixed16(r);
        p.distance = fixed16(r);
    }
    p.strength = r.fixed8();
    const uint8_t f = r.u8();
    p.inner = f & 0x80;
    p.knockout = f & 0x40;
    p.compositeSource = f & 0x20;
    p.onTop = hasOnTop && (f & 0x10);
    p.passes = uint8_t(f & (hasOnTop ? 0x0F : 0x1F));
    return p;
}

// A drop shadow (moved) or a glow (not): one colour, then the rest.
template <class OneColour>
OneColour readOneColour(Reader& r, bool hasOffset) {
    OneColour f;
    f.color = r.rgba();
    f.params = readShadowParams(r, hasOffset, false);
    return f;
}

BlurFilter readBlur(Reader& r) {
    BlurFilter b;
    b.blurX = fixed16(r);
    b.blurY = fixed16(r);
    b.passes = r.u8() >> 3;
    return b;
}

BevelFilter readBevel(Reader& r) {
    BevelFilter b;
    // The documentation lists the shadow colour first; files made by the
    // authoring tool, and the Flash Player reading them, have the highlight
    // first.
    b.highlight = r.rgba();
    b.shadow = r.rgba();
    b.params = readShadowParams(r, true, true);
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
    g.params = readShadowParams(r, true, true);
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
            return readOneColour<DropShadowFilter>(r, true);
        case 1:
            return readBlur(r);
        case 2:
            return readOneColour<GlowFilter>(r, false);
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
