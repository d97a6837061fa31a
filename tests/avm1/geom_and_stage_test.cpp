// flash.geom (Matrix, Point, Rectangle, ColorTransform, Transform) as
// scripts use it on clips, and the Stage object: size, scale mode, align
// and onResize, with the scale mode a script chooses used for drawing.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// A 10-pixel red square clip `name` at (x, y) in `parent` (sprite 2 holds
// character 1).
Movie squareMovie() {
    Movie movie = small_movie(8);
    movie.add(red_square());
    Timeline holder;
    holder.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, holder));
    movie.add(exportAssets({{2, "Square"}}));
    return movie;
}

Lines traced(Movie movie, const Script& s) {
    movie.add(doAction(Script().raw(s).stop())).showFrame();
    return play(movie, 0).trace;
}

TEST(Geom, MatrixPointAndColorTransform) {
    Script s;
    s.set("m", make("flash.geom.Matrix")).trace(ref("m"));
    s.run(call("m.translate", {10, 5})).run(call("m.scale", {2, 3})).trace(ref("m"));
    s.set("n", call("m.clone")).run(call("n.invert")).trace(ref("n"));
    s.trace(call("n.transformPoint", {make("flash.geom.Point", {20, 15})}));
    s.run(call("m.concat", {ref("n")})).trace(ref("m"));
    s.set("c", make("flash.geom.ColorTransform")).trace(ref("c"));
    s.set("c.rgb", 0x336699).trace(ref("c.rgb")).trace(ref("c.redMultiplier"));
    s.trace(ref("c.blueOffset"));
    s.set("d", make("flash.geom.ColorTransform", {0.5, 1, 1, 1, 10}));
    s.set("e", make("flash.geom.ColorTransform", {2, 1, 1, 1, 4}));
    s.run(call("d.concat", {ref("e")})).trace(ref("d.redMultiplier")).trace(ref("d.redOffset"));
    s.trace(make("flash.geom.Rectangle", {1, 2, 3, 4}));
    EXPECT_EQ(traced(small_movie(8), s),
              (Lines{"(a=1, b=0, c=0, d=1, tx=0, ty=0)", "(a=2, b=0, c=0, d=3, tx=20, ty=15)",
                     "(a=0.5, b=0, c=0, d=0.333333333333333, tx=-10, ty=-5)", "(x=0, y=0)",
                     "(a=1, b=0, c=0, d=1, tx=0, ty=0)",
                     "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
                     "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)",
                     "3368601", "0", "153", "1", "12", "(x=1, y=2, w=3, h=4)"}));
}

TEST(Geom, TransformOfAClip) {
    // holder at (5, 5) scaled twice, half transparent; box inside at (10, 0)
    // with a red offset.
    Movie movie = squareMovie();
    Script s;
    s.run(call("createEmptyMovieClip", {"holder", 1}));
    s.set("holder._x", 5).set("holder._y", 5).set("holder._xscale", 200);
    s.set("holder._yscale", 200).set("holder._alpha", 50);
    s.run(call("holder.attachMovie", {"Square", "box", 1, object({{"_x", 10}})}));
    s.set("t", ref("holder.box.transform"));
    s.trace(ref("t.matrix")).trace(ref("t.concatenatedMatrix")).trace(ref("t.pixelBounds"));
    s.set("t.colorTransform", make("flash.geom.ColorTransform", {1, 1, 1, 1, 10}));
    s.set("k", ref("t.concatenatedColorTransform"));
    s.trace(ref("k.redOffset")).trace(ref("k.alphaMultiplier"));
    // A new matrix moves the clip; _x and the transform agree.
    s.set("t.matrix", make("flash.geom.Matrix", {1, 0, 0, 1, 30, 40}));
    s.trace(ref("holder.box._x")).trace(ref("holder.box.transform.matrix.ty"));
    // Setting a clip's transform copies both parts of another's.
    s.set("holder.transform", ref("t"));
    s.trace(ref("holder._x")).trace(ref("holder._alpha"));
    EXPECT_EQ(traced(movie, s),
              (Lines{"(a=1, b=0, c=0, d=1, tx=10, ty=0)", "(a=2, b=0, c=0, d=2, tx=25, ty=5)",
                     "(x=25, y=5, w=20, h=20)", "10", "0.5", "30", "40", "30", "100"}));
}

