// Strokes: caps, joins, miter limits, hairlines and closed outlines.
#include "raster/stroke.h"

#include <gtest/gtest.h>

#include "raster/mask.h"

namespace raster {
namespace {

Mask strokeCoverage(const Path& path, const Stroke& s, int w = 60, int h = 60) {
    Mask m(w, h);
    m.fill(strokeToPath(path, s), FillRule::NonZero);
    return m;
}

double coveredArea(const Mask& m) {
    double sum = 0;
    for (int y = 0; y < m.height(); ++y) {
        for (int x = 0; x < m.width(); ++x) sum += m.at(x, y);
    }
    return sum / 255;
}

TEST(Stroke, CapsAddTheExpectedArea) {
    // A line 20 long and 4 wide; a round cap adds half a disc of radius 2
    // at each end, a square cap a 2 x 4 rectangle.
    Path line;
    line.moveTo(10, 20.5f);
    line.lineTo(30, 20.5f);
    const double pi = 3.14159265358979;
    struct Case {
        Cap start, end;
        double area;
    };
    const Case cases[] = {
        {Cap::None, Cap::None, 80},
        {Cap::Square, Cap::Square, 96},
        {Cap::Round, Cap::Round, 80 + 4 * pi},
        {Cap::Round, Cap::None, 80 + 2 * pi},
        {Cap::None, Cap::Square, 88},
    };
    for (const Case& c : cases) {
        Stroke s;
        s.width = 4;
        s.startCap = c.start;
        s.endCap = c.end;
        EXPECT_NEAR(coveredArea(strokeCoverage(line, s)), c.area, 0.3)
            << int(c.start) << "," << int(c.end);
    }
    // The caps sit on the right ends: a square end cap reaches x = 32 only.
    Stroke s;
    s.width = 4;
    s.startCap = Cap::None;
    s.endCap = Cap::Square;
    const Mask m = strokeCoverage(line, s);
    EXPECT_EQ(m.at(31, 20), 255);
    EXPECT_EQ(m.at(9, 20), 0);
    EXPECT_EQ(m.at(10, 19), 255);
}

TEST(Stroke, JoinsFillTheOuterCorner) {
    // A right angle at (30, 10) turning down, 10 wide: the outer corner
    // square spans x 30..35, y 5..10.
    Path corner;
    corner.moveTo(10, 10);
    corner.lineTo(30, 10);
    corner.lineTo(30, 40);
    struct Case {
        Join join;
        int cornerPixel;  // coverage of the pixel at the very corner (34, 5)
        double extra;     // area the join adds beyond the bevel triangle
    };
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {Join::Bevel, 0, 0},
        {Join::Miter, 255, 12.5},
        {Join::Round, 0, 25 * pi / 4 - 12.5},
    };
    Stroke s;
    s.width = 10;
    s.startCap = s.endCap = Cap::None;
    s.join = Join::Bevel;
    const double bevelArea = coveredArea(strokeCoverage(corner, s));
    // Two bars overlapping in a 5 x 5 square, plus half the outer corner square.
    EXPECT_NEAR(bevelArea, 200 + 300 - 25 + 12.5, 0.5);
    for (const Case& c : cases) {
        s.join = c.join;
        const Mask m = strokeCoverage(corner, s);
        EXPECT_EQ(m.at(34, 5), c.cornerPixel) << int(c.join);
        EXPECT_EQ(m.at(30, 7), 255) << int(c.join);  // inside the bevel triangle
        EXPECT_NEAR(coveredArea(m) - bevelArea, c.extra, 0.5) << int(c.join);
    }
}

TEST(Stroke, MiterLimitTurnsSharpCornersIntoBevels) {
    // A narrow V: the miter reaches far beyond the corner at (30, 40).
    Path v;
    v.moveTo(20, 5);
    v.lineTo(30, 40);
    v.lineTo(40, 5);
    Stroke s;
    s.width = 6;
    s.startCap = s.endCap = Cap::None;
    s.join = Join::Miter;
    s.miterLimit = 20;
    EXPECT_EQ(strokeCoverage(v, s).at(29, 46), 255);
    s.miterLimit = 2;
    EXPECT_EQ(strokeCoverage(v, s).at(29, 46), 0);
    EXPECT_GT(strokeCoverage(v, s).at(30, 40), 0);
}

TEST(Stroke, HairlinesAreOnePixelWide) {
    Path line;
    line.moveTo(2, 10.5f);
    line.lineTo(40, 10.5f);
    for (float width : {0.0f, 0.1f, 1.0f}) {
        Stroke s;
        s.width = width;
        s.startCap = s.endCap = Cap::None;
        const Mask m = strokeCoverage(line, s);
        EXPECT_EQ(m.at(20, 10), 255) << width;
        EXPECT_EQ(m.at(20, 9), 0) << width;
        EXPECT_EQ(m.at(20, 11), 0) << width;
    }
}

TEST(Stroke, ClosedOutlinesHaveNoCapsAndJoinAtTheStart) {
    Path square;
    square.moveTo(10, 10);
    square.lineTo(40, 10);
    square.lineTo(40, 40);
    square.lineTo(10, 40);
    square.close();
    Stroke s;
    s.width = 4;
    s.join = Join::Miter;
    const Mask m = strokeCoverage(square, s);
    // An outline of a 34 x 34 square minus its 26 x 26 inside.
    EXPECT_NEAR(coveredArea(m), 34 * 34 - 26 * 26, 0.5);
    EXPECT_EQ(m.at(8, 8), 255);  // the start corner is mitred too
    EXPECT_EQ(m.at(25, 25), 0);
}

TEST(Stroke, CurvesAndDots) {
    // Two quadratics through (10, 30), (30, 10) and (50, 30), each 32.46 long
    // (the integral of |B'(t)|), stroked 4 wide: the area is length x width.
    Path arc;
    arc.moveTo(10, 30);
    arc.quadTo(10, 10, 30, 10);
    arc.quadTo(50, 10, 50, 30);
    Stroke s;
    s.width = 4;
    s.startCap = s.endCap = Cap::None;
    const Mask m = strokeCoverage(arc, s);
    EXPECT_NEAR(coveredArea(m), 2 * 32.462 * 4, 1.5);
    EXPECT_EQ(m.at(29, 9), 255);
    EXPECT_EQ(m.at(30, 20), 0);
    // A zero-length line draws a dot with round or square caps, nothing without.
    Path dot;
    dot.moveTo(20, 20);
    dot.lineTo(20, 20);
    s.width = 6;
    s.startCap = s.endCap = Cap::Round;
    EXPECT_NEAR(coveredArea(strokeCoverage(dot, s)), 9 * 3.14159265358979, 0.3);
    s.startCap = s.endCap = Cap::Square;
    EXPECT_NEAR(coveredArea(strokeCoverage(dot, s)), 36, 0.3);
    s.startCap = s.endCap = Cap::None;
    EXPECT_EQ(coveredArea(strokeCoverage(dot, s)), 0);
    // A lone move draws nothing at all.
    Path move;
    move.moveTo(20, 20);
    s.startCap = s.endCap = Cap::Round;
    EXPECT_TRUE(strokeToPath(move, s).empty());
}

}  // namespace
}  // namespace raster
