// Fill and line styles of shapes and morph shapes, both ways over one table:
// the engine reads each row's bytes into the row's value, and the writer
// writes that value, spelled in its own types, into the same bytes.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "bit_string.h"
#include "swf/parsers.h"
#include "swfwriter/styles.h"

namespace {

using Bytes = std::vector<uint8_t>;
using mivo_test::bits;
using mivo_test::cat;

using StyleValue =
    std::variant<swf::FillStyle, swf::LineStyle, swf::MorphFillStyle, swf::MorphLineStyle>;

struct StyleRecord {
    const char* name;
    int version;  // DefineShape 1-4 for shape styles, DefineMorphShape 1-2 for morph styles
    StyleValue value;
    Bytes bytes;
};

// The writer's spelling of the engine's values.

swfw::Rgba written(swf::Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

swfw::Matrix written(const swf::Matrix& m) {
    return {m.a, m.b, m.c, m.d, static_cast<int32_t>(m.tx), static_cast<int32_t>(m.ty)};
}

swfw::FillType writtenType(const swf::FillStyle& f) {
    switch (f.kind) {
        case swf::FillKind::Solid:
            return swfw::FillType::Solid;
        case swf::FillKind::LinearGradient:
            return swfw::FillType::LinearGradient;
        case swf::FillKind::RadialGradient:
            return swfw::FillType::RadialGradient;
        case swf::FillKind::FocalGradient:
            return swfw::FillType::FocalGradient;
        case swf::FillKind::Bitmap:
            break;
    }
    return static_cast<swfw::FillType>(0x40 | (f.bitmapRepeat ? 0 : 1) | (f.bitmapSmooth ? 0 : 2));
}

const swf::Matrix& fillMatrix(const swf::FillStyle& f) {
    return f.kind == swf::FillKind::Bitmap ? f.bitmapMatrix : f.gradient.matrix;
}

swfw::FillStyle written(const swf::FillStyle& f) {
    swfw::FillStyle w;
    w.type = writtenType(f);
    w.color = written(f.color);
    w.matrix = written(fillMatrix(f));
    for (const swf::GradientStop& s : f.gradient.stops) {
        w.gradient.stops.push_back({s.ratio, written(s.color)});
    }
    w.gradient.spread = static_cast<swfw::SpreadMode>(f.gradient.spread);
    w.gradient.interpolation = static_cast<swfw::InterpolationMode>(f.gradient.interpolation);
    w.gradient.focalPoint = swf::toDouble(f.focalPoint);
    w.bitmapId = f.bitmapId;
    return w;
}

// Caps, join and flags, which a morph's start and end share.
template <typename Written>
void copyStroke(const swf::LineStyle& l, Written& w) {
    w.startCap = static_cast<swfw::CapStyle>(l.startCap);
    w.endCap = static_cast<swfw::CapStyle>(l.endCap);
    w.join = static_cast<swfw::JoinStyle>(l.join);
    w.miterLimit = swf::toDouble(l.miterLimit);
    w.noHScale = l.noHscale;
    w.noVScale = l.noVscale;
    w.pixelHinting = l.pixelHinting;
    w.noClose = l.noClose;
}

swfw::LineStyle written(const swf::LineStyle& l) {
    swfw::LineStyle w;
    w.width = l.width;
    w.color = written(l.color);
    copyStroke(l, w);
    if (l.fill) w.fill = written(*l.fill);
    return w;
}

swfw::MorphFillStyle written(const swf::MorphFillStyle& m) {
    swfw::MorphFillStyle w;
    w.type = writtenType(m.start);
    w.startColor = written(m.start.color);
    w.endColor = written(m.end.color);
    w.startMatrix = written(fillMatrix(m.start));
    w.endMatrix = written(fillMatrix(m.end));
    for (size_t i = 0; i < m.start.gradient.stops.size(); ++i) {
        const swf::GradientStop& start = m.start.gradient.stops[i];
        const swf::GradientStop& end = m.end.gradient.stops.at(i);
        w.stops.push_back({start.ratio, written(start.color), end.ratio, written(end.color)});
    }
    w.bitmapId = m.start.bitmapId;
    return w;
}

swfw::MorphLineStyle written(const swf::MorphLineStyle& m) {
    swfw::MorphLineStyle w;
    w.startWidth = m.start.width;
    w.endWidth = m.end.width;
    w.startColor = written(m.start.color);
    w.endColor = written(m.end.color);
    copyStroke(m.start, w);
    if (m.start.fill && m.end.fill)
        w.fill = written(swf::MorphFillStyle{*m.start.fill, *m.end.fill});
    return w;
}

// Each kind of record through its reader and its writer.

swf::FillStyle read(swf::Reader& r, int version, const swf::FillStyle&) {
    return swf::readFillStyle(r, version);
}
swf::LineStyle read(swf::Reader& r, int version, const swf::LineStyle&) {
    return swf::readLineStyle(r, version);
}
swf::MorphFillStyle read(swf::Reader& r, int version, const swf::MorphFillStyle&) {
    return swf::readMorphFillStyle(r, version);
}
swf::MorphLineStyle read(swf::Reader& r, int version, const swf::MorphLineStyle&) {
    return swf::readMorphLineStyle(r, version);
}

void write(swfw::Encoder& e, int version, const swf::FillStyle& f) {
    swfw::writeFillStyle(e, written(f), version);
}
void write(swfw::Encoder& e, int version, const swf::LineStyle& l) {
    swfw::writeLineStyle(e, written(l), version);
}
void write(swfw::Encoder& e, int version, const swf::MorphFillStyle& f) {
    swfw::writeMorphFillStyle(e, written(f), version);
}
void write(swfw::Encoder& e, int version, const swf::MorphLineStyle& l) {
    swfw::writeMorphLineStyle(e, written(l), version);
}

swf::FillStyle solid(swf::Rgba c) {
    return {.kind = swf::FillKind::Solid, .color = c};
}

swf::FillStyle gradient(swf::FillKind kind, std::vector<swf::GradientStop> stops,
                        swf::Matrix matrix = {}) {
    return {.kind = kind, .gradient = {.matrix = matrix, .stops = std::move(stops)}};
}

swf::FillStyle bitmap(uint16_t id, bool repeat, bool smooth, swf::Matrix matrix = {}) {
    return {.kind = swf::FillKind::Bitmap,
            .bitmapId = id,
            .bitmapMatrix = matrix,
            .bitmapRepeat = repeat,
            .bitmapSmooth = smooth};
}

// A morph line's end shares the start's caps, join and flags.
swf::MorphLineStyle morphLine(const swf::LineStyle& start, uint16_t endWidth, swf::Rgba endColor,
                              std::optional<swf::FillStyle> endFill = std::nullopt) {
    swf::LineStyle end = start;
    end.width = endWidth;
    end.color = endColor;
    end.fill = std::move(endFill);
    return {start, end};
}

std::vector<StyleRecord> styleRecords() {
    using swf::CapStyle;
    using swf::FillKind;
    using swf::JoinStyle;
    using swf::LineStyle;
    using swf::Matrix;

    swf::FillStyle modes = gradient(FillKind::FocalGradient, {{128, {0x11, 0x22, 0x33, 0x44}}});
    modes.gradient.spread = swf::SpreadMode::Reflect;
    modes.gradient.interpolation = swf::InterpolationMode::LinearRgb;
    modes.focalPoint = 128;
    swf::FillStyle moved = gradient(FillKind::FocalGradient, {{128, {0x11, 0x22, 0x33, 0x44}}},
                                    Matrix::translate(1, -2));
    moved.gradient.spread = swf::SpreadMode::Repeat;
    moved.focalPoint = -128;
    const swf::FillStyle greenLine = solid({0, 255, 0, 255});
    const swf::FillStyle redToBlue =
        gradient(FillKind::LinearGradient, {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}});

    swf::MorphFillStyle morphGradient{
        gradient(FillKind::LinearGradient, {{0, {1, 1, 1, 255}}, {255, {3, 3, 3, 3}}},
                 Matrix::translate(1, -2)),
        gradient(FillKind::LinearGradient, {{10, {2, 2, 2, 128}}, {200, {4, 4, 4, 4}}},
                 Matrix::translate(-1, 1))};
    const LineStyle mitered{.width = 20,
                            .startCap = CapStyle::None,
                            .endCap = CapStyle::Square,
                            .join = JoinStyle::Miter,
                            .miterLimit = 0x0380};

    return {
        // Fill styles.
        {"solid RGB", 1, solid({255, 128, 1, 255}), {0x00, 0xFF, 0x80, 0x01}},
        {"solid RGBA from DefineShape3 on", 3, solid({1, 2, 3, 4}), {0x00, 1, 2, 3, 4}},
        {"linear gradient with RGB stops", 2, redToBlue,
         cat({{0x10, 0x00}, bits("00 00 0010"), {0, 0xFF, 0, 0, 255, 0, 0, 0xFF}})},
        {"radial gradient with RGBA stops", 3,
         gradient(FillKind::RadialGradient, {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}}),
         cat({{0x12, 0x00}, bits("00 00 0010"), {0, 0xFF, 0, 0, 0xFF, 255, 0, 0, 0xFF, 0xFF}})},
        {"focal gradient, reflected, linear RGB", 4, modes,
         cat({{0x13, 0x00}, bits("01 01 0001"), {128, 0x11, 0x22, 0x33, 0x44}, {0x80, 0x00}})},
        {"focal gradient, moved, repeated, focus on the left", 4, moved,
         cat({{0x13},
              bits("0 0 00010 01 10"),
              bits("10 00 0001"),
              {128, 0x11, 0x22, 0x33, 0x44},
              {0x80, 0xFF}})},
        {"repeating smoothed bitmap", 1, bitmap(5, true, true), {0x40, 0x05, 0x00, 0x00}},
        {"clipped smoothed bitmap", 3, bitmap(5, false, true), {0x41, 0x05, 0x00, 0x00}},
        {"repeating unsmoothed bitmap", 3, bitmap(5, true, false), {0x42, 0x05, 0x00, 0x00}},
        {"clipped unsmoothed bitmap", 1, bitmap(5, false, false), {0x43, 0x05, 0x00, 0x00}},

        // Line styles: width and colour up to DefineShape3, LINESTYLE2 in DefineShape4.
        {"LINESTYLE with RGB",
         1,
         LineStyle{.width = 20, .color = {1, 2, 3, 255}},
         {20, 0, 1, 2, 3}},
        {"LINESTYLE with RGBA",
         3,
         LineStyle{.width = 300, .color = {1, 2, 3, 4}},
         {0x2C, 0x01, 1, 2, 3, 4}},
        {"LINESTYLE2: square start, no end cap, miter join, flags", 4,
         LineStyle{.width = 40,
                   .color = {9, 8, 7, 6},
                   .startCap = CapStyle::Square,
                   .endCap = CapStyle::None,
                   .join = JoinStyle::Miter,
                   .miterLimit = 2 * 256,
                   .noHscale = true,
                   .pixelHinting = true,
                   .noClose = true},
         cat({{40, 0}, bits("10 10 0 1 0 1 00000 1 01"), {0x00, 0x02}, {9, 8, 7, 6}})},
        {"LINESTYLE2: no start cap, square end, miter join, no horizontal scale", 4,
         LineStyle{.width = 40,
                   .color = {1, 2, 3, 4},
                   .startCap = CapStyle::None,
                   .endCap = CapStyle::Square,
                   .join = JoinStyle::Miter,
                   .miterLimit = 2 * 256,
                   .noHscale = true},
         cat({{40, 0}, bits("01 10 0 1 0 0 00000 0 10"), {0x00, 0x02}, {1, 2, 3, 4}})},
        {"LINESTYLE2 with a solid fill, which is its colour", 4,
         LineStyle{
             .width = 1, .color = {5, 6, 7, 8}, .noVscale = true, .fill = solid({5, 6, 7, 8})},
         cat({{1, 0}, bits("00 00 1 0 1 0 00000 0 00"), {0x00, 5, 6, 7, 8}})},
        {"LINESTYLE2 with a fill, not closed", 4,
         LineStyle{.width = 20, .color = greenLine.color, .noClose = true, .fill = greenLine},
         cat({{20, 0}, bits("00 00 1 0 0 0 00000 1 00"), {0x00, 0, 0xFF, 0, 0xFF}})},
        {"LINESTYLE2 with a gradient fill leaves the colour alone", 4,
         LineStyle{.width = 20, .fill = redToBlue},
         cat({{20, 0},
              bits("00 00 1 0 0 0 00000 0 00"),
              {0x10, 0x00},
              bits("00 00 0010"),
              {0, 0xFF, 0, 0, 0xFF, 255, 0, 0, 0xFF, 0xFF}})},

        // Morph styles: what changes with the ratio twice, start then end.
        {"morph solid",
         1,
         swf::MorphFillStyle{solid({1, 2, 3, 4}), solid({5, 6, 7, 8})},
         {0x00, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"morph linear gradient, moving, stops interleaved", 1, morphGradient,
         cat({{0x10},
              bits("0 0 00010 01 10"),
              bits("0 0 00010 11 01"),
              bits("00 00 0010"),
              {0, 1, 1, 1, 255, 10, 2, 2, 2, 128},
              {255, 3, 3, 3, 3, 200, 4, 4, 4, 4}})},
        {"morph clipped bitmap, one id", 2,
         swf::MorphFillStyle{bitmap(7, false, true),
                             bitmap(7, false, true, Matrix::translate(1, -2))},
         cat({{0x41, 0x07, 0x00, 0x00}, bits("0 0 00010 01 10")})},
        {"MORPHLINESTYLE",
         1,
         morphLine(LineStyle{.width = 20, .color = {9, 9, 9, 255}}, 40, {0, 0, 0, 0}),
         {20, 0, 40, 0, 9, 9, 9, 255, 0, 0, 0, 0}},
        {"MORPHLINESTYLE2: caps and miter join shared", 2,
         morphLine(
             [&] {
                 LineStyle start = mitered;
                 start.color = {1, 2, 3, 4};
                 return start;
             }(),
             40, {5, 6, 7, 8}),
         cat({{20, 0, 40, 0},
              bits("01 10 0 0 0 0 00000 0 10"),
              {0x80, 0x03},
              {1, 2, 3, 4, 5, 6, 7, 8}})},
        {"MORPHLINESTYLE2 with a solid morph fill", 2,
         morphLine(
             LineStyle{
                 .width = 20, .color = {1, 2, 3, 4}, .noVscale = true, .fill = solid({1, 2, 3, 4})},
             40, {5, 6, 7, 8}, solid({5, 6, 7, 8})),
         cat({{20, 0, 40, 0}, bits("00 00 1 0 1 0 00000 0 00"), {0x00, 1, 2, 3, 4, 5, 6, 7, 8}})},
    };
}

TEST(StyleRecords, ReadFromTheirBytes) {
    for (const StyleRecord& row : styleRecords()) {
        SCOPED_TRACE(row.name);
        swf::Reader r(row.bytes, 10);
        std::visit(
            [&](const auto& expected) { EXPECT_EQ(read(r, row.version, expected), expected); },
            row.value);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(StyleRecords, WrittenAsTheirBytes) {
    for (const StyleRecord& row : styleRecords()) {
        SCOPED_TRACE(row.name);
        swfw::Encoder e;
        std::visit([&](const auto& value) { write(e, row.version, value); }, row.value);
        EXPECT_EQ(e.take(), row.bytes);
    }
}

}  // namespace