TEST(Geom, ColorTransformShowsOnScreen) {
    Movie movie = squareMovie();
    Script s;
    s.run(call("attachMovie", {"Square", "box", 1, object({{"_x", 40}, {"_y", 40}})}));
    s.set("box.transform.colorTransform",
          make("flash.geom.ColorTransform", {0, 1, 1, 1, 0, 0, 255, 0}));
    Played p = play(
        [&] {
            movie.add(doAction(s.stop())).showFrame();
            return movie;
        }(),
        0);
    EXPECT_EQ(pixel(*p.player, 45, 45), 0x0000FFu);
}

TEST(StageObject, ColorObjectAndMouse) {
    // setTransform takes only the members given (multipliers in percent,
    // clamped to what 8.8 holds; a non-number leaves its member alone) and
    // getTransform gives all eight back. Mouse.hide and show tell whether
    // the pointer was shown before.
    Movie movie = squareMovie();
    Script s;
    s.run(call("attachMovie", {"Square", "box", 1}));
    s.set("c", make("Color", {ref("box")}));
    s.run(call("c.setTransform",
               {object({{"ra", 50}, {"gb", -20}, {"aa", 1e9}, {"bb", "x"}, {"rb", 40000}})}));
    s.set("t", call("c.getTransform"));
    for (const char* member : {"t.ra", "t.ga", "t.aa", "t.rb", "t.gb", "t.bb"})
        s.trace(ref(member));
    s.run(call("c.setRGB", {0x336699})).trace(call("c.getRGB"));
    s.set("t", call("c.getTransform")).trace(ref("t.ra"));
    for (const char* m : {"Mouse.hide", "Mouse.hide", "Mouse.show", "Mouse.show"}) s.trace(call(m));
    EXPECT_EQ(traced(movie, s), (Lines{"50", "100", "12799.609375", "32767", "-20", "0", "3368601",
                                       "0", "1", "0", "0", "1"}));
}

TEST(StageObject, DateFieldsSetAndReadUnderBothNames) {
    // A setter takes the fields after its own too; the weekday is read only.
    Script s;
    s.set("d", make("Date", {2006, 0, 1}));
    s.run(call("d.setUTCMonth", {11, 25})).run(call("d.setHours", {12, 30, 15, 250}));
    for (const char* getter : {"d.getUTCDate", "d.getMonth", "d.getMinutes", "d.getUTCSeconds",
                               "d.getMilliseconds", "d.getDay"})
        s.trace(call(getter));
    s.run(call("d.setFullYear", {2007})).trace(call("d.getUTCDay")).trace(ref("d.setDay"));
    EXPECT_EQ(traced(small_movie(8), s),
              (Lines{"25", "11", "30", "15", "250", "1", "2", "undefined"}));
}

