#include "swfwriter/shape.h"

#include <gtest/gtest.h>

#include <functional>

#include "bit_string.h"
#include "swfwriter/error.h"
#include "swfwriter/shape_builder.h"
#include "swfwriter/styles.h"

namespace swfw {
namespace {

using mivo_test::bits;
using mivo_test::cat;

TEST(DefineShape, WritesStylesAndEdgeRecords) {
    DefineShape d;
    d.id = 1;
    d.bounds = Rect{0, 20, 0, 20};
    d.shape.fills = {FillStyle::solid(rgb(0xFF0000))};
    d.shape.records = {StyleChange{Point{20, 0}, std::nullopt, 1u, std::nullopt, std::nullopt},
                       StraightEdge{0, 20}, StraightEdge{-20, 0}};
    const Tag t = defineShape(d);
    EXPECT_EQ(t.code, kDefineShape);
    EXPECT_EQ(t.body, cat({{0x01, 0x00},
                           bits("00110 000000 010100 000000 010100"),
                           {0x01, 0x00, 0xFF, 0x00, 0x00},             // one solid fill
                           {0x00},                                     // no lines
                           bits("0001 0000"),                          // fill bits, line bits
                           bits("0 0 0 1 0 1  00110 010100 000000  1"  // move, fill1 = 1
                                "1 1 0100 0 1 010100"                  // vertical +20
                                "1 1 0100 0 0 101100"                  // horizontal -20
                                "0 00000")}));                         // end
}

TEST(DefineShape, WritesGeneralAndCurvedEdgesAndNewStyles) {
    DefineShape d;
    d.id = 2;
    d.version = 2;
    d.bounds = Rect{};
    NewStyles fresh;
    fresh.lines = {LineStyle{20, rgb(0x000000)}};
    d.shape.records = {StraightEdge{20, -20}, CurvedEdge{10, 0, 0, 10},
                       StyleChange{std::nullopt, std::nullopt, std::nullopt, 0u, fresh}};
    EXPECT_EQ(defineShape(d).body, cat({{0x02, 0x00},
                                        bits("00000"),
                                        {0x00, 0x00},
                                        bits("0000 0000"),
                                        bits("1 1 0100 1 010100 101100"          // general line
                                             "1 0 0011 01010 00000 00000 01010"  // curve
                                             "0 1 1 0 0 0  "),  // new styles, line (0 bits wide)
                                        {0x00, 0x01, 0x14, 0x00, 0x00, 0x00, 0x00},  // new arrays
                                        bits("0000 0001"  // new fill/line bits
                                             "0 00000")}));
}

TEST(DefineShape, ExtendedStyleCounts) {
    const std::vector<FillStyle> many(300, FillStyle::solid(rgb(0)));
    Encoder e;
    writeFillStyles(e, many, 2);
    const auto out = e.take();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1] | out[2] << 8, 300);
    Encoder v1;
    EXPECT_THROW(writeFillStyles(v1, many, 1), Error);
}

TEST(DefineShape, RefusesWhatTheVersionCannotHold) {
    auto shapeWith = [](int version, auto&& edit) {
        DefineShape d;
        d.version = version;
        edit(d);
        return d;
    };
    LineStyle capped;
    capped.endCap = CapStyle::None;
    const DefineShape bad[] = {
        shapeWith(1, [](DefineShape& d) { d.shape.fills = {FillStyle::solid(rgba(0, 1))}; }),
        shapeWith(3,
                  [](DefineShape& d) {
                      d.shape.fills = {FillStyle::focal({}, Gradient{{{0, rgb(0)}}})};
                  }),
        shapeWith(3,
                  [](DefineShape& d) {
                      d.shape.fills = {FillStyle::linear(
                          {},
                          Gradient{{{0, rgb(0)}}, SpreadMode::Repeat, InterpolationMode::Normal})};
                  }),
        shapeWith(3,
                  [](DefineShape& d) {
                      d.shape.fills = {
                          FillStyle::linear({}, Gradient{std::vector<GradientStop>(9)})};
                  }),
        shapeWith(4, [](DefineShape& d) { d.shape.fills = {FillStyle::linear({}, Gradient{})}; }),
        shapeWith(3, [&](DefineShape& d) { d.shape.lines = {capped}; }),
        shapeWith(3, [](DefineShape& d) { d.fillWindingRule = true; }),
        shapeWith(1,
                  [](DefineShape& d) {
                      d.shape.records = {StyleChange{std::nullopt, std::nullopt, std::nullopt,
                                                     std::nullopt, NewStyles{}}};
                  }),
        shapeWith(2,
                  [](DefineShape& d) {
                      d.shape.records = {
                          StyleChange{Point{}, 2u, std::nullopt, std::nullopt, std::nullopt}};
                      d.shape.fills = {FillStyle::solid(rgb(0))};
                  }),
        shapeWith(2,
                  [](DefineShape& d) {
                      d.shape.records = {StraightEdge{70000, 0}};
                  }),
        shapeWith(5, [](DefineShape&) {}),
    };
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_THROW(defineShape(bad[i]), Error) << "case " << i;
    }
}

