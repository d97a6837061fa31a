// Bad and degenerate input: never a crash, never stray pixels.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "raster/canvas.h"
#include "raster/mask.h"
#include "raster/stroke.h"
#include "raster_test_util.h"

namespace raster {
namespace {

bool allZero(const test::Image& img) {
    for (uint8_t b : img.pixels) {
        if (b != 0) return false;
    }
    return true;
}

TEST(Robustness, NonFiniteCoordinatesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y;
    };
    for (Case bad : {Case{nan, 5}, Case{5, nan}, Case{inf, 5}, Case{5, -inf}}) {
        Path p;
        p.moveTo(1, 1);
        p.lineTo(bad.x, bad.y);
        p.quadTo(12, 2, 12, 12);
        p.lineTo(1, 12);
        p.close();
        test::Image img(16, 16);
        Canvas c = img.canvas();
        c.fill(p, FillRule::NonZero, Paint::solid({255, 0, 0, 255}));
        c.fill(strokeToPath(p, Stroke{}), FillRule::NonZero, Paint::solid({255, 0, 0, 255}));
        EXPECT_TRUE(allZero(img)) << bad.x << "," << bad.y;
    }
}

TEST(Robustness, HugeCoordinatesStillFillCorrectly) {
    // A triangle far larger than the canvas whose edges all lie outside it:
    // every pixel is inside.
    Path p;
    p.moveTo(-1e30f, -1e30f);
    p.lineTo(3e30f, -1e30f);
    p.lineTo(-1e30f, 3e30f);
    p.close();
    test::Image img(8, 8);
    Canvas c = img.canvas();
    c.fill(p, FillRule::NonZero, Paint::solid({0, 255, 0, 255}));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(img.at(x, y), 0xff00ff00u);
    }
    // A huge curve crossing the canvas: drawn, bounded, no crash.
    Path curve;
    curve.moveTo(-1e20f, 4);
    curve.quadTo(4, 1e20f, 1e20f, 4);
    curve.close();
    c.fill(curve, FillRule::EvenOdd, Paint::solid({0, 0, 255, 255}));
    EXPECT_EQ(img.at(4, 7), 0xff0000ffu);
    EXPECT_EQ(img.at(4, 0), 0xff00ff00u);
}

TEST(Robustness, HugeCurvesStayExactOverTheCanvas) {
    // The parabola y = a (x - 12)^2 as one quadratic from x = 12 - 1e6 to
    // 12 + 1e6, closed far below: over the canvas it must be as exact as a
    // small curve, though the whole is a million times wider.
    const float span = 1e6f, top = 5e10f;  // top = a * span^2
    const double a = double(top) / (double(span) * double(span));
    Path p;
    p.moveTo(12 - span, top);
    p.quadTo(12, -top, 12 + span, top);
    p.close();
    std::vector<test::Vertex> fine;
    for (int i = 0; i <= 640; ++i) {
        const double x = -20 + i * 0.1;
        fine.push_back({x, a * (x - 12) * (x - 12)});
    }
    fine.push_back({44, 100});
    fine.push_back({-20, 100});
    Mask m(24, 24);
    m.fill(p, FillRule::NonZero);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Flattening may move the edge by a fifth of a pixel.
            ASSERT_NEAR(m.at(x, y), test::pixelArea(fine, x, y) * 255, 0.2 * 255 + 1)
                << x << "," << y;
        }
    }
}

