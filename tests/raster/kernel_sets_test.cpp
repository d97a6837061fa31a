// The kernel sets: a CPU with AVX2 fills with kernels eight pixels wide, one
// without with the baseline ones; a picture must not depend on which. Each
// scene is drawn both ways and the pixels compared byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "raster/canvas.h"
#include "raster/internal/kernel_set.h"
#include "raster_test_util.h"

namespace raster {
namespace {

float uniform(std::mt19937& rng, float lo, float hi) {
    return lo + (hi - lo) * float(rng() % 1000000) / 1000000.0f;
}

Rgba randomColor(std::mt19937& rng, uint8_t minAlpha) {
    return {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()),
            uint8_t(minAlpha + rng() % (256 - minAlpha))};
}

// A closed wobbly shape of quadratic curves around (cx, cy).
Path blob(std::mt19937& rng, float cx, float cy, float radius) {
    constexpr int kSides = 7;
    Path p;
    auto at = [&](double angle) {
        const float d = radius * uniform(rng, 0.6f, 1.4f);
        return std::pair{cx + d * float(std::cos(angle)), cy + d * float(std::sin(angle))};
    };
    const auto [sx, sy] = at(0);
    p.moveTo(sx, sy);
    for (int k = 0; k < kSides; ++k) {
        const auto [qx, qy] = at((k + 0.5) * 2 * 3.14159265 / kSides);
        const auto [ex, ey] =
            k == kSides - 1 ? std::pair{sx, sy} : at((k + 1) * 2 * 3.14159265 / kSides);
        p.quadTo(qx, qy, ex, ey);
    }
    p.close();
    return p;
}

struct Scene {
    const char* name;
    int width, height;
    std::function<void(Canvas&, std::mt19937&)> draw;
};

// Any 32 bits per pixel, as a malformed bitmap underneath might hold: the
// kernels' saturation must agree too.
void noise(Canvas& canvas, std::mt19937& rng) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Path p;
            p.moveTo(float(x), float(y));
            p.lineTo(float(x + 1), float(y));
            p.lineTo(float(x + 1), float(y + 1));
            p.lineTo(float(x), float(y + 1));
            p.close();
            canvas.fill(p, FillRule::NonZero, Paint::solid(randomColor(rng, 0)));
        }
    }
}

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> table = {
        {"translucent blobs", 203, 97,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({255, 255, 255, 255});
             for (int i = 0; i < 60; ++i) {
                 c.fill(
                     blob(rng, uniform(rng, -20, 223), uniform(rng, -20, 117), uniform(rng, 1, 60)),
                     FillRule::NonZero, Paint::solid(randomColor(rng, 1)));
             }
         }},
        {"a thousand blobs, as the benchmark draws",
         // Float sums added in another order differ only now and then by a
         // rounding that moves a coverage byte: it takes many edges to see.
         317, 233,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({255, 255, 255, 255});
             for (int i = 0; i < 1000; ++i) {
                 c.fill(blob(rng, uniform(rng, 0, 317), uniform(rng, 0, 233), uniform(rng, 5, 40)),
                        FillRule::NonZero, Paint::solid(randomColor(rng, 128)));
             }
         }},
        {"opaque and faint colours over noise", 61, 45,
         [](Canvas& c, std::mt19937& rng) {
             noise(c, rng);
             for (int i = 0; i < 40; ++i) {
                 const Rgba color = i % 3 == 0 ? Rgba{uint8_t(rng()), 9, 200, 255}
                                               : randomColor(rng, i % 3 == 1 ? 0 : 250);
                 c.fill(blob(rng, uniform(rng, 0, 61), uniform(rng, 0, 45), uniform(rng, 0.3f, 30)),
                        FillRule::NonZero, Paint::solid(color));
             }
         }},
        {"slivers one to nine pixels wide at every offset", 150, 120,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({20, 40, 60, 255});
             for (int i = 0; i < 90; ++i) {
                 const float x = float(i % 15) * 10 + float(i) / 17.0f, w = 0.4f + float(i % 9);
                 const float slant = uniform(rng, -3, 3);
                 Path p;
                 p.moveTo(x, 1.3f);
                 p.lineTo(x + w, 0.7f);
                 p.lineTo(x + w + slant, 119);
                 p.lineTo(x + slant, 118.2f);
                 p.close();
                 c.fill(p, FillRule::NonZero, Paint::solid(randomColor(rng, 100)));
             }
         }},
        {"even-odd windings many deep", 97, 89,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({240, 230, 200, 255});
             for (int i = 0; i < 12; ++i) {
                 Path star;
                 const float cx = uniform(rng, 0, 97), cy = uniform(rng, 0, 89);
                 const int turns = 1 + i % 5;
                 for (int k = 0; k < 5 * turns; ++k) {
                     const double a = k * 2 * 3.14159265 * 2 / 5;
                     const float r = 40 + float(k % 3);
                     const float x = cx + r * float(std::cos(a)), y = cy + r * float(std::sin(a));
                     if (k == 0) {
                         star.moveTo(x, y);
                     } else {
                         star.lineTo(x, y);
                     }
                 }
                 star.close();
                 c.fill(star, i % 2 == 0 ? FillRule::EvenOdd : FillRule::NonZero,
                        Paint::solid(randomColor(rng, 60)));
             }
         }},
        {"narrow canvases cut every group", 1, 40,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({0, 0, 0, 0});
             for (int i = 0; i < 20; ++i) {
                 c.fill(blob(rng, uniform(rng, -10, 10), uniform(rng, 0, 40), uniform(rng, 2, 20)),
                        FillRule::NonZero, Paint::solid(randomColor(rng, 30)));
             }
         }},
        {"seven pixels wide", 7, 40,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({0, 0, 0, 0});
             for (int i = 0; i < 20; ++i) {
                 c.fill(blob(rng, uniform(rng, -10, 17), uniform(rng, 0, 40), uniform(rng, 2, 20)),
                        FillRule::NonZero, Paint::solid(randomColor(rng, 30)));
             }
         }},
        {"aliased", 83, 71,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({255, 255, 255, 255});
             c.setAntiAlias(AntiAlias::None);
             for (int i = 0; i < 30; ++i) {
                 c.fill(blob(rng, uniform(rng, 0, 83), uniform(rng, 0, 71), uniform(rng, 3, 40)),
                        i % 2 == 0 ? FillRule::EvenOdd : FillRule::NonZero,
                        Paint::solid(randomColor(rng, 1)));
             }
         }},
        {"draw areas", 120, 90,
         [](Canvas& c, std::mt19937& rng) {
             c.clear({255, 255, 255, 255});
             const IntRect areas[] = {{0, 0, 120, 30}, {13, 30, 71, 61}, {90, 70, 120, 90}};
             c.setDrawAreas(areas);
             for (int i = 0; i < 40; ++i) {
                 c.fill(blob(rng, uniform(rng, 0, 120), uniform(rng, 0, 90), uniform(rng, 3, 50)),
                        FillRule::NonZero, Paint::solid(randomColor(rng, 1)));
             }
         }},
    };
    return table;
}

