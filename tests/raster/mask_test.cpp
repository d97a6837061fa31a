// Masks: union of fills, intersection for nested clips, and fills under a mask.
#include "raster/mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "raster/canvas.h"
#include "raster_test_util.h"

namespace raster {
namespace {

Path rect(float x0, float y0, float x1, float y1) {
    return test::polygonPath({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

TEST(Mask, FillsAddUp) {
    Mask m(20, 10);
    m.fill(rect(2, 2, 10, 8), FillRule::NonZero);
    m.fill(rect(6, 4, 14, 9), FillRule::NonZero);
    EXPECT_EQ(m.at(3, 3), 255);
    EXPECT_EQ(m.at(12, 8), 255);
    EXPECT_EQ(m.at(8, 6), 255);  // in both
    EXPECT_EQ(m.at(16, 3), 0);
    // Partial coverage composites like alpha: half over half is three
    // quarters. A mask keeps one value a pixel, not where in the pixel the
    // coverage lies, so two halves that do not overlap add up the same way.
    Mask twice(4, 1);
    twice.fill(rect(0, 0, 4, 0.5f), FillRule::NonZero);
    twice.fill(rect(0, 0, 4, 0.5f), FillRule::NonZero);
    EXPECT_EQ(twice.at(1, 0), 192);
    Mask halves(4, 1);
    halves.fill(rect(0, 0, 4, 0.5f), FillRule::NonZero);
    halves.fill(rect(0, 0.5f, 4, 1), FillRule::NonZero);
    EXPECT_EQ(halves.at(1, 0), 192);
    // One fill of both halves at once covers the whole pixel.
    Mask whole(4, 1);
    Path both = rect(0, 0, 4, 0.5f);
    both.append(rect(0, 0.5f, 4, 1));
    whole.fill(both, FillRule::NonZero);
    EXPECT_EQ(whole.at(1, 0), 255);
}

TEST(Mask, NestedClipsIntersect) {
    // Outer clip: the left half; inner clip: the top half; a fill under
    // both shows only in the top-left quarter, partly covered pixels scaled.
    Mask outer(16, 16), inner(16, 16);
    outer.fill(rect(0, 0, 8.5f, 16), FillRule::NonZero);
    inner.fill(rect(0, 0, 16, 8), FillRule::NonZero);
    inner.intersect(outer);
    test::Image img(16, 16);
    Canvas c = img.canvas();
    c.fill(rect(0, 0, 16, 16), FillRule::NonZero, Paint::solid({255, 0, 0, 255}), &inner);
    EXPECT_EQ(img.at(2, 2), 0xffff0000u);
    EXPECT_EQ(img.at(12, 2), 0u);
    EXPECT_EQ(img.at(2, 12), 0u);
    EXPECT_EQ(img.alpha(8, 3), 128);  // half a pixel of the outer clip
    // Gradients and coverage multiply with the mask too.
    Gradient g;
    g.stops = {{0, {0, 0, 255, 255}}};
    c.clear({0, 0, 0, 0});
    c.fill(rect(0, 0, 16, 7.5f), FillRule::NonZero, Paint::gradient(g), &inner);
    EXPECT_EQ(img.at(3, 3), 0xff0000ffu);
    EXPECT_EQ(img.alpha(3, 7), 128);
    EXPECT_EQ(img.alpha(8, 7), 64);
    EXPECT_EQ(img.at(3, 9), 0u);
}

// Clearing zeroes only what was written since the last clear: whatever
// wrote, every value must come back 0, and a copy must keep what to clear.
TEST(Mask, ClearingLeavesNothingOfAnyWrite) {
    Mask other(30, 20);
    other.fill(rect(0, 0, 30, 11.5f), FillRule::NonZero);
    const struct {
        const char* name;
        void (*write)(Mask&, const Mask&);
    } writes[] = {
        {"fills apart",
         [](Mask& m, const Mask&) {
             m.fill(rect(1, 1, 4.5f, 3), FillRule::NonZero);
             m.fill(rect(20.2f, 14, 29, 19.7f), FillRule::EvenOdd);
         }},
        {"a fill past the sides",
         [](Mask& m, const Mask&) { m.fill(rect(-5, 12, 40, 30), FillRule::NonZero); }},
        {"rows written",
         [](Mask& m, const Mask&) {
             for (int y = 3; y < 18; y += 7) std::fill_n(m.rowToWrite(y, 6, 25) + 6, 19, 200);
         }},
        {"intersected",
         [](Mask& m, const Mask& o) {
             m.fill(rect(2, 2, 28, 18), FillRule::NonZero);
             m.intersect(o);
         }},
        {"copied",
         [](Mask& m, const Mask&) {
             Mask source(30, 20);
             source.fill(rect(5, 5, 9, 15), FillRule::NonZero);
             m = source;
         }},
        {"set whole", [](Mask& m, const Mask&) { m.clear(77); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        Mask m(30, 20);
        w.write(m, other);
        int written = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) written += m.at(x, y) != 0;
        EXPECT_GT(written, 0);
        m.clear();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(m.at(x, y), 0) << x << "," << y;
    }
}

TEST(Mask, SizesMustMatch) {
    Mask a(4, 4), b(5, 4);
    EXPECT_THROW(a.intersect(b), std::invalid_argument);
    test::Image img(4, 4);
    Canvas c = img.canvas();
    EXPECT_THROW(c.fill(rect(0, 0, 4, 4), FillRule::NonZero, Paint::solid({}), &b),
                 std::invalid_argument);
    EXPECT_THROW(Mask(-1, 4), std::invalid_argument);
}

}  // namespace
}  // namespace raster
