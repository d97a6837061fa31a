// flash.display.BitmapData: the reference's limits on its size, colours in
// and out (premultiplied inside, so little alpha loses precision), the
// pixel methods clipped to the bitmap, and bitmaps shown by attachBitmap and
// beginBitmapFill, as they are at each frame. Sizes, rectangles and colours
// that make no sense change nothing and stop no script.
#include <gtest/gtest.h>

#include "bitmap_data_scripts.h"
#include "swfwriter/bitmap.h"

namespace avm1::test {
namespace {

using namespace swfw;

const char* const kClass = kBitmapClass;

TEST(BitmapData, SizesWithinTheReferenceLimits) {
    const struct {
        std::vector<Expr> args;
        const char* expected;  // width, height, transparent
    } cases[] = {
        {{10, 20}, "10 20 true"},        {{2880, 1, false}, "2880 1 false"},
        {{7.9, 3.2}, "7 3 true"},        {{2881, 10}, "-1 -1 -1"},
        {{10, 0}, "-1 -1 -1"},           {{-5, 10}, "-1 -1 -1"},
        {{Undefined{}, 10}, "-1 -1 -1"}, {{"abc", "def"}, "-1 -1 -1"},
        {{1e300, 1e300}, "-1 -1 -1"},
    };
    for (const auto& c : cases) {
        Script s;
        s.set("b", make(kClass, c.args));
        s.trace(plus(plus(plus(plus(ref("b.width"), " "), ref("b.height")), " "),
                     ref("b.transparent")));
        EXPECT_EQ(traced(s), Lines{c.expected});
    }
}

TEST(BitmapData, ColoursInAndOut) {
    Script s;
    // A transparent bitmap filled with the default white, then pixels set.
    s.set("b", make(kClass, {4, 4}));
    s.trace(call("b.getPixel32", {0, 0})).trace(call("b.getPixel", {0, 0}));
    s.run(call("b.setPixel32", {1, 0, color(0x80FF0000)}));
    s.trace(call("b.getPixel32", {1, 0}));
    // Little alpha keeps little of the colour.
    s.run(call("b.setPixel32", {2, 0, color(0x01336699)}));
    s.trace(call("b.getPixel32", {2, 0}));
    // setPixel keeps the pixel's alpha.
    s.run(call("b.setPixel", {1, 0, 0x00FF00}));
    s.trace(call("b.getPixel32", {1, 0}));
    // Outside, and at NaN: 0, nothing set.
    s.run(call("b.setPixel32", {4, 0, color(0xFF000000)})).run(call("b.setPixel32", {-1, 0, 0}));
    s.trace(call("b.getPixel32", {4, 0})).trace(call("b.getPixel", {Undefined{}, 0}));
    // An opaque bitmap keeps alpha at 255.
    s.set("o", make(kClass, {2, 2, false, color(0x00123456)}));
    s.trace(call("o.getPixel32", {0, 0}));
    s.run(call("o.setPixel32", {0, 0, color(0x00ABCDEF)})).trace(call("o.getPixel32", {0, 0}));
    EXPECT_EQ(traced(s), (Lines{"-1", "16777215", "-2130771968", "16777471", "-2147418368", "0",
                                "16777215", "-15584170", "-5517841"}));
}

TEST(BitmapData, RectangleMethodsClipToTheBitmap) {
    Script s;
    s.set("b", make(kClass, {10, 10, true, 0}));
    // Reaching out on every side: only the inside changes.
    s.run(call("b.fillRect", {rect(-5, -5, 8, 8), color(0xFF0000FF)}));
    s.trace(call("b.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFF0000FF)}));
    s.run(call("b.fillRect", {rect(8, 8, 1e9, 5), color(0xFF00FF00)}));
    s.trace(call("b.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFF00FF00)}));
    s.run(call("b.fillRect", {rect(5, 5, -3, -3), color(0xFFFFFFFF)}));
    s.trace(call("b.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFFFFFFFF)}));
    // Pixels that are not clear, and the bounds of a colour not there.
    s.trace(call("b.getColorBoundsRect", {color(0xFF000000), 0, false}));
    s.trace(call("b.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFFFF0000)}));
    // copyPixels from a rectangle reaching past both bitmaps.
    s.set("c", make(kClass, {4, 4, true, color(0xFFFF0000)}));
    s.run(call("b.copyPixels", {ref("c"), rect(-2, -2, 6, 6), point(7, 7)}));
    s.trace(call("b.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFFFF0000)}));
    // Onto itself, overlapping: what it held before moves.
    s.run(call("b.copyPixels", {ref("b"), rect(0, 0, 3, 3), point(1, 1)}));
    s.trace(call("b.getColorBoundsRect", {color(0xFFFFFFFF), color(0xFF0000FF)}));
    EXPECT_EQ(traced(s),
              (Lines{"(x=0, y=0, w=3, h=3)", "(x=8, y=8, w=2, h=2)", "(x=0, y=0, w=0, h=0)",
                     "(x=0, y=0, w=10, h=10)", "(x=0, y=0, w=0, h=0)", "(x=9, y=9, w=1, h=1)",
                     "(x=0, y=0, w=4, h=4)"}));
}

TEST(BitmapData, MergingChannelsScrollingAndFlooding) {
    Script s;
    s.set("b", make(kClass, {4, 4, true, 0}));
    s.set("r", make(kClass, {4, 4, true, color(0x80FF0000)}));
    // Half red over clear, then over itself: alpha builds up.
    s.run(call("b.copyPixels", {ref("r"), rect(0, 0, 4, 4), point(0, 0), Null{}, Null{}, true}));
    s.trace(call("b.getPixel32", {0, 0}));
    s.run(call("b.copyPixels", {ref("r"), rect(0, 0, 4, 4), point(0, 0), Null{}, Null{}, true}));
    s.trace(call("b.getPixel32", {0, 0}));
    // The red channel into blue; a channel that is not one changes nothing.
    s.set("o", make(kClass, {2, 2, false, color(0x00102030)}));
    s.run(call("o.copyChannel", {ref("o"), rect(0, 0, 2, 2), point(0, 0), 1, 4}));
    s.trace(call("o.getPixel", {0, 0}));
    s.run(call("o.copyChannel", {ref("o"), rect(0, 0, 2, 2), point(0, 0), 3, 4}));
    s.trace(call("o.getPixel", {0, 0}));
    // Scrolled right by one: the left column keeps its colour.
    s.set("g", make(kClass, {3, 1, false, 0}));
    s.run(call("g.setPixel", {0, 0, 0x0000FF})).run(call("g.scroll", {1, 0}));
    s.trace(plus(plus(call("g.getPixel", {0, 0}), " "), call("g.getPixel", {1, 0})));
    // A flood stops at other colours.
    s.set("f", make(kClass, {5, 5, false, 0xFFFFFF}));
    s.run(call("f.fillRect", {rect(2, 0, 1, 5), 0}));
    s.run(call("f.floodFill", {0, 0, color(0xFF00FF00)}));
    s.trace(call("f.getColorBoundsRect", {0xFFFFFF, 0x00FF00}));
    s.run(call("f.floodFill", {99, -1, color(0xFF00FF00)}));
    // A colour transform halves red.
    s.run(call("f.colorTransform",
               {rect(0, 0, 5, 5), make("flash.geom.ColorTransform", {0.5, 1, 1, 1, 0, 0, 0, 0})}));
    s.trace(call("f.getPixel", {4, 4}));
    EXPECT_EQ(traced(s), (Lines{"-2130771968", "-1057030144", "1056784", "1056784", "255 255",
                                "(x=0, y=0, w=2, h=5)", "8388607"}));
}

TEST(BitmapData, CloneIsACopyAndDisposeEndsIt) {
    Script s;
    s.set("b", make(kClass, {3, 3, false, 0xFF0000}));
    s.set("c", call("b.clone"));
    s.run(call("c.setPixel", {0, 0, 0x00FF00}));
    s.trace(call("b.getPixel", {0, 0})).trace(call("c.getPixel", {0, 0}));
    s.trace(ref("c.rectangle"));
    s.trace(plus(ref("c.transparent"), ""));
    s.run(call("b.dispose"));
    s.trace(ref("b.width")).trace(call("b.getPixel", {0, 0})).trace(call("b.clone"));
    // Methods of a disposed bitmap do nothing; disposing again is harmless.
    s.run(call("b.fillRect", {rect(0, 0, 3, 3), 0})).run(call("b.dispose"));
    s.trace(ref("c.width"));
    EXPECT_EQ(traced(s),
              (Lines{"16711680", "65280", "(x=0, y=0, w=3, h=3)", "false", "-1", "-1", "-1", "3"}));
}

TEST(BitmapData, PixelsCountAgainstScriptMemory) {
    // for (i = 0; i < 40; i++) { b = new BitmapData(2880, 2880); keep: list.push(b) }
    // Bitmaps of 33 MB each: kept, they stop the script (the movie goes
    // on); let go of, they are collected and the loop ends.
    auto loop = [](bool keep) {
        Actions code;
        code.append(Script().set("list", array({})).set("i", 0));
        code.label("top");
        Script step;
        step.set("b", make(kClass, {2880, 2880}));
        if (keep) step.run(call("list.push", {ref("b")}));
        step.set("i", plus(ref("i"), 1));
        code.append(step);
        code.push({std::string("i")}).op(0x1C).push({40}).op(0x48).branchIfTrue("top");
        code.append(Script().trace(ref("i")).trace(ref("b.width")));
        return code;
    };
    EXPECT_EQ(traced(Script().raw(loop(false))), (Lines{"40", "2880"}));
    Movie movie = small_movie(8);
    movie.add(doAction(loop(true))).showFrame();
    std::vector<std::string> lines;
    swf::LoadOptions options;
    options.traceOutput = [&](const std::string& line) { lines.push_back(line); };
    auto player = swf::MoviePlayer::load(movie.bytes(), nullptr, nullptr, options);
    ASSERT_TRUE(player);
    EXPECT_TRUE(lines.empty());
    ASSERT_FALSE(player->scriptMessages().empty());
    EXPECT_NE(player->scriptMessages().back().find("memory"), std::string::npos);
}

TEST(BitmapData, AttachedBitmapsShowTheirChanges) {
    Script first;
    first.set("b", make(kClass, {20, 20, false, 0xFF0000}));
    first.run(call("createEmptyMovieClip", {"c", 1}));
    first.set("c._x", 10).set("c._y", 10);
    first.run(call("c.attachBitmap", {ref("b"), 1}));
    // Not bitmaps, or depths out of range: nothing attached.
    first.run(call("c.attachBitmap", {ref("c"), 2})).run(call("c.attachBitmap", {ref("b"), 2e9}));
    first.trace(ref("c._width")).trace(call("c.hitTest", {15, 15, true}));
    Script second;
    second.run(call("b.fillRect", {rect(0, 0, 10, 20), 0x0000FF}));
    Played p = play(twoFrames(first, second), 0);
    EXPECT_EQ(p.trace, (Lines{"20", "true"}));
    EXPECT_EQ(pixel(*p.player, 12, 12), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 35, 35), 0xFFFFFFu);
    // The frame kept from before is drawn again where the bitmap changed.
    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 12, 12), 0x0000FFu);
    EXPECT_EQ(pixel(*p.player, 25, 12), 0xFF0000u);
}

TEST(BitmapData, DisposedBitmapsShowNothing) {
    Script first;
    first.set("b", make(kClass, {20, 20, false, 0xFF0000}));
    first.run(call("attachBitmap", {ref("b"), 5}));
    Played p = play(twoFrames(first, Script().run(call("b.dispose"))), 0);
    EXPECT_EQ(pixel(*p.player, 5, 5), 0xFF0000u);
    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 5, 5), 0xFFFFFFu);
}

TEST(BitmapData, BitmapFillsTileThroughTheirMatrix) {
    // A 2 x 2 checker of red and blue, each pixel 10 px wide on the stage.
    Script first;
    first.set("b", make(kClass, {2, 2, false, 0xFF0000}));
    first.run(call("b.setPixel", {1, 0, 0x0000FF})).run(call("b.setPixel", {0, 1, 0x0000FF}));
    first.run(call("createEmptyMovieClip", {"c", 1}));
    first.run(
        call("c.beginBitmapFill", {ref("b"), make("flash.geom.Matrix", {10, 0, 0, 10, 0, 0})}));
    first.run(call("c.moveTo", {0, 0})).run(call("c.lineTo", {50, 0}));
    first.run(call("c.lineTo", {50, 50})).run(call("c.lineTo", {0, 50})).run(call("c.endFill"));
    Played p = play(twoFrames(first, Script().run(call("b.setPixel", {0, 0, 0x00FF00}))), 0);
    const struct {
        int x, y;
        uint32_t rgb;
    } before[] = {{5, 5, 0xFF0000},   {15, 5, 0x0000FF},  {25, 5, 0xFF0000},
                  {45, 15, 0x0000FF}, {45, 45, 0xFF0000}, {55, 5, 0xFFFFFF}};
    for (const auto& c : before) EXPECT_EQ(pixel(*p.player, c.x, c.y), c.rgb) << c.x << "," << c.y;
    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 25, 25), 0x00FF00u);
    EXPECT_EQ(pixel(*p.player, 35, 25), 0x0000FFu);
}

TEST(BitmapData, DrawPaintsClipsAndBitmapsOverThePixels) {
    Script s;
    // A clip with a 10 x 10 green square, placed anywhere: draw takes it
    // at its own origin, through the matrix given.
    s.run(call("createEmptyMovieClip", {"c", 1})).set("c._x", 70);
    s.run(call("c.beginFill", {0x00FF00})).run(call("c.moveTo", {0, 0}));
    s.run(call("c.lineTo", {10, 0})).run(call("c.lineTo", {10, 10})).run(call("c.lineTo", {0, 10}));
    s.run(call("c.endFill"));
    s.set("b", make(kClass, {20, 20, false, 0xFFFFFF}));
    s.run(call("b.draw", {ref("c"), make("flash.geom.Matrix", {1, 0, 0, 1, 5, 5})}));
    s.trace(call("b.getPixel", {7, 7})).trace(call("b.getPixel", {2, 2}));
    s.trace(call("b.getPixel", {16, 16}));
    // Only within the clip rectangle, and recoloured.
    s.set("d", make(kClass, {20, 20, false, 0xFFFFFF}));
    s.run(call("d.draw",
               {ref("c"), Null{}, make("flash.geom.ColorTransform", {1, 1, 1, 1, 255, 0, 0, 0}),
                Null{}, rect(0, 0, 5, 5)}));
    s.trace(call("d.getPixel", {2, 2})).trace(call("d.getPixel", {7, 7}));
    // A bitmap drawn onto itself, moved.
    s.run(call("b.draw", {ref("b"), make("flash.geom.Matrix", {1, 0, 0, 1, -5, -5})}));
    s.trace(call("b.getPixel", {2, 2}));
    // Nothing to draw: nothing changes, nothing stops.
    s.run(call("b.draw", {})).run(call("b.draw", {"c"}));
    EXPECT_EQ(traced(s), (Lines{"65280", "16777215", "16777215", "16776960", "16777215", "65280"}));
}

TEST(BitmapData, LoadBitmapCopiesAnExportedBitmap) {
    Movie movie = small_movie(8);
    Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    movie.add(defineBitsLossless(7, image));
    movie.add(exportAssets({{7, "pic"}}));
    Script s;
    s.set("b", call("flash.display.BitmapData.loadBitmap", {"pic"}));
    s.trace(ref("b.width")).trace(ref("b.transparent")).trace(call("b.getPixel32", {0, 0}));
    s.trace(call("b.getPixel32", {1, 0}));
    s.trace(call("flash.display.BitmapData.loadBitmap", {"nothing"}));
    // Transparent or not as the tag says, whatever the pixels: an opaque
    // picture in DefineBitsLossless2 is transparent, one in
    // DefineBitsLossless is not.
    Image opaque{1, 1, {0, 255, 0, 255}};
    movie.add(defineBitsLossless(8, opaque, 2)).add(defineBitsLossless(9, opaque, 1));
    movie.add(exportAssets({{8, "two"}, {9, "one"}}));
    s.set("two", call("flash.display.BitmapData.loadBitmap", {"two"}));
    s.set("one", call("flash.display.BitmapData.loadBitmap", {"one"}));
    s.trace(ref("two.transparent"))
        .trace(ref("one.transparent"))
        .trace(call("one.getPixel", {0, 0}));
    movie.add(doAction(Script().raw(s).stop())).showFrame();
    EXPECT_EQ(play(movie, 0).trace,
              (Lines{"2", "true", "-65536", "-2147483393", "undefined", "true", "false", "65280"}));
}

}  // namespace
}  // namespace avm1::test
