// Paints: gradients in every spread and interpolation, bitmaps, colour
// transforms, all sampled at known pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/canvas.h"
#include "raster/internal/paint_shader.h"
#include "raster_test_util.h"

namespace raster {
namespace {

Path rectPath(float x0, float y0, float x1, float y1) {
    Path p;
    p.moveTo(x0, y0);
    p.lineTo(x1, y0);
    p.lineTo(x1, y1);
    p.lineTo(x0, y1);
    p.close();
    return p;
}

Gradient blackToWhite(Gradient::Kind kind, Spread spread) {
    Gradient g;
    g.kind = kind;
    g.stops = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
    g.spread = spread;
    return g;
}

// Paints the whole of a w x h image with `paint` and returns it.
test::Image paintAll(const Paint& paint, int w, int h) {
    test::Image img(w, h);
    Canvas c = img.canvas();
    c.fill(rectPath(0, 0, float(w), float(h)), FillRule::NonZero, paint);
    return img;
}

TEST(Gradient, LinearSpreadModes) {
    // The square's -16384..16384 mapped onto x = 0..100.
    const Affine toDevice =
        Affine::multiply(Affine::translation(50, 0), Affine::scaling(100.0 / 32768, 100.0 / 32768));
    struct Case {
        Spread spread;
        int x;
        double t;  // expected position along the gradient at the pixel centre
    };
    const Case cases[] = {
        {Spread::Pad, 0, 0.005},       {Spread::Pad, 49, 0.495},      {Spread::Pad, 99, 0.995},
        {Spread::Pad, 130, 1.0},       {Spread::Repeat, 130, 0.305},  {Spread::Repeat, 210, 0.105},
        {Spread::Reflect, 130, 0.695}, {Spread::Reflect, 210, 0.105}, {Spread::Reflect, 170, 0.295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spread " << int(c.spread) << " x " << c.x);
        Gradient g = blackToWhite(Gradient::Kind::Linear, c.spread);
        g.toDevice = toDevice;
        const test::Image img = paintAll(Paint::gradient(g), 220, 2);
        EXPECT_NEAR(img.red(c.x, 1), c.t * 255, 1.0);
        EXPECT_EQ(img.red(c.x, 1), img.blue(c.x, 0));
        EXPECT_EQ(img.alpha(c.x, 1), 255);
    }
}

TEST(Gradient, RadialAndFocal) {
    // The square mapped to a circle of radius 40 around (50.5, 50.5), so that
    // pixel centres of row 50 lie on the gradient's axis.
    const Affine toDevice = Affine::multiply(Affine::translation(50.5, 50.5),
                                             Affine::scaling(40.0 / 16384, 40.0 / 16384));
    struct Case {
        Gradient::Kind kind;
        float focal;
        Spread spread;
        int x, y;
        double t;
    };
    const Case cases[] = {
        {Gradient::Kind::Radial, 0, Spread::Pad, 50, 50, 0.0},
        {Gradient::Kind::Radial, 0, Spread::Pad, 70, 50, 0.5},
        {Gradient::Kind::Radial, 0, Spread::Pad, 80, 74, 38.42 / 40},  // 30 right, 24 down
        {Gradient::Kind::Radial, 0, Spread::Pad, 85, 80, 1.0},         // outside: padded
        {Gradient::Kind::Radial, 0, Spread::Repeat, 50, 15, 0.875},
        {Gradient::Kind::Radial, 0, Spread::Repeat, 98, 50, 0.2},
        {Gradient::Kind::Radial, 0, Spread::Reflect, 98, 50, 0.8},
        // Focal point at (70.5, 50.5): it is the start, and the circle still the end.
        {Gradient::Kind::Focal, 0.5f, Spread::Pad, 70, 50, 0.0},
        {Gradient::Kind::Focal, 0.5f, Spread::Pad, 80, 50, 0.5},
        {Gradient::Kind::Focal, 0.5f, Spread::Pad, 40, 50, 0.5},
        {Gradient::Kind::Focal, 0.5f, Spread::Pad, 30, 50, 40.0 / 60},
        {Gradient::Kind::Focal, -0.5f, Spread::Pad, 20, 50, 0.5},
        {Gradient::Kind::Focal, -0.5f, Spread::Pad, 70, 50, 40.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " at " << c.x << "," << c.y);
        Gradient g = blackToWhite(c.kind, c.spread);
        g.toDevice = toDevice;
        g.focal = c.focal;
        const test::Image img = paintAll(Paint::gradient(g), 100, 100);
        EXPECT_NEAR(img.green(c.x, c.y), c.t * 255, 1.0);
    }
}

TEST(Gradient, RowsMatchPixelByPixel) {
    // Rows are fetched several pixels at a time on the fast paths; each pixel
    // must still get the colour it gets when fetched alone, and the same
    // colour when the pixels before it in the run are skipped.
    const Affine rotated = Affine::multiply(Affine::translation(30.25, 20.5),
                                            Affine{0.0012, 0.0007, -0.0009, 0.0015, 0, 0});
    const Affine downward =
        Affine::multiply(Affine::translation(0, 20), Affine{0, 0.001, -0.001, 0, 0, 0});
    const Gradient::Kind kinds[] = {Gradient::Kind::Linear, Gradient::Kind::Radial,
                                    Gradient::Kind::Focal};
    const Spread spreads[] = {Spread::Pad, Spread::Repeat, Spread::Reflect};
    for (const Affine& toDevice : {rotated, downward}) {
        for (Gradient::Kind kind : kinds) {
            for (Spread spread : spreads) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " spread " << int(spread)
                                                << " downward " << (toDevice.a == 0));
                Gradient g = blackToWhite(kind, spread);
                g.stops.insert(g.stops.begin() + 1, {100, {200, 30, 90, 160}});
                g.toDevice = toDevice;
                g.focal = 0.4f;
                const auto shader = makeShader(g, ColorTransform{});
                for (int y : {0, 17, 33}) {
                    uint32_t row[61];
                    shader->fetch(-5, y, 0, 61, row);
                    for (int i = 0; i < 61; ++i) {
                        uint32_t alone = 0, rest[61];
                        shader->fetch(-5 + i, y, 0, 1, &alone);
                        ASSERT_EQ(row[i], alone) << "pixel " << i << " of row " << y;
                        shader->fetch(-5, y, i, 61 - i, rest);
                        ASSERT_TRUE(std::equal(rest, rest + 61 - i, row + i))
                            << "from pixel " << i << " of row " << y;
                    }
                }
            }
        }
    }
}

TEST(Gradient, StopsAndLinearRgbInterpolation) {
    const Affine toDevice =
        Affine::multiply(Affine::translation(128, 0), Affine::scaling(256.0 / 32768, 1));
    Gradient g = blackToWhite(Gradient::Kind::Linear, Spread::Pad);
    g.toDevice = toDevice;
    // Half way between black and white in linear light is sRGB 188, not 128.
    g.interpolation = Interpolation::LinearRgb;
    test::Image lin = paintAll(Paint::gradient(g), 256, 1);
    EXPECT_NEAR(lin.red(127, 0), 188, 1);
    EXPECT_EQ(lin.red(0, 0), 0);
    EXPECT_EQ(lin.red(255, 0), 255);
    g.interpolation = Interpolation::Rgb;
    test::Image rgb = paintAll(Paint::gradient(g), 256, 1);
    EXPECT_NEAR(rgb.red(127, 0), 127.5, 1);

    // Three stops, out of order and translucent: before the first stop and
    // after the last the end colours hold; translucent colours come out
    // premultiplied.
    g.stops = {{200, {0, 0, 255, 255}}, {50, {255, 0, 0, 255}}, {125, {0, 255, 0, 128}}};
    test::Image three = paintAll(Paint::gradient(g), 256, 1);
    EXPECT_EQ(three.at(10, 0), 0xffff0000u);
    EXPECT_EQ(three.at(240, 0), 0xff0000ffu);
    EXPECT_EQ(three.at(125, 0), 0x80008000u);
}

TEST(Gradient, ACanvasKeepsEachGradientsOwnColours) {
    // A canvas keeps the colour tables of the gradients it filled lately.
    // Gradients that differ in one stop, the interpolation or the colour
    // transform, and more of them than it keeps, filled twice over, must
    // each come out as on a canvas of its own.
    Gradient base = blackToWhite(Gradient::Kind::Linear, Spread::Pad);
    base.toDevice = Affine::multiply(Affine::translation(32, 0), Affine::scaling(64.0 / 32768, 1));
    std::vector<Paint> paints;
    for (int i = 0; i < 40; ++i) {
        Gradient g = base;
        g.stops[1].color.r = uint8_t(i);
        paints.push_back(Paint::gradient(g));
    }
    Gradient moved = base, linear = base, more = base;
    moved.stops[1].ratio = 200;
    linear.interpolation = Interpolation::LinearRgb;
    more.stops.push_back({255, {0, 0, 255, 128}});
    for (const Gradient& g : {moved, linear, more}) paints.push_back(Paint::gradient(g));
    for (int channel = 0; channel < 8; ++channel) {
        Paint p = Paint::gradient(base);
        float* fields[] = {&p.colorTransform.mulR, &p.colorTransform.mulG, &p.colorTransform.mulB,
                           &p.colorTransform.mulA, &p.colorTransform.addR, &p.colorTransform.addG,
                           &p.colorTransform.addB, &p.colorTransform.addA};
        *fields[channel] = channel < 4 ? 0.5f : -40.0f;
        paints.push_back(p);
    }
    test::Image shared(64, 1);
    Canvas canvas = shared.canvas();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < paints.size(); ++i) {
            canvas.clear({0, 0, 0, 0});
            canvas.fill(rectPath(0, 0, 64, 1), FillRule::NonZero, paints[i]);
            ASSERT_EQ(shared.pixels, paintAll(paints[i], 64, 1).pixels) << pass << " " << i;
        }
    }
}