TEST(DefineShape, Shape4CarriesEdgeBoundsAndStrokeHints) {
    ShapeBuilder b;
    LineStyle hairline{20, rgb(0)};
    hairline.noVScale = true;
    b.line(b.addLine(hairline));
    b.moveTo(0, 0).lineTo(100, 0);
    DefineShape d{7, 4, b.build()};
    d.fillWindingRule = true;
    const Tag t = defineShape(d);
    EXPECT_EQ(t.code, kDefineShape4);
    // Shape bounds are grown by half the stroke; edge bounds are not.
    Encoder expected;
    expected.u16(7);
    writeRect(expected, {-10, 110, -10, 10});
    writeRect(expected, {0, 100, 0, 0});
    expected.ub(0, 5);
    expected.flag(true);   // winding rule
    expected.flag(true);   // non-scaling stroke
    expected.flag(false);  // no scaling stroke
    const auto& prefix = expected.data();
    ASSERT_GT(t.body.size(), prefix.size());
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), t.body.begin()));
}

TEST(ShapeBuilder, TurnsPenMovesIntoRecords) {
    ShapeBuilder b;
    const uint32_t red = b.addFill(FillStyle::solid(rgb(0xFF0000)));
    const uint32_t ink = b.addLine(LineStyle{20, rgb(0)});
    b.fill(red).line(ink).rect(100, 200, 300, 400);
    b.line(0).moveTo(0, 0).curveTo(10, 0, 10, 10);
    const Shape s = b.build();
    ASSERT_EQ(s.records.size(), 7u);
    const auto& first = std::get<StyleChange>(s.records[0]);
    EXPECT_EQ(first.moveTo, (Point{100, 200}));
    EXPECT_EQ(first.fill0, 0u);
    EXPECT_EQ(first.fill1, red);
    EXPECT_EQ(first.line, ink);
    const StraightEdge expectedEdges[] = {{300, 0}, {0, 400}, {-300, 0}, {0, -400}};
    for (int i = 0; i < 4; ++i) {
        const auto& edge = std::get<StraightEdge>(s.records[1 + i]);
        EXPECT_EQ(edge.dx, expectedEdges[i].dx);
        EXPECT_EQ(edge.dy, expectedEdges[i].dy);
    }
    const auto& second = std::get<StyleChange>(s.records[5]);
    EXPECT_EQ(second.line, 0u);
    EXPECT_EQ(second.moveTo, (Point{0, 0}));
    const auto& curve = std::get<CurvedEdge>(s.records[6]);
    EXPECT_EQ(curve.controlDx, 10);
    EXPECT_EQ(curve.anchorDy, 10);
    EXPECT_EQ(edgeBounds(s.records), (Rect{0, 400, 0, 600}));
    EXPECT_THROW(b.fill1(5), Error);
}

TEST(ShapeBuilder, ClosedOutlinesEndWhereTheyStart) {
    struct Row {
        const char* name;
        std::function<void(ShapeBuilder&)> draw;
        Rect bounds;
    };
    const Row rows[] = {
        {"circle", [](ShapeBuilder& b) { b.circle(1000, 1000, 500); }, {500, 1500, 500, 1500}},
        {"ellipse", [](ShapeBuilder& b) { b.ellipse(0, 0, 300, 100); }, {-300, 300, -100, 100}},
        {"round rect", [](ShapeBuilder& b) { b.roundRect(0, 0, 400, 200, 50); }, {0, 400, 0, 200}},
        {"star", [](ShapeBuilder& b) { b.star(0, 0, 1000, 400, 5); }, {-951, 951, -1000, 809}},
    };
    for (const auto& r : rows) {
        ShapeBuilder b;
        r.draw(b);
        const Shape s = b.build();
        int32_t x = 0, y = 0;
        for (const auto& record : s.records) {
            if (const auto* e = std::get_if<StraightEdge>(&record)) {
                x += e->dx;
                y += e->dy;
            } else if (const auto* c = std::get_if<CurvedEdge>(&record)) {
                x += c->controlDx + c->anchorDx;
                y += c->controlDy + c->anchorDy;
            }
        }
        EXPECT_EQ(x, 0) << r.name;
        EXPECT_EQ(y, 0) << r.name;
        // Curve control points lie outside the outline, so the box may be a
        // little larger than the figure, never smaller.
        const Rect box = edgeBounds(s.records);
        EXPECT_LE(box.xMin, r.bounds.xMin) << r.name;
        EXPECT_GE(box.xMax, r.bounds.xMax) << r.name;
        EXPECT_LE(box.yMin, r.bounds.yMin) << r.name;
        EXPECT_GE(box.yMax, r.bounds.yMax) << r.name;
        EXPECT_LE(box.xMax - box.xMin, (r.bounds.xMax - r.bounds.xMin) * 11 / 10) << r.name;
    }
}

TEST(ShapeBuilder, NewStylesStartFreshArrays) {
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(rgb(0xFF0000)))).rect(0, 0, 10, 10);
    b.newStyles();
    const uint32_t blue = b.addFill(FillStyle::solid(rgb(0x0000FF)));
    EXPECT_EQ(blue, 1u);
    b.fill(blue).rect(20, 0, 10, 10);
    const Shape s = b.build();
    EXPECT_EQ(s.fills.size(), 1u);
    const auto& change = std::get<StyleChange>(s.records[5]);
    ASSERT_TRUE(change.newStyles);
    EXPECT_EQ(change.newStyles->fills.size(), 1u);
    EXPECT_EQ(change.newStyles->fills[0].color, rgb(0x0000FF));
    EXPECT_NO_THROW(defineShape({1, 2, s}));
    EXPECT_THROW(defineShape({1, 1, s}), Error);
}

}  // namespace
}  // namespace swfw
