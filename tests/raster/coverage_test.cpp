// Scan conversion: exact area coverage, fill rules, unordered edges and the
// aliased mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "raster/canvas.h"
#include "raster/mask.h"
#include "raster_test_util.h"

namespace raster {
namespace {

using test::Vertex;

Mask coverageOf(const Path& path, int w, int h, FillRule rule = FillRule::NonZero,
                AntiAlias aa = AntiAlias::Exact) {
    Mask m(w, h);
    m.fill(path, rule, aa);
    return m;
}

// Every pixel's coverage must match the polygon's exact area within one level.
void expectExactCoverage(const std::vector<Vertex>& polygon, int w, int h) {
    const Mask m = coverageOf(test::polygonPath(polygon), w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double expected = test::pixelArea(polygon, x, y) * 255;
            ASSERT_NEAR(m.at(x, y), expected, 1.0) << "pixel " << x << "," << y;
        }
    }
}

TEST(Coverage, AxisAlignedRectanglesAtSubpixelOffsets) {
    struct Case {
        double x0, y0, x1, y1;
    };
    const Case cases[] = {
        {2, 3, 10, 7},            // on pixel boundaries
        {2.25, 3.5, 9.75, 7.5},   // quarter and half pixels
        {1.1, 1.9, 1.6, 2.3},     // inside a single pixel column
        {0.3, 0.7, 15.9, 1.2},    // one row high, wide
        {5.01, 2.99, 5.02, 9.0},  // a sliver
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
        expectExactCoverage({{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}}, 16, 12);
        // The opposite orientation covers the same.
        expectExactCoverage({{c.x0, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}, {c.x1, c.y0}}, 16, 12);
    }
}

TEST(Coverage, RotatedRectangles) {
    for (double degrees : {7.0, 30.0, 45.0, 63.0, 89.5}) {
        for (double offset : {0.0, 0.37}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, offset " << offset);
            const double a = degrees * 3.14159265358979 / 180;
            const double cx = 16.2 + offset, cy = 15.8 + offset, hw = 9.3, hh = 4.1;
            const double ux = std::cos(a), uy = std::sin(a);
            std::vector<Vertex> rect;
            for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                rect.push_back(
                    {cx + sx * hw * ux - sy * hh * uy, cy + sx * hw * uy + sy * hh * ux});
            }
            expectExactCoverage(rect, 32, 32);
        }
    }
}

TEST(Coverage, TriangleFanCoversEveryPixelExactlyOnce) {
    // Triangles around a shared centre, filled one by one: where they meet,
    // their coverages must add up to the whole pixel.
    const int n = 13;
    const Vertex centre{20.3, 17.7};
    std::vector<Mask> parts;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * 3.14159265358979 * i / n, a1 = 2 * 3.14159265358979 * (i + 1) / n;
        const std::vector<Vertex> tri = {
            centre,
            {centre.x + 14 * std::cos(a0), centre.y + 14 * std::sin(a0)},
            {centre.x + 14 * std::cos(a1), centre.y + 14 * std::sin(a1)}};
        parts.push_back(coverageOf(test::polygonPath(tri), 40, 36));
    }
    int inside = 0;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Only pixels well inside the fan's outer polygon are covered fully.
            if (std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) > 12) continue;
            int sum = 0, touching = 0;
            for (const Mask& m : parts) {
                sum += m.at(x, y);
                touching += m.at(x, y) != 0;
            }
            // Each part rounds its own coverage, so each may be half a level off.
            ASSERT_NEAR(sum, 255, (touching + 1) / 2) << "pixel " << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 400);
}