TEST(Robustness, NothingIsWrittenOutsideTheCanvas) {
    // A 21 x 9 canvas inside a larger buffer: guard rows above and below and
    // padding at the end of each row hold a pattern that no fill may touch,
    // whatever the width's remainder when pixels go four at a time.
    constexpr int kWidth = 21, kHeight = 9, kStridePixels = 27, kGuardRows = 2;
    constexpr uint8_t kGuard = 0x5a;
    std::vector<uint8_t> buffer(size_t(kStridePixels) * 4 * (kHeight + 2 * kGuardRows), kGuard);
    uint8_t* origin = buffer.data() + size_t(kStridePixels) * 4 * kGuardRows;
    Canvas c(origin, kWidth, kHeight, kStridePixels * 4);
    Gradient g;
    g.stops = {{0, {10, 200, 30, 200}}};
    const Paint paints[] = {Paint::solid({200, 30, 10, 180}), Paint::gradient(g)};
    std::vector<Path> paths;
    paths.push_back(test::polygonPath({{-3.3, -2.1}, {40.7, -1.5}, {30.2, 20.9}, {-8, 14}}));
    paths.push_back(
        test::polygonPath({{20.5, 0.5}, {21.5, 4.5}, {20.9, 8.7}}));  // on the right side
    paths.push_back(test::polygonPath({{-1e30, 4}, {1e30, 4.5}, {1e30, 1e30}}));
    Path curve;
    curve.moveTo(-5, 30);
    curve.quadTo(10, -40, 26, 30);
    curve.close();
    paths.push_back(curve);
    for (AntiAlias aa : {AntiAlias::Exact, AntiAlias::None}) {
        c.setAntiAlias(aa);
        for (const Path& p : paths) {
            for (const Paint& paint : paints) {
                c.fill(p, FillRule::NonZero, paint);
                c.fill(p, FillRule::EvenOdd, paint);
            }
        }
    }
    c.clear({1, 2, 3, 4});
    for (size_t i = 0; i < buffer.size(); ++i) {
        const size_t row = i / (size_t(kStridePixels) * 4),
                     column = i % (size_t(kStridePixels) * 4) / 4;
        const bool inside = row >= size_t(kGuardRows) && row < size_t(kGuardRows + kHeight) &&
                            column < size_t(kWidth);
        if (!inside) {
            ASSERT_EQ(buffer[i], kGuard) << "row " << row << " column " << column;
        }
    }
}

TEST(Robustness, EmptyAndDegeneratePaths) {
    test::Image img(8, 8);
    Canvas c = img.canvas();
    const Paint red = Paint::solid({255, 0, 0, 255});
    Path empty;
    c.fill(empty, FillRule::NonZero, red);
    Path moveOnly;
    moveOnly.moveTo(3, 3);
    moveOnly.moveTo(5, 5);
    c.fill(moveOnly, FillRule::NonZero, red);
    Path flat;  // no area
    flat.moveTo(1, 1);
    flat.lineTo(7, 7);
    flat.close();
    c.fill(flat, FillRule::NonZero, red);
    Path outside;  // wholly off the canvas
    outside.moveTo(-20, -20);
    outside.lineTo(-10, -20);
    outside.lineTo(-10, -10);
    outside.close();
    c.fill(outside, FillRule::NonZero, red);
    EXPECT_TRUE(allZero(img));
    // An open subpath is not closed implicitly; its coverage still stays in
    // its own rows and inside the canvas.
    Path open;
    open.moveTo(2, 2);
    open.lineTo(2, 4);
    c.fill(open, FillRule::NonZero, red);
    EXPECT_EQ(img.at(1, 1), 0u);
    EXPECT_EQ(img.at(1, 5), 0u);
}

TEST(Robustness, EmptyTargetsAndBadArguments) {
    const Paint red = Paint::solid({255, 0, 0, 255});
    const Path p = test::polygonPath({{0, 0}, {4, 0}, {4, 4}});
    Canvas none(nullptr, 0, 0, 0);
    none.fill(p, FillRule::NonZero, red);
    none.clear({1, 2, 3, 4});
    Canvas flat(nullptr, 10, 0, 40);
    flat.fill(p, FillRule::NonZero, red);
    uint8_t buffer[64] = {};
    EXPECT_THROW(Canvas(buffer, 4, 4, 8), std::invalid_argument);
    EXPECT_THROW(Canvas(nullptr, 4, 4, 16), std::invalid_argument);
    EXPECT_THROW(Canvas(buffer, -1, 4, 16), std::invalid_argument);
    Canvas c(buffer, 4, 4, 16);
    EXPECT_THROW(c.pixel(4, 0), std::out_of_range);
    BitmapPaint noImage;
    EXPECT_THROW(c.fill(p, FillRule::NonZero, Paint::bitmap(noImage)), std::invalid_argument);
    EXPECT_THROW(c.fill(p, FillRule::NonZero, Paint::gradient(Gradient{})), std::invalid_argument);
    // Singular transforms: nothing to invert, still no crash.
    Gradient g;
    g.stops = {{0, {0, 0, 0, 255}}, {255, {9, 9, 9, 255}}};
    g.toDevice = Affine::scaling(0, 0);
    c.fill(p, FillRule::NonZero, Paint::gradient(g));
    const uint32_t px[1] = {0xffffffff};
    BitmapPaint b;
    b.image = {reinterpret_cast<const uint8_t*>(px), 1, 1, 4};
    b.toDevice = Affine::scaling(0, 1);
    c.fill(p, FillRule::NonZero, Paint::bitmap(b));
    EXPECT_FALSE(Affine::scaling(0, 1).inverted().has_value());
}

}  // namespace
}  // namespace raster