// A 2 x 2 image: red, green / blue, white (premultiplied, opaque).
struct Checker {
    uint32_t px[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    Image image() const { return {reinterpret_cast<const uint8_t*>(px), 2, 2, 8}; }
};

TEST(Bitmap, NearestRepeatAndClamp) {
    Checker checker;
    BitmapPaint b;
    b.image = checker.image();
    b.toDevice = Affine::multiply(Affine::translation(10, 10), Affine::scaling(10, 10));
    struct Case {
        bool repeat;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {true, 12, 12, 0xffff0000},  {true, 25, 12, 0xff00ff00}, {true, 15, 25, 0xff0000ff},
        {true, 35, 15, 0xffff0000},  {true, 5, 5, 0xffffffff},   {true, 38, 45, 0xff0000ff},
        {false, 35, 15, 0xff00ff00}, {false, 2, 2, 0xffff0000},  {false, 45, 45, 0xffffffff},
        {false, 15, 45, 0xff0000ff},
    };
    for (const Case& c : cases) {
        b.repeat = c.repeat;
        const test::Image img = paintAll(Paint::bitmap(b), 50, 50);
        EXPECT_EQ(img.at(c.x, c.y), c.expected) << c.repeat << " " << c.x << "," << c.y;
    }
}

TEST(Bitmap, SmoothingBlendsNeighbours) {
    Checker checker;
    BitmapPaint b;
    b.image = checker.image();
    // Device (10.5, 10.5), a pixel centre, falls on the image's middle.
    b.toDevice = Affine::multiply(Affine::translation(0.5, 0.5), Affine::scaling(10, 10));
    b.repeat = false;
    b.smooth = true;
    const test::Image img = paintAll(Paint::bitmap(b), 20, 20);
    // At the image's centre all four pixels weigh the same.
    const uint32_t mid = img.at(10, 10);
    EXPECT_NEAR(int(mid >> 16 & 0xff), 127.5, 1);
    EXPECT_NEAR(int(mid >> 8 & 0xff), 127.5, 1);
    EXPECT_NEAR(int(mid & 0xff), 127.5, 1);
    // Inside a source pixel's own area, away from the seams, its colour holds.
    EXPECT_EQ(img.at(2, 2), 0xffff0000u);
    // Between red and green only those two mix.
    const uint32_t edge = img.at(10, 2);
    EXPECT_EQ(edge & 0xff, 0u);
    EXPECT_GT(edge >> 16 & 0xff, 100u);
    EXPECT_GT(edge >> 8 & 0xff, 100u);
}

TEST(ColorTransform, AppliesToEveryKindOfPaint) {
    // Red forced to full, green halved, alpha halved.
    ColorTransform cx;
    cx.mulR = 0;
    cx.addR = 255;
    cx.mulG = 0.5f;
    cx.mulA = 0.5f;
    Checker checker;
    BitmapPaint b;
    b.image = checker.image();
    b.toDevice = Affine::scaling(10, 10);
    Gradient g;
    g.stops = {{0, {0, 255, 0, 255}}};
    Paint paints[] = {Paint::solid({0, 255, 0, 255}), Paint::gradient(g), Paint::bitmap(b)};
    for (Paint& p : paints) {
        p.colorTransform = cx;
        // Sample a green part: straight (255, 128, 0) at alpha 128, premultiplied.
        const test::Image img = paintAll(p, 20, 20);
        EXPECT_EQ(img.at(15, 5), 0x80804000u) << p.source.index();
    }
    // Channels clamp at both ends.
    ColorTransform wild;
    wild.mulR = 4;
    wild.addG = -300;
    EXPECT_EQ(wild.apply({100, 200, 50, 255}), (Rgba{255, 0, 50, 255}));
    // Combining two transforms equals applying them in turn.
    ColorTransform inner, outer;
    inner.mulB = 0.5f;
    inner.addB = 20;
    outer.mulB = 2;
    outer.addB = -10;
    const ColorTransform both = ColorTransform::multiply(outer, inner);
    EXPECT_EQ(both.apply({0, 0, 100, 255}), outer.apply(inner.apply({0, 0, 100, 255})));
}

TEST(Canvas, SourceOverAndClear) {
    test::Image img(4, 1);
    Canvas c = img.canvas();
    c.clear({255, 255, 255, 255});
    EXPECT_EQ(img.at(0, 0), 0xffffffffu);
    c.fill(rectPath(0, 0, 4, 1), FillRule::NonZero, Paint::solid({0, 0, 255, 128}));
    // 50% blue over white.
    EXPECT_EQ(img.at(2, 0), 0xff7f7fffu);
    c.clear({255, 0, 0, 128});
    EXPECT_EQ(img.at(3, 0), 0x80800000u);
}

}  // namespace
}  // namespace raster
