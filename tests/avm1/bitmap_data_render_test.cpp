// BitmapData's methods that the renderer does the work of: the
// flash.filters classes applied to a bitmap's pixels (applyFilter,
// generateFilterRect), and draw's blend modes.
#include <gtest/gtest.h>

#include "bitmap_data_scripts.h"

namespace avm1::test {
namespace {

using namespace swfw;

// Red and blue change places.
Expr swapRedAndBlue() {
    return make("flash.filters.ColorMatrixFilter",
                {array({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0})});
}

TEST(BitmapDataFilters, ApplyFilterReplacesTheRectangleAtThePoint) {
    Script s;
    s.set("b", make(kBitmapClass, {3, 1, false, color(0xFF112233)}));
    s.run(call("b.setPixel", {1, 0, 0x445566}));
    // Pixels 0 and 1, filtered, land at 1 and 2; pixel 0 is as it was.
    s.trace(call("b.applyFilter", {ref("b"), rect(0, 0, 2, 1), point(1, 0), swapRedAndBlue()}));
    for (int i = 0; i < 3; ++i) s.trace(call("b.getPixel", {i, 0}));
    // From another bitmap, its rectangle reaching past both.
    s.set("c", make(kBitmapClass, {2, 2, false, color(0xFF0000FF)}));
    s.trace(call("b.applyFilter", {ref("c"), rect(-1, 0, 9, 9), point(1, 0), swapRedAndBlue()}));
    for (int i = 0; i < 3; ++i) s.trace(call("b.getPixel", {i, 0}));
    // Not a filter, or a bitmap no more: -1 and nothing changes.
    s.trace(call("b.applyFilter", {ref("c"), rect(0, 0, 1, 1), point(0, 0), ref("c")}));
    s.run(call("c.dispose"));
    s.trace(call("b.applyFilter", {ref("c"), rect(0, 0, 1, 1), point(0, 0), swapRedAndBlue()}));
    s.trace(call("b.getPixel", {0, 0}));
    EXPECT_EQ(traced(s), (Lines{"0", "1122867", "3351057", "6706500",  // 0x112233 0x332211 0x665544
                                "0", "1122867", "3351057", "16711680",  // 0xFF0000 from c's (0, 0)
                                "-1", "-1", "1122867"}));
}

TEST(BitmapDataFilters, BlurSpreadsWithinTheRectangleOnly) {
    // One opaque white pixel in the middle of a clear 5 x 5 bitmap, blurred
    // by a box of 3 each way: a 3 x 3 square of a ninth of its alpha; the
    // corners stay clear.
    Script s;
    s.set("b", make(kBitmapClass, {5, 5, true, 0}));
    s.run(call("b.setPixel32", {2, 2, color(0xFFFFFFFF)}));
    s.run(call("b.applyFilter", {ref("b"), rect(0, 0, 5, 5), point(0, 0),
                                 make("flash.filters.BlurFilter", {3, 3, 1})}));
    for (auto [x, y] : {std::pair{2, 2}, {1, 1}, {3, 2}, {0, 0}, {4, 2}})
        s.trace(call("b.getPixel32", {x, y}));
    // Only the rectangle's pixels are blurred and changed: the pixel at
    // (2, 2) is outside this one and is not seen.
    s.set("c", make(kBitmapClass, {5, 5, true, 0}));
    s.run(call("c.setPixel32", {2, 2, color(0xFFFFFFFF)}));
    s.run(call("c.applyFilter", {ref("c"), rect(0, 0, 2, 5), point(0, 0),
                                 make("flash.filters.BlurFilter", {3, 3, 1})}));
    s.trace(call("c.getPixel32", {1, 2})).trace(call("c.getPixel32", {2, 2}));
    const Lines lines = traced(s);
    // A ninth of 255, rounded on each pass: 28, over white.
    const std::string ninth = std::to_string(int32_t(28u << 24 | 0xFFFFFF));
    EXPECT_EQ(lines, (Lines{ninth, ninth, ninth, "0", "0", "0", "-1"}));
}

TEST(BitmapDataFilters, GenerateFilterRectHoldsWhatTheFilterSpreadsTo) {
    Script s;
    s.set("b", make(kBitmapClass, {20, 20}));
    s.trace(call("b.generateFilterRect",
                 {rect(2, 3, 10, 10), make("flash.filters.BlurFilter", {5, 1, 1})}));
    s.trace(call("b.generateFilterRect", {rect(2, 3, 10, 10), swapRedAndBlue()}));
    // Not a filter: the rectangle as it is.
    s.trace(call("b.generateFilterRect", {rect(2, 3, 10, 10), 7}));
    EXPECT_EQ(traced(s), (Lines{"(x=0, y=3, w=14, h=10)", "(x=2, y=3, w=10, h=10)",
                                "(x=2, y=3, w=10, h=10)"}));
}

TEST(BitmapDataFilters, AShadowAppliedShowsOnTheStage) {
    // A red square in a clear bitmap, given a hard black shadow 4 pixels
    // down and right, shown at the stage's top left.
    Script s;
    s.set("b", make(kBitmapClass, {30, 30, true, 0}));
    s.run(call("b.fillRect", {rect(5, 5, 10, 10), color(0xFFFF0000)}));
    s.run(call("b.applyFilter", {ref("b"), rect(0, 0, 30, 30), point(0, 0),
                                 make("flash.filters.DropShadowFilter", {5.657, 45, 0, 1, 0, 0})}));
    s.run(call("attachBitmap", {ref("b"), 1}));
    Played p = play(scriptMovie(s), 0);
    const struct {
        int x, y;
        uint32_t rgb;
    } expected[] = {{10, 10, 0xFF0000}, {17, 17, 0x000000}, {17, 6, 0xFFFFFF},
                    {6, 17, 0xFFFFFF},  {2, 2, 0xFFFFFF},   {20, 20, 0xFFFFFF}};
    for (const auto& c : expected)
        EXPECT_EQ(pixel(*p.player, c.x, c.y), c.rgb) << c.x << "," << c.y;
}

TEST(BitmapDataDraw, BlendModesCombineWithTheTargetsPixels) {
    // Opaque red drawn over mid-grey 0x808080.
    const struct {
        Expr mode;
        double rgb;
    } cases[] = {
        {"normal", 0xFF0000},  {"multiply", 0x800000},   {3, 0x800000},  // multiply by number
        {"add", 0xFF8080},     {"difference", 0x7F8080}, {"darken", 0x800000},
        {"lighten", 0xFF8080}, {"subtract", 0x008080},   {"invert", 0x7F7F7F},
        {"bogus", 0xFF0000},  // not a mode: normal
    };
    for (const auto& c : cases) {
        Script s;
        s.set("t", make(kBitmapClass, {2, 1, false, color(0xFF808080)}));
        s.set("s", make(kBitmapClass, {2, 1, false, color(0xFFFF0000)}));
        // Only the clip rectangle's pixel changes.
        s.run(call("t.draw", {ref("s"), Null{}, Null{}, c.mode, rect(1, 0, 1, 1)}));
        s.trace(call("t.getPixel", {0, 0})).trace(call("t.getPixel", {1, 0}));
        EXPECT_EQ(traced(s), (Lines{"8421504", std::to_string(int(c.rgb))})) << int(c.rgb);
    }
    // Erase clears what the source covers.
    Script s;
    s.set("t", make(kBitmapClass, {2, 2, true, color(0xFF808080)}));
    s.set("s", make(kBitmapClass, {1, 1, false, 0}));
    s.run(call("t.draw", {ref("s"), Null{}, Null{}, "erase"}));
    s.trace(call("t.getPixel32", {0, 0})).trace(call("t.getPixel32", {1, 1}));
    EXPECT_EQ(traced(s), (Lines{"0", std::to_string(int32_t(0xFF808080))}));
}

}  // namespace
}  // namespace avm1::test