TEST(Coverage, FillRulesOnASelfOverlappingStar) {
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    std::vector<Vertex> star;
    for (int i = 0; i < 5; ++i) {
        const double a = -3.14159265358979 / 2 + i * 4 * 3.14159265358979 / 5;
        star.push_back({32 + 28 * std::cos(a), 32 + 28 * std::sin(a)});
    }
    const Path path = test::polygonPath(star);
    const Mask nonZero = coverageOf(path, 64, 64, FillRule::NonZero);
    const Mask evenOdd = coverageOf(path, 64, 64, FillRule::EvenOdd);
    EXPECT_EQ(nonZero.at(32, 32), 255);
    EXPECT_EQ(evenOdd.at(32, 32), 0);
    // A point is covered once by both rules; outside by neither.
    EXPECT_EQ(nonZero.at(32, 8), 255);
    EXPECT_EQ(evenOdd.at(32, 8), 255);
    EXPECT_EQ(nonZero.at(2, 62), 0);
    EXPECT_EQ(evenOdd.at(2, 62), 0);
}

TEST(Coverage, UnorderedBagOfEdgesFillsLikeTheLinkedContours) {
    // A shape with a hole, linked as two contours...
    Path linked;
    linked.moveTo(4.5f, 3.25f);
    linked.lineTo(40.2f, 5.0f);
    linked.quadTo(44.0f, 20.0f, 38.0f, 36.6f);
    linked.lineTo(6.0f, 33.0f);
    linked.close();
    linked.moveTo(14.0f, 12.5f);
    linked.lineTo(14.0f, 24.0f);
    linked.quadTo(22.0f, 30.0f, 28.3f, 22.0f);
    linked.lineTo(26.0f, 13.0f);
    linked.close();
    // ...and the same edges as separate pieces in shuffled order, as SWF's
    // two-sided edges arrive. An edge belonging to the other side of a style
    // boundary is stored reversed and turned back by the caller, so every
    // edge here runs in its contour's direction.
    struct Edge {
        float x0, y0, cx, cy, x1, y1;
        bool curve;
    };
    std::vector<Edge> edges = {
        {4.5f, 3.25f, 0, 0, 40.2f, 5.0f, false},   {40.2f, 5.0f, 44, 20, 38.0f, 36.6f, true},
        {38.0f, 36.6f, 0, 0, 6.0f, 33.0f, false},  {6.0f, 33.0f, 0, 0, 4.5f, 3.25f, false},
        {14.0f, 12.5f, 0, 0, 14.0f, 24.0f, false}, {14.0f, 24.0f, 22, 30, 28.3f, 22.0f, true},
        {28.3f, 22.0f, 0, 0, 26.0f, 13.0f, false}, {26.0f, 13.0f, 0, 0, 14.0f, 12.5f, false},
    };
    std::mt19937 rng(7);
    std::shuffle(edges.begin(), edges.end(), rng);
    Path bag;
    for (const Edge& e : edges) {
        bag.moveTo(e.x0, e.y0);
        if (e.curve) {
            bag.quadTo(e.cx, e.cy, e.x1, e.y1);
        } else {
            bag.lineTo(e.x1, e.y1);
        }
    }
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        const Mask a = coverageOf(linked, 48, 40, rule), b = coverageOf(bag, 48, 40, rule);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 48; ++x) ASSERT_NEAR(a.at(x, y), b.at(x, y), 1) << x << "," << y;
        }
        EXPECT_EQ(a.at(20, 18), 0);  // the hole
        EXPECT_EQ(a.at(8, 8), 255);
    }
}

TEST(Coverage, QuadraticCurveStaysCloseToTheTrueCurve) {
    // A parabola y = 2 + x^2 / 20 (0 <= x <= 20) closed along the bottom:
    // compare against the exact polygon of a very fine sampling.
    Path p;
    p.moveTo(0, 2);
    p.quadTo(10, 2, 20, 22);
    p.lineTo(20, 30);
    p.lineTo(0, 30);
    p.close();
    std::vector<Vertex> fine;
    for (int i = 0; i <= 400; ++i) {
        const double x = i * 20.0 / 400;
        fine.push_back({x, 2 + x * x / 20});
    }
    fine.push_back({20, 30});
    fine.push_back({0, 30});
    const Mask m = coverageOf(p, 24, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Flattening may move the edge by a fifth of a pixel.
            ASSERT_NEAR(m.at(x, y), test::pixelArea(fine, x, y) * 255, 0.2 * 255 + 1);
        }
    }
}

