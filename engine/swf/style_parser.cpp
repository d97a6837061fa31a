// Fill and line styles of shapes and of morph shapes. A morph shape stores the
// same style records as DefineShape3/4, except that every field that changes
// with the ratio is stored twice in a row, start then end. So each record is
// read here once, into one side (a shape's style) or two (a morph's start and
// end); fields that do not change are read once and given to every side.
#include <algorithm>
#include <array>
#include <string>

#include "swf/parsers.h"

namespace swf {

namespace {

// How a tag stores its styles.
struct StyleFormat {
    int shapeVersion;         // colours, counts and LINESTYLE2 as in DefineShape1..4
    const char* unknownFill;  // the error for an unknown fill type
};

StyleFormat shapeFormat(int shapeVersion) {
    return {shapeVersion, "unknown fill style type "};
}

// DefineMorphShape keeps colours with alpha and long counts, like
// DefineShape3; DefineMorphShape2 adds LINESTYLE2, like DefineShape4.
StyleFormat morphFormat(int morphVersion) {
    return {morphVersion >= 2 ? 4 : 3, "unknown morph fill style type "};
}

template <typename Style>
using Sides = std::span<Style* const>;

Rgba readColor(Reader& r, int shapeVersion) {
    return shapeVersion >= 3 ? r.rgba() : r.rgb();
}

// Style arrays count with one byte; 0xFF announces a 16-bit count from
// DefineShape2 on.
size_t readStyleCount(Reader& r, int shapeVersion) {
    size_t count = r.u8();
    if (count == 0xFF && shapeVersion >= 2) count = r.u16();
    return count;
}

void readGradient(Reader& r, int shapeVersion, Sides<FillStyle> sides) {
    for (FillStyle* side : sides) side->gradient.matrix = r.matrix();
    BitReader bits(r);
    const auto spread = static_cast<SpreadMode>(std::min(bits.ub(2), 2u));
    const auto interpolation = static_cast<InterpolationMode>(std::min(bits.ub(2), 1u));
    const unsigned count = bits.ub(4);
    for (FillStyle* side : sides) {
        side->gradient.spread = spread;
        side->gradient.interpolation = interpolation;
    }
    for (unsigned i = 0; i < count; ++i) {
        for (FillStyle* side : sides) {
            GradientStop stop;
            stop.ratio = r.u8();
            stop.color = readColor(r, shapeVersion);
            side->gradient.stops.push_back(stop);
        }
    }
}

void readFill(Reader& r, const StyleFormat& format, Sides<FillStyle> sides) {
    const uint8_t type = r.u8();
    switch (type) {
        case 0x00:
            for (FillStyle* side : sides) {
                side->kind = FillKind::Solid;
                side->color = readColor(r, format.shapeVersion);
            }
            break;
        case 0x10:
        case 0x12:
        case 0x13: {
            const FillKind kind = type == 0x10   ? FillKind::LinearGradient
                                  : type == 0x12 ? FillKind::RadialGradient
                                                 : FillKind::FocalGradient;
            for (FillStyle* side : sides) side->kind = kind;
            readGradient(r, format.shapeVersion, sides);
            if (kind == FillKind::FocalGradient) {
                for (FillStyle* side : sides) side->focalPoint = r.fixed8();
            }
            break;
        }
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43: {
            const uint16_t bitmapId = r.u16();
            for (FillStyle* side : sides) {
                side->kind = FillKind::Bitmap;
                side->bitmapId = bitmapId;
                side->bitmapMatrix = r.matrix();
                side->bitmapRepeat = (type & 1) == 0;
                // Before SWF 8 every bitmap fill was smoothed, whatever its type.
                side->bitmapSmooth = (type & 2) == 0 || r.version() < 8;
            }
            break;
        }
        default:
            r.fail(format.unknownFill + std::to_string(type));
    }
}

void readLine(Reader& r, const StyleFormat& format, Sides<LineStyle> sides) {
    for (LineStyle* side : sides) side->width = r.u16();
    if (format.shapeVersion < 4) {
        for (LineStyle* side : sides) side->color = readColor(r, format.shapeVersion);
        return;
    }
    // LINESTYLE2: caps, join and flags are stored once for all sides.
    LineStyle shared;
    BitReader bits(r);
    auto cap = [&] { return static_cast<CapStyle>(std::min(bits.ub(2), 2u)); };
    shared.startCap = cap();
    shared.join = static_cast<JoinStyle>(std::min(bits.ub(2), 2u));
    const bool has_fill = bits.flag();
    shared.noHscale = bits.flag();
    shared.noVscale = bits.flag();
    shared.pixelHinting = bits.flag();
    bits.ub(5);
    shared.noClose = bits.flag();
    shared.endCap = cap();
    if (shared.join == JoinStyle::Miter) shared.miterLimit = r.fixed8();
    for (LineStyle* side : sides) {
        shared.width = side->width;
        *side = shared;
    }
    if (!has_fill) {
        for (LineStyle* side : sides) side->color = r.rgba();
        return;
    }
    std::array<FillStyle, 2> fills;
    std::array<FillStyle*, 2> fillSides{&fills[0], &fills[1]};
    readFill(r, format, Sides<FillStyle>(fillSides).first(sides.size()));
    for (size_t i = 0; i < sides.size(); ++i) {
        sides[i]->fill = fills[i];
        // A solid fill is the stroke's colour; other fills leave it unset.
        if (fills[i].kind == FillKind::Solid) sides[i]->color = fills[i].color;
    }
}

// A style array: its count, then the styles. minBytes is the least one
// style can take, so that a count never sizes an allocation beyond the data.
template <typename Style>
std::vector<Style> readStyleArray(Reader& r, int shapeVersion, size_t minBytes, const char* what,
                                  Style (*readOne)(Reader&, int), int tagVersion) {
    const size_t count = readStyleCount(r, shapeVersion);
    r.checkCount(count, minBytes, what);
    std::vector<Style> styles;
    for (size_t i = 0; i < count; ++i) styles.push_back(readOne(r, tagVersion));
    return styles;
}

}  // namespace

FillStyle readFillStyle(Reader& r, int shapeVersion) {
    FillStyle fill;
    FillStyle* sides[] = {&fill};
    readFill(r, shapeFormat(shapeVersion), sides);
    return fill;
}

LineStyle readLineStyle(Reader& r, int shapeVersion) {
    LineStyle line;
    LineStyle* sides[] = {&line};
    readLine(r, shapeFormat(shapeVersion), sides);
    return line;
}

MorphFillStyle readMorphFillStyle(Reader& r, int morphVersion) {
    MorphFillStyle fill;
    FillStyle* sides[] = {&fill.start, &fill.end};
    readFill(r, morphFormat(morphVersion), sides);
    return fill;
}

MorphLineStyle readMorphLineStyle(Reader& r, int morphVersion) {
    MorphLineStyle line;
    LineStyle* sides[] = {&line.start, &line.end};
    readLine(r, morphFormat(morphVersion), sides);
    return line;
}

ShapeStyles readShapeStyles(Reader& r, int shapeVersion) {
    ShapeStyles styles;
    styles.fills = readStyleArray(r, shapeVersion, 1, "fill styles", readFillStyle, shapeVersion);
    styles.lines = readStyleArray(r, shapeVersion, 3, "line styles", readLineStyle, shapeVersion);
    return styles;
}

MorphStyles readMorphStyles(Reader& r, int morphVersion) {
    const int shapeVersion = morphFormat(morphVersion).shapeVersion;
    MorphStyles styles;
    styles.fills =
        readStyleArray(r, shapeVersion, 1, "morph fill styles", readMorphFillStyle, morphVersion);
    styles.lines =
        readStyleArray(r, shapeVersion, 4, "morph line styles", readMorphLineStyle, morphVersion);
    return styles;
}

}  // namespace swf
