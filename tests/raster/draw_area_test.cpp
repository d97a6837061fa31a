// Draw areas: drawing a picture again inside some rectangles must change
// nothing outside them and give, inside them, the very pixels of drawing the
// whole picture, whatever paint, fill rule or anti-aliasing, wherever the
// rectangles cut spans, runs and shader chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "raster/canvas.h"
#include "raster/internal/kernel_set.h"
#include "raster/stroke.h"
#include "raster_test_util.h"

namespace raster {
namespace {

constexpr int kWidth = 301, kHeight = 203;

Path blob(float cx, float cy, float r) {
    Path p;
    p.moveTo(cx + r, cy);
    p.quadTo(cx + r, cy + r * 1.3f, cx, cy + r);
    p.quadTo(cx - r * 1.4f, cy + r, cx - r, cy);
    p.quadTo(cx - r, cy - r * 0.7f, cx, cy - r);
    p.quadTo(cx + r * 1.2f, cy - r, cx + r, cy);
    p.close();
    return p;
}

// A picture with every kind of fill: translucent and opaque solids, linear
// and radial gradients wider than a shader chunk, a bitmap, a stroke, a
// masked fill and an even-odd star, overlapping and leaving the canvas.
void drawPicture(Canvas& canvas, const Mask& mask, const std::vector<uint8_t>& bitmap) {
    canvas.clear({250, 245, 230, 255});
    Gradient sky;
    sky.stops = {{0, {40, 90, 200, 255}}, {255, {250, 250, 255, 255}}};
    sky.toDevice = Affine{0.02, 0.003, -0.003, 0.02, 150, 100};
    canvas.fill(blob(150, 100, 190), FillRule::NonZero, Paint::gradient(sky));
    Gradient sun = sky;
    sun.kind = Gradient::Kind::Radial;
    sun.stops = {{0, {255, 220, 40, 255}}, {180, {255, 120, 0, 200}}, {255, {255, 80, 0, 0}}};
    sun.toDevice = Affine{0.004, 0, 0, 0.004, 220, 60};
    canvas.fill(blob(220, 60, 70), FillRule::NonZero, Paint::gradient(sun));
    BitmapPaint tiles{{bitmap.data(), 4, 4, 16}, Affine{5, 1, -1, 5, 30, 120}, true, true};
    canvas.fill(blob(60, 150, 45), FillRule::NonZero, Paint::bitmap(tiles));
    canvas.fill(blob(120, 90, 50), FillRule::NonZero, Paint::solid({200, 30, 60, 140}));
    canvas.fill(blob(280, 190, 60), FillRule::NonZero, Paint::solid({20, 130, 60, 255}));
    Path star;
    star.moveTo(100, 20);
    star.lineTo(140, 180);
    star.lineTo(20, 70);
    star.lineTo(180, 70);
    star.lineTo(60, 180);
    star.close();
    canvas.fill(star, FillRule::EvenOdd, Paint::solid({30, 30, 160, 180}));
    canvas.fill(blob(170, 140, 40), FillRule::NonZero, Paint::solid({250, 200, 0, 255}), &mask);
    Path wave;
    wave.moveTo(-10, 120);
    wave.quadTo(80, 40, 160, 130);
    wave.quadTo(240, 210, 320, 100);
    Stroke stroke;
    stroke.width = 7;
    canvas.fill(strokeToPath(wave, stroke), FillRule::NonZero, Paint::solid({90, 60, 30, 220}));
}

struct Fixture {
    Fixture() : mask(kWidth, kHeight), bitmap(4 * 4 * 4) {
        mask.fill(blob(170, 130, 55), FillRule::NonZero);
        for (size_t i = 0; i < bitmap.size(); i += 4) {
            bitmap[i] = uint8_t(i * 13);
            bitmap[i + 1] = uint8_t(255 - i * 7);
            bitmap[i + 2] = uint8_t(i * 29);
            bitmap[i + 3] = 255;
        }
    }
    test::Image draw(AntiAlias aa, const std::vector<IntRect>* areas, uint8_t fill = 0) {
        test::Image img(kWidth, kHeight);
        std::memset(img.pixels.data(), fill, img.pixels.size());
        Canvas canvas = img.canvas();
        canvas.setAntiAlias(aa);
        if (areas) canvas.setDrawAreas(*areas);
        drawPicture(canvas, mask, bitmap);
        return img;
    }
    Mask mask;
    std::vector<uint8_t> bitmap;
};

// Tiles whose sides fall at odd places, in two checkerboard halves.
std::vector<IntRect> checkerboard(int w, int h, int half) {
    std::vector<IntRect> tiles;
    for (int y = -5; y < kHeight; y += h)
        for (int x = -3; x < kWidth; x += w)
            if (((x + 3) / w + (y + 5) / h) % 2 == half) tiles.push_back({x, y, x + w, y + h});
    return tiles;
}

// Each kernel set cuts solid fills to an area's columns itself.
TEST(DrawArea, TilesDrawnApartMatchTheWholePicture) {
    Fixture f;
    const KernelSet saved = kernelSet();
    for (auto [set, aa] : {std::pair{KernelSet::Baseline, AntiAlias::Exact},
                           {KernelSet::Baseline, AntiAlias::None},
                           {bestKernelSet(), AntiAlias::Exact},
                           {bestKernelSet(), AntiAlias::None}}) {
        ASSERT_TRUE(useKernelSet(set));
        const test::Image whole = f.draw(aa, nullptr);
        for (auto [w, h] : {std::pair{13, 11}, {67, 29}, {300, 7}, {6, 203}}) {
            SCOPED_TRACE(testing::Message() << int(set) << " " << int(aa) << " " << w << "x" << h);
            test::Image tiled(kWidth, kHeight);
            Canvas canvas = tiled.canvas();
            canvas.setAntiAlias(aa);
            for (int half = 0; half < 2; ++half) {
                canvas.setDrawAreas(checkerboard(w, h, half));
                drawPicture(canvas, f.mask, f.bitmap);
            }
            EXPECT_TRUE(tiled.pixels == whole.pixels);
        }
    }
    useKernelSet(saved);
}

TEST(DrawArea, NothingOutsideTheAreasChanges) {
    Fixture f;
    const std::vector<IntRect> areas = {{40, 30, 90, 70}, {200, 150, 400, 300}};
    const test::Image img = f.draw(AntiAlias::Exact, &areas, 0x5A);
    const test::Image whole = f.draw(AntiAlias::Exact, nullptr);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = (x >= 40 && x < 90 && y >= 30 && y < 70) || (x >= 200 && y >= 150);
            ASSERT_EQ(img.at(x, y), inside ? whole.at(x, y) : 0x5A5A5A5Au) << x << "," << y;
        }
}

TEST(DrawArea, ReachHoldsEveryPixelAFillChanges) {
    const Path shape = blob(100, 60, 40);
    for (float dx : {0.0f, 0.5f, 0.25f}) {
        Path moved = shape;
        moved.transform(Affine::translation(dx, dx * 3));
        test::Image img(kWidth, kHeight);
        Canvas canvas = img.canvas();
        const IntRect reach = canvas.reach(moved);
        canvas.fill(moved, FillRule::NonZero, Paint::solid({0, 0, 0, 255}));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (img.alpha(x, y) != 0) {
                    ASSERT_TRUE(x >= reach.x0 && x < reach.x1 && y >= reach.y0 && y < reach.y1)
                        << x << "," << y;
                }
    }
    test::Image img(10, 10);
    Path outside = blob(50, 50, 5);
    EXPECT_TRUE(img.canvas().reach(outside).empty());
    EXPECT_TRUE(img.canvas().reach(Path{}).empty());
}

}  // namespace
}  // namespace raster