TEST(Coverage, AliasedModeSamplesPixelCentres) {
    // Centres at x + 0.5: columns 2..5 and rows 1..2 have theirs inside.
    const Path rect = test::polygonPath({{1.6, 1.2}, {5.9, 1.2}, {5.9, 2.8}, {1.6, 2.8}});
    const Mask m = coverageOf(rect, 8, 5, FillRule::NonZero, AntiAlias::None);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool in = x >= 2 && x <= 5 && y >= 1 && y <= 2;
            ASSERT_EQ(m.at(x, y), in ? 255 : 0) << x << "," << y;
        }
    }
    // Two triangles sharing a diagonal: every centre belongs to exactly one.
    const Path a = test::polygonPath({{0, 0}, {8, 0}, {8, 5}});
    const Path b = test::polygonPath({{0, 0}, {8, 5}, {0, 5}});
    const Mask ma = coverageOf(a, 8, 5, FillRule::NonZero, AntiAlias::None);
    const Mask mb = coverageOf(b, 8, 5, FillRule::NonZero, AntiAlias::None);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(ma.at(x, y) + mb.at(x, y), 255) << x << "," << y;
    }
}

TEST(Coverage, SolidFillsMatchTheGeneralPath) {
    // Solid colours composite straight from the cells; any other paint goes
    // through coverage runs. A one-stop gradient of the same colour must
    // give the same bytes, for shapes of every width, overlapping, hanging
    // off the canvas, wound twice, and in both fill rules.
    std::mt19937 rng(5);
    auto coord = [&](double lo, double hi) {
        return lo + (hi - lo) * double(rng() % 10000) / 9999;
    };
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        test::Image solid(150, 90), shaded(150, 90);
        Canvas a = solid.canvas(), b = shaded.canvas();
        a.clear({255, 255, 255, 255});
        b.clear({255, 255, 255, 255});
        for (int i = 0; i < 60; ++i) {
            Path p;
            const double cx = coord(-20, 170), cy = coord(-20, 110), r = coord(0.3, 60);
            p.moveTo(float(cx + r), float(cy));
            const int turns = i % 3 == 0 ? 2 : 1;  // some wind twice
            for (int k = 1; k <= 7 * turns; ++k) {
                const double t = 6.2831853 * k / 7;
                p.quadTo(float(cx + coord(0.2, 1.4) * r * std::cos(t - 0.45)),
                         float(cy + coord(0.2, 1.4) * r * std::sin(t - 0.45)),
                         float(cx + r * std::cos(t)), float(cy + r * std::sin(t)));
            }
            p.close();
            // Opaque colours too: the gradient's then replace the pixels they cover.
            const Rgba color{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()),
                             uint8_t(i % 4 == 0 ? 255 : 64 + rng() % 192)};
            Gradient g;
            g.stops = {{0, color}};
            a.fill(p, rule, Paint::solid(color));
            b.fill(p, rule, Paint::gradient(g));
        }
        ASSERT_EQ(solid.pixels, shaded.pixels) << int(rule);
    }
}

TEST(Coverage, ShapesCutByTheCanvasEdgesKeepTheirInside) {
    // A rectangle hanging over every side of a small canvas, one cut by only
    // the left side, and one right of it.
    struct Case {
        std::vector<Vertex> polygon;
    };
    const Case cases[] = {
        {{{-5.5, -3.2}, {30.7, -3.2}, {30.7, 20.1}, {-5.5, 20.1}}},
        {{{-7.25, 2.5}, {6.5, 2.5}, {6.5, 9.75}, {-7.25, 9.75}}},
        {{{-40, -10}, {10.5, 6.5}, {-40, 30}}},  // a triangle mostly off the left side
    };
    for (const Case& c : cases) expectExactCoverage(c.polygon, 16, 12);
}

}  // namespace
}  // namespace raster