// Puts the kernel set back as it was when a test ends, passed or not.
struct KernelSetScope {
    KernelSet saved = kernelSet();
    ~KernelSetScope() { useKernelSet(saved); }
};

std::vector<uint8_t> drawWith(KernelSet set, const Scene& scene) {
    EXPECT_TRUE(useKernelSet(set));
    test::Image img(scene.width, scene.height);
    Canvas canvas = img.canvas();
    std::mt19937 rng(20261216);
    scene.draw(canvas, rng);
    return img.pixels;
}

TEST(KernelSets, Avx2DrawsTheSamePixelsAsTheBaseline) {
    if (bestKernelSet() != KernelSet::Avx2) GTEST_SKIP() << "this CPU has no AVX2";
    KernelSetScope scope;
    for (const Scene& scene : scenes()) {
        const std::vector<uint8_t> baseline = drawWith(KernelSet::Baseline, scene);
        const std::vector<uint8_t> avx2 = drawWith(KernelSet::Avx2, scene);
        size_t differing = 0;
        for (size_t i = 0; i < baseline.size(); ++i) differing += baseline[i] != avx2[i];
        EXPECT_EQ(differing, 0u) << scene.name;
    }
}

TEST(KernelSets, TheBestSetIsUsedAndTheBaselineAlwaysRuns) {
    KernelSetScope scope;
    EXPECT_EQ(kernelSet(), bestKernelSet());
    EXPECT_TRUE(useKernelSet(KernelSet::Baseline));
    EXPECT_EQ(kernelSet(), KernelSet::Baseline);
    EXPECT_EQ(useKernelSet(KernelSet::Avx2), bestKernelSet() == KernelSet::Avx2);
}

}  // namespace
}  // namespace raster
