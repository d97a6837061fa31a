// BitmapData's methods that mix a source into a bitmap (threshold, merge,
// paletteMap, pixelDissolve), compare two (compare, hitTest) or fill one
// with Perlin noise: small bitmaps and exact pixels, as the reference
// describes them.
#include <gtest/gtest.h>

#include <algorithm>

#include "avm1/bitmap_perlin.h"
#include "avm1/bitmap_pixels.h"
#include "bitmap_data_scripts.h"

namespace avm1::test {
namespace {

using namespace swfw;

constexpr double kRed = 0xFF0000, kWhite = 0xFFFFFF;

// A 4 x 1 opaque source of blues 0x10, 0x20, 0x30 and 0x40.
Script blueSteps() {
    Script s;
    s.set("s", make(kBitmapClass, {4, 1, false, 0}));
    for (int i = 0; i < 4; ++i) s.run(call("s.setPixel", {i, 0, 0x10 * (i + 1)}));
    return s;
}

TEST(BitmapDataMixing, ThresholdTestsEveryPixelOfTheSource) {
    const struct {
        const char* op;
        uint32_t threshold, mask;
        bool copySource;
        double passed;
        std::vector<double> pixels;  // of the white target afterwards
    } cases[] = {
        {"<", 0xFF000030, 0xFFFFFFFF, false, 2, {kRed, kRed, kWhite, kWhite}},
        {"<=", 0xFF000030, 0xFFFFFFFF, false, 3, {kRed, kRed, kRed, kWhite}},
        {">", 0xFF000030, 0xFFFFFFFF, false, 1, {kWhite, kWhite, kWhite, kRed}},
        {">=", 0xFF000030, 0xFFFFFFFF, false, 2, {kWhite, kWhite, kRed, kRed}},
        {"==", 0xFF000030, 0xFFFFFFFF, false, 1, {kWhite, kWhite, kRed, kWhite}},
        {"!=", 0xFF000030, 0xFFFFFFFF, false, 3, {kRed, kRed, kWhite, kRed}},
        // Only the masked bits count: 0x10 to 0x30 all mask to 0.
        {"==", 0x30, 0xC0, false, 3, {kRed, kRed, kRed, kWhite}},
        // The pixels that fail are copied from the source.
        {"==", 0xFF000030, 0xFFFFFFFF, true, 1, {0x10, 0x20, kRed, 0x40}},
        // Colours compare as unsigned numbers: alpha 255 is the largest.
        {">", 0x80000000, 0xFF000000, false, 4, {kRed, kRed, kRed, kRed}},
        // No such operation: nothing changes.
        {"=>", 0, 0, false, 0, {kWhite, kWhite, kWhite, kWhite}},
    };
    for (const auto& c : cases) {
        Script s = blueSteps();
        s.set("t", make(kBitmapClass, {4, 1, false, color(0xFFFFFFFF)}));
        s.trace(
            call("t.threshold", {ref("s"), rect(0, 0, 4, 1), point(0, 0), c.op, color(c.threshold),
                                 color(0xFFFF0000), color(c.mask), c.copySource}));
        Lines expected{std::to_string(int(c.passed))};
        for (int i = 0; i < 4; ++i) {
            s.trace(call("t.getPixel", {i, 0}));
            expected.push_back(std::to_string(int(c.pixels[size_t(i)])));
        }
        EXPECT_EQ(traced(s), expected) << c.op << " " << std::hex << c.threshold;
    }
}

TEST(BitmapDataMixing, ThresholdWithinRectanglesAndOntoItself) {
    Script s = blueSteps();
    // Two pixels from x = 2 land at x = 0 and 1; the rest reaches past the
    // target and is not counted.
    s.set("t", make(kBitmapClass, {3, 1, false, color(0xFFFFFFFF)}));
    s.trace(
        call("t.threshold", {ref("s"), rect(2, 0, 9, 1), point(0, 0), ">", 0, color(0xFF00FF00)}));
    s.trace(call("t.getPixel", {0, 0})).trace(call("t.getPixel", {2, 0}));
    // A bitmap against itself; disposed, -1.
    s.trace(call("s.threshold", {ref("s"), rect(0, 0, 4, 1), point(0, 0), "<", 0x25, 0, 0xFF}));
    s.trace(call("s.getPixel", {1, 0})).trace(call("s.getPixel", {2, 0}));
    s.run(call("s.dispose"))
        .trace(call("s.threshold", {ref("t"), rect(0, 0, 1, 1), point(0, 0), "<", 1}));
    EXPECT_EQ(traced(s), (Lines{"2", "65280", "16777215", "2", "0", "48", "-1"}));
}

TEST(BitmapDataMixing, MergeWeighsEachChannel) {
    const struct {
        std::vector<Expr> multipliers;  // red, green, blue, alpha
        const char* expected;           // getPixel32 of the target
    } cases[] = {
        // Half of 0xFF804020 and half of 0xFF0080FF; 143 is 287 / 2 rounded down.
        {{128, 128, 128, 128}, "-12558193"},  // 0xFF40608F
        {{256, 256, 256, 256}, "-8372192"},   // the source
        {{0, 0, 0, 0}, "-16744193"},          // the target
        // Out of range: held to 0..256.
        {{1000, -5, 256, 0}, "-8355808"},  // 0xFF808020
    };
    for (const auto& c : cases) {
        Script s;
        s.set("s", make(kBitmapClass, {1, 1, false, color(0xFF804020)}));
        s.set("t", make(kBitmapClass, {1, 1, false, color(0xFF0080FF)}));
        std::vector<Expr> args{ref("s"), rect(0, 0, 1, 1), point(0, 0)};
        args.insert(args.end(), c.multipliers.begin(), c.multipliers.end());
        s.run(call("t.merge", args)).trace(call("t.getPixel32", {0, 0}));
        EXPECT_EQ(traced(s), Lines{c.expected});
    }
    // Alpha merges too: half of an opaque black over clear.
    Script s;
    s.set("s", make(kBitmapClass, {1, 1, true, color(0xFF000000)}));
    s.set("t", make(kBitmapClass, {1, 1, true, 0}));
    s.run(call("t.merge", {ref("s"), rect(0, 0, 1, 1), point(0, 0), 256, 256, 256, 128}));
    s.trace(call("t.getPixel32", {0, 0}));
    EXPECT_EQ(traced(s), Lines{"2130706432"});  // 0x7F000000
}

TEST(BitmapDataMixing, CopyPixelsThroughAnAlphaBitmap) {
    // Red through a mask whose alphas are 255, 128 and 0 from its pixel 1:
    // the source's alpha is multiplied by them; past the mask's edge, 0.
    Script s;
    s.set("red", make(kBitmapClass, {4, 1, false, color(0xFFFF0000)}));
    s.set("mask", make(kBitmapClass, {4, 1, true, 0}));
    s.run(call("mask.setPixel32", {1, 0, color(0xFF000000)}));
    s.run(call("mask.setPixel32", {2, 0, color(0x80000000)}));
    for (bool merge : {false, true}) {
        s.set("t", make(kBitmapClass, {4, 1, true, color(0xFF0000FF)}));
        s.run(call("t.copyPixels",
                   {ref("red"), rect(0, 0, 4, 1), point(0, 0), ref("mask"), point(1, 0), merge}));
        for (int i = 0; i < 4; ++i) s.trace(call("t.getPixel32", {i, 0}));
    }
    EXPECT_EQ(traced(s),
              (Lines{// Replaced: red of alpha 255, 128, 0 and 0 (past the mask).
                     "-65536", "-2130771968", "0", "0",
                     // Laid over blue: red, half red over blue, blue, blue.
                     "-65536", "-8388481", "-16776961", "-16776961"}));
}

// 256 entries, each `value(i)`.
template <class Value>
Expr table(Value value) {
    std::vector<Expr> entries;
    for (int i = 0; i < 256; ++i) entries.push_back(double(value(i)));
    return array(entries);
}

TEST(BitmapDataMixing, PaletteMapAddsEachChannelsEntry) {
    Script s;
    s.set("s", make(kBitmapClass, {1, 1, false, color(0xFF102030)}));
    s.set("t", make(kBitmapClass, {1, 1, true, 0}));
    // Red picks a blue of its value; green is kept (no table); blue's
    // table is all 0; alpha is kept.
    s.set("red", table([](int i) { return i; }));
    s.set("zero", table([](int) { return 0; }));
    s.run(call("t.paletteMap",
               {ref("s"), rect(0, 0, 1, 1), point(0, 0), ref("red"), Null{}, ref("zero")}));
    s.trace(call("t.getPixel32", {0, 0}));
    // The entries add up and wrap: two halves of alpha 256 make 0 (a
    // clear pixel); a table that is too short gives 0 past its end.
    s.set("half", table([](int) { return 0x80000000u; }));
    s.run(call("t.paletteMap", {ref("s"), rect(0, 0, 1, 1), point(0, 0), ref("half"), ref("zero"),
                                ref("zero"), ref("half")}));
    s.trace(call("t.getPixel32", {0, 0}));
    s.run(call("t.paletteMap", {ref("s"), rect(0, 0, 1, 1), point(0, 0), array({1, 2}), ref("zero"),
                                ref("zero"), Null{}}));
    s.trace(call("t.getPixel32", {0, 0}));
    EXPECT_EQ(traced(s), (Lines{"-16769008",  // 0xFF002010
                                "0", "-16777216"}));
}

TEST(BitmapDataMixing, PixelDissolveTakesEveryPixelOnceAcrossCalls) {
    // 35 calls of one pixel each, each from the seed the last returned,
    // turn a 7 x 5 area red pixel by pixel: one white is left before the
    // last call, none after it.
    Script s;
    s.set("red", make(kBitmapClass, {7, 5, false, color(0xFFFF0000)}));
    s.set("t", make(kBitmapClass, {7, 5, false, color(0xFFFFFFFF)}));
    s.set("seed", 12345);
    auto step = [&] {
        s.set("seed",
              call("t.pixelDissolve", {ref("red"), rect(0, 0, 7, 5), point(0, 0), ref("seed"), 1}));
    };
    for (int i = 0; i < 34; ++i) step();
    s.trace(call("t.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFFFFFFFF)}));
    step();
    s.trace(call("t.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFFFFFFFF)}));
    const Lines lines = traced(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("w=1, h=1"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "(x=0, y=0, w=0, h=0)");
}

TEST(BitmapDataMixing, PixelDissolveFollowsItsSeed) {
    Script s;
    s.set("red", make(kBitmapClass, {30, 10, false, color(0xFFFF0000)}));
    for (const char* name : {"a", "b", "c"})
        s.set(name, make(kBitmapClass, {30, 10, false, color(0xFFFFFFFF)}));
    // The default is a thirtieth of the rectangle: 10 pixels.
    s.run(call("a.pixelDissolve", {ref("red"), rect(0, 0, 30, 10), point(0, 0), 7}));
    s.run(call("b.pixelDissolve", {ref("red"), rect(0, 0, 30, 10), point(0, 0), 7, 10}));
    s.run(call("c.pixelDissolve", {ref("red"), rect(0, 0, 30, 10), point(0, 0), 8, 10}));
    s.set("count", make(kBitmapClass, {30, 10, false, 0}));
    s.trace(call("count.threshold",
                 {ref("a"), rect(0, 0, 30, 10), point(0, 0), "==", color(0xFFFF0000)}));
    s.trace(call("a.compare", {ref("b")})).trace(call("a.compare", {ref("c")}));
    // Into itself: the rectangle takes the fill colour, wherever the point
    // says; a count past the area takes all of it.
    s.set("d", make(kBitmapClass, {4, 1, false, color(0xFFFFFFFF)}));
    s.run(call("d.pixelDissolve",
               {ref("d"), rect(2, 0, 2, 1), point(0, 0), 0, 1e9, color(0xFF0000FF)}));
    for (int i = 0; i < 4; ++i) s.trace(call("d.getPixel", {i, 0}));
    EXPECT_EQ(traced(s),
              (Lines{"10", "0", "[object Object]", "16777215", "16777215", "255", "255"}));
}

TEST(BitmapDataMixing, CompareGivesTheDifferences) {
    const struct {
        std::vector<Expr> a, b;  // constructor arguments
        const char* expected;    // the result, or getPixel32 of its pixel
    } cases[] = {
        {{1, 1, false, color(0xFF00FF99)}, {1, 1, false, color(0xFF00FF99)}, "0"},
        // Colour: a's less b's, each channel wrapping, opaque.
        {{1, 1, false, color(0xFF00FF99)},
         {1, 1, false, color(0xFFAA3366)},
         "-11088845"},  // 0xFF56CC33
        // Only alpha: its difference over white.
        {{1, 1, true, color(0xFFFFAA00)},
         {1, 1, true, color(0xCCFFAA00)},
         "872415231"},  // 0x33FFFFFF
        {{2, 1}, {1, 1}, "-3"},
        {{1, 2}, {1, 1}, "-4"},
        {{2, 2}, {1, 1}, "-3"},
    };
    for (const auto& c : cases) {
        Script s;
        s.set("a", make(kBitmapClass, c.a)).set("b", make(kBitmapClass, c.b));
        s.set("d", call("a.compare", {ref("b")}));
        s.trace(call("d.getPixel32", {0, 0})).trace(ref("d"));
        const Lines lines = traced(s);
        ASSERT_EQ(lines.size(), 2u);
        // A bitmap traces its pixel; a number has no getPixel32.
        EXPECT_EQ(lines[0] == "undefined" ? lines[1] : lines[0], c.expected);
    }
}

TEST(BitmapDataMixing, CompareOfWhatIsNotABitmap) {
    Script s;
    s.set("a", make(kBitmapClass, {2, 2})).set("b", make(kBitmapClass, {2, 2}));
    s.trace(call("a.compare", {ref("a")})).trace(call("a.compare", {5}));
    s.run(call("b.dispose"))
        .trace(call("a.compare", {ref("b")}))
        .trace(call("b.compare", {ref("a")}));
    EXPECT_EQ(traced(s), (Lines{"0", "-1", "-2", "-2"}));
}

TEST(BitmapDataMixing, HitTestAgainstPointsRectanglesAndBitmaps) {
    // A clear 4 x 4 bitmap placed at (10, 10): a half-clear pixel at
    // (1, 1), an opaque one at (2, 2).
    Script base;
    base.set("b", make(kBitmapClass, {4, 4, true, 0}));
    base.run(call("b.setPixel32", {1, 1, color(0x80FFFFFF)}));
    base.run(call("b.setPixel32", {2, 2, color(0xFFFFFFFF)}));
    base.set("o", make(kBitmapClass, {2, 2, false, 0}));
    const struct {
        Expr second;
        std::vector<Expr> rest;  // secondBitmapPoint, secondAlphaThreshold
        double alpha;
        const char* expected;
    } cases[] = {
        {point(11, 11), {}, 0x80, "true"},
        {point(11, 11), {}, 0x81, "false"},
        {point(12, 12), {}, 255, "true"},
        {point(10, 10), {}, 0, "true"},   // every pixel reaches 0
        {point(14, 10), {}, 0, "false"},  // outside
        {rect(12, 12, 5, 5), {}, 255, "true"},
        {rect(13, 13, 5, 5), {}, 1, "false"},
        {rect(0, 0, 12, 12), {}, 1, "true"},
        {ref("o"), {point(12, 12)}, 255, "true"},
        {ref("o"), {point(13, 13)}, 1, "false"},
        {ref("o"), {point(-1e9, 1e9)}, 0, "false"},
        // The other bitmap's threshold: an opaque bitmap reaches 255 only.
        {ref("o"), {point(12, 12), 256}, 1, "false"},
    };
    for (const auto& c : cases) {
        Script s = base;
        std::vector<Expr> args{point(10, 10), c.alpha, c.second};
        args.insert(args.end(), c.rest.begin(), c.rest.end());
        s.trace(call("b.hitTest", args));
        EXPECT_EQ(traced(s), Lines{c.expected}) << c.alpha;
    }
}

// Red, green, blue and alpha of each pixel.
std::vector<std::array<int, 4>> channels(const swf::Bitmap& b) {
    std::vector<std::array<int, 4>> out;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const uint32_t c = pixels::argbAt(b, x, y);
            out.push_back({int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24)});
        }
    return out;
}

swf::Bitmap noise(const pixels::PerlinNoise& n, int side = 64) {
    swf::Bitmap b;
    b.width = b.height = side;
    b.pixels.resize(size_t(side) * side * 4);
    pixels::perlinNoise(b, true, n);
    return b;
}

TEST(BitmapDataMixing, PerlinNoiseLevels) {
    // Fractal noise spreads around mid-grey; turbulence rises from black.
    for (bool fractal : {true, false}) {
        pixels::PerlinNoise n;
        n.baseX = n.baseY = 16;
        n.octaves = 4;
        n.seed = 42;
        n.fractal = fractal;
        const auto pixels = channels(noise(n));
        int low = 255, high = 0;
        double sum = 0;
        for (const auto& p : pixels) {
            low = std::min(low, p[0]);
            high = std::max(high, p[0]);
            sum += p[0];
            // Unasked channels: blue is asked by default, alpha is not.
            EXPECT_EQ(p[3], 255);
        }
        const double mean = sum / double(pixels.size());
        if (fractal) {
            EXPECT_NEAR(mean, 128, 20);
            EXPECT_LT(low, 80);
            EXPECT_GT(high, 176);
        } else {
            EXPECT_LT(low, 20);
            EXPECT_LT(mean, 110);
            EXPECT_GT(high, 150);
        }
    }
}

TEST(BitmapDataMixing, PerlinNoiseChannelsAndSeeds) {
    pixels::PerlinNoise n;
    n.baseX = n.baseY = 8;
    n.octaves = 2;
    n.seed = 1;
    n.channels = 1 | 8;
    const auto redAndAlpha = channels(noise(n, 16));
    bool alphaVaries = false;
    for (const auto& p : redAndAlpha) {
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
        alphaVaries |= p[3] != redAndAlpha[0][3];
    }
    EXPECT_TRUE(alphaVaries);
    n.channels = 7;
    n.grey = true;
    for (const auto& p : channels(noise(n, 16))) {
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[0], p[2]);
    }
    // One seed, one picture; another seed, another.
    n.grey = false;
    const swf::Bitmap first = noise(n, 16);
    EXPECT_EQ(noise(n, 16), first);
    n.seed = 2;
    EXPECT_NE(noise(n, 16), first);
}

TEST(BitmapDataMixing, PerlinNoiseOffsetsAndStitching) {
    pixels::PerlinNoise n;
    n.baseX = 10;  // 6.4 cells across: stitched, 6
    n.baseY = 16;
    n.octaves = 3;
    n.seed = 9;
    const swf::Bitmap plain = noise(n);
    // Every octave moved by one pixel: the picture moves left by one.
    n.offsets.assign(3, {1, 0});
    const swf::Bitmap moved = noise(n);
    EXPECT_EQ(pixels::argbAt(moved, 5, 7), pixels::argbAt(plain, 6, 7));
    EXPECT_NE(moved, plain);
    // Moved by the bitmap's width, stitched noise is the same picture; its
    // left and right edges meet.
    n.offsets.assign(3, {64, 0});
    EXPECT_NE(noise(n), plain);
    n.stitch = true;
    n.offsets.clear();
    const swf::Bitmap stitched = noise(n);
    n.offsets.assign(3, {64, 64});
    EXPECT_EQ(noise(n), stitched);
}

TEST(BitmapDataMixing, PerlinNoiseFromScripts) {
    // Through the script's arguments: the same numbers give the same
    // picture; nonsense sizes and octaves stop nothing.
    Script s;
    s.set("a", make(kBitmapClass, {16, 16, true, 0}));
    s.set("b", make(kBitmapClass, {16, 16, true, 0}));
    const std::vector<Expr> args{
        8, 8, 3, 5, true, true, 15, false, array({point(1, 2), point(3, 4)})};
    s.run(call("a.perlinNoise", args)).run(call("b.perlinNoise", args));
    s.trace(call("a.compare", {ref("b")}));
    s.run(call("b.perlinNoise", {0, -1e300, 1e9, Undefined{}, "x", Null{}, -1, true, 7}));
    s.run(call("b.perlinNoise", {}));
    s.trace(call("a.compare", {ref("b")}));
    EXPECT_EQ(traced(s), (Lines{"0", "[object Object]"}));
}

}  // namespace
}  // namespace avm1::test