// The colour at (x, y) of the frame drawn at width x height with the host's
// fit.
uint32_t pixelAt(swf::MoviePlayer& player, int width, int height, int x, int y,
                 swf::StageFit fit = {}) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    player.render({pixels.data(), width, height, width * 4}, fit, swf::Quality::High);
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(StageObject, SizeScaleModeAlignAndResize) {
    Movie movie = small_movie(8);
    movie.add(red_square());
    movie.add(placeObject2(place(1, 1)));
    Script s;
    for (const char* p : {"width", "height", "scaleMode", "align", "showMenu"})
        s.trace(swfw::ref(std::string("Stage.") + p));
    s.set("Stage.align", "rt").trace(ref("Stage.align"));
    s.set("Stage.align", "xyz").trace(ref("Stage.align"));
    s.set("Stage.scaleMode", "NOSCALE").set("Stage.scaleMode", "bogus");
    s.trace(ref("Stage.scaleMode"));
    s.set("l", object({}));
    s.set("l.onResize", function(Script()
                                     .trace(plus("resize ", plus(ref("Stage.width"),
                                                                 plus("x", ref("Stage.height")))))
                                     .actions()));
    s.run(call("Stage.addListener", {ref("l")}));
    movie.add(doAction(s)).showFrame();
    movie.add(doAction(Script())).showFrame();
    movie.add(doAction(Script().set("Stage.scaleMode", "showAll").stop())).showFrame();

    Played p = play(movie, 0);
    EXPECT_EQ(p.trace, (Lines{"100", "100", "showAll", "", "true", "TR", "", "noScale"}));
    // Unscaled, the stage is drawn at one pixel a pixel in the middle of a
    // 200 x 150 view: the square at (50, 25); the listener hears of the
    // view's size as the next frame starts, and only in that mode.
    EXPECT_EQ(pixelAt(*p.player, 100, 100, 5, 5), 0xFF0000u);
    p.player->nextFrame(true);
    EXPECT_EQ(pixelAt(*p.player, 200, 150, 55, 30), 0xFF0000u);
    EXPECT_EQ(pixelAt(*p.player, 200, 150, 30, 5), 0xFFFFFFu);
    p.player->nextFrame(true);
    // Back to showAll: scaled 1.5 times from (25, 0).
    EXPECT_EQ(pixelAt(*p.player, 200, 150, 30, 5), 0xFF0000u);
    p.player->nextFrame(true);
    EXPECT_EQ(p.trace,
              (Lines{"100", "100", "showAll", "", "true", "TR", "", "noScale", "resize 200x150"}));
}

TEST(StageObject, TheHostsFitHoldsUntilAScriptChoosesItsOwn) {
    Movie movie = small_movie(8);
    movie.add(red_square());
    movie.add(placeObject2(place(1, 1)));
    const auto traceFit = [] {
        return Script().trace(plus(
            ref("Stage.scaleMode"),
            plus(" ", plus(ref("Stage.align"),
                           plus(" ", plus(ref("Stage.width"), plus("x", ref("Stage.height"))))))));
    };
    Script first = traceFit();
    first.set("l", object({}));
    first.set("l.onResize",
              function(Script().trace(plus("resize ", ref("Stage.width"))).actions()));
    first.run(call("Stage.addListener", {ref("l")}));
    movie.add(doAction(first)).showFrame();
    movie.add(doAction(traceFit())).showFrame();
    movie.add(doAction(Script().set("Stage.align", "rb").raw(traceFit()).stop())).showFrame();

    Played p = play(movie, 0);
    const swf::StageFit host{swf::ScaleMode::NoScale, swf::parseStageAlign("TL")};
    // Unscaled in the top left corner: the square at the view's origin.
    EXPECT_EQ(pixelAt(*p.player, 200, 150, 5, 5, host), 0xFF0000u);
    EXPECT_EQ(pixelAt(*p.player, 200, 150, 55, 30, host), 0xFFFFFFu);
    p.player->nextFrame(true);
    p.player->nextFrame(true);
    // The script's alignment wins over the host's: the stage in the bottom
    // right corner of a wider view, whose width the listener hears of.
    EXPECT_EQ(pixelAt(*p.player, 300, 150, 205, 55, host), 0xFF0000u);
    EXPECT_EQ(pixelAt(*p.player, 300, 150, 5, 5, host), 0xFFFFFFu);
    p.player->nextFrame(true);
    EXPECT_EQ(p.trace, (Lines{"showAll  100x100", "noScale TL 200x150", "noScale BR 200x150",
                              "resize 300"}));
}

}  // namespace
}  // namespace avm1::test
