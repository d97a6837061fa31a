// Nine-slice grids (DefineScalingGrid and MovieClip.scale9Grid): corners
// keep their size, edges stretch along one axis and the centre both, for
// the shapes directly in the clip only; a rotated or skewed clip, nested
// clips and a cleared grid scale as usual; read back as a new Rectangle;
// bounds, hit tests and frames drawn over the last one follow.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "swfwriter/shape_builder.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// Sprite 2: a 40 x 40 red ring (its hole 10..30) and, at (30, 30), a clip
// "inner" holding a 5 x 5 green square; its grid's centre is the hole. Placed as
// "c" through `m`; frame 1 runs `first`, frame 2 `second`, where the root
// stops.
Movie ringMovie(const Matrix& m, const Script& first = {}, const Script& second = {}) {
    Movie movie = small_movie(8);
    ShapeBuilder ring;
    ring.fill(ring.addFill(FillStyle::solid(rgb(0xFF0000))));
    ring.rect(0, 0, px(40), px(40)).rect(px(10), px(10), px(20), px(20));
    movie.add(defineShape3(1, ring));
    movie.add(square(3, 0x00FF00, 5));
    Timeline inner;
    inner.add(placeObject2(place(3, 1))).showFrame();
    movie.add(defineSprite(4, inner));
    Timeline sprite;
    sprite.add(placeObject2(place(1, 1)));
    Place inside = place(4, 2, Matrix::translate(px(30), px(30)));
    inside.name = "inner";
    sprite.add(placeObject2(inside)).showFrame();
    movie.add(defineSprite(2, sprite));
    movie.add(defineScalingGrid(2, {px(10), px(30), px(10), px(30)}));
    Place p = place(2, 1, m);
    p.name = "c";
    movie.add(placeObject2(p));
    movie.add(doAction(first)).showFrame();
    movie.add(doAction(Script().raw(second).stop())).showFrame();
    return movie;
}

TEST(Scale9Grid, CornersKeepTheirSizeEdgesAndCentreStretch) {
    struct Point {
        int x, y;
        uint32_t rgb;
    };
    const struct {
        const char* name;
        Matrix m;
        std::vector<Point> pixels;
    } cases[] = {
        // 80 wide: the left ring 10..20, the hole 20..80, the right ring
        // 80..90; the nested clip scales as usual, to 70..80.
        {"wider",
         Matrix::scale(2, 1, px(10), px(10)),
         {{15, 30, 0xFF0000},
          {25, 30, 0xFFFFFF},
          {78, 30, 0xFFFFFF},
          {85, 30, 0xFF0000},
          {75, 42, 0x00FF00},
          {85, 42, 0xFF0000}}},
        // Mirrored: the same picture, flipped about the clip's origin at 90.
        {"flipped",
         Matrix::scale(-2, 1, px(90), px(10)),
         {{15, 30, 0xFF0000}, {25, 30, 0xFFFFFF}, {78, 30, 0xFFFFFF}, {85, 30, 0xFF0000}}},
        // 10 wide, less than its corners: they shrink to 5 each, no hole.
        {"narrower", Matrix::scale(0.25, 1, px(10), px(10)), {{15, 30, 0xFF0000}}},
        // Turned a quarter and stretched: scaled as usual, the hole 30..50
        // across and 30..70 down.
        {"rotated",
         Matrix{0, 2, -1, 0, px(60), px(10)},
         {{40, 25, 0xFF0000}, {40, 35, 0xFFFFFF}, {25, 50, 0xFF0000}}},
    };
    for (const auto& c : cases) {
        Played p = play(ringMovie(c.m), 0);
        for (const Point& q : c.pixels)
            EXPECT_EQ(pixel(*p.player, q.x, q.y), q.rgb) << c.name << " " << q.x << "," << q.y;
    }
}

TEST(Scale9Grid, SlicesAButtonsShapes) {
    // The ring as a button's up state, stretched to 80 wide at (10, 10).
    Movie movie = small_movie(8);
    ShapeBuilder ring;
    ring.fill(ring.addFill(FillStyle::solid(rgb(0xFF0000))));
    ring.rect(0, 0, px(40), px(40)).rect(px(10), px(10), px(20), px(20));
    movie.add(defineShape3(1, ring));
    DefineButton2 button;
    button.id = 2;
    button.records.push_back({true, true, true, true, 1});
    movie.add(defineButton2(button));
    movie.add(defineScalingGrid(2, {px(10), px(30), px(10), px(30)}));
    movie.add(placeObject2(place(2, 1, Matrix::scale(2, 1, px(10), px(10))))).showFrame();
    Played p = play(movie, 0);
    EXPECT_EQ(pixel(*p.player, 15, 30), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 25, 30), 0xFFFFFFu);
    EXPECT_EQ(pixel(*p.player, 85, 30), 0xFF0000u);
}

TEST(Scale9Grid, ReadBackAsACopySetAndCleared) {
    Script s;
    s.trace(ref("c.scale9Grid")).trace(ref("_root.scale9Grid")).trace(ref("c.inner.scale9Grid"));
    s.set("g", ref("c.scale9Grid")).set("g.x", 0).trace(ref("c.scale9Grid.x"));
    s.trace(ref("c._width")).trace(ref("c._height"));
    s.set("c.scale9Grid", make("flash.geom.Rectangle", {5, 5.5, 10, 10}));
    s.trace(ref("c.scale9Grid"));
    s.set("c.scale9Grid", object({{"x", 1}, {"y", 2}, {"width", -4}, {"height", "abc"}}));
    s.trace(ref("c.scale9Grid"));
    s.set("c.scale9Grid", Null{}).trace(ref("c.scale9Grid")).trace(ref("c._width"));
    EXPECT_EQ(play(ringMovie(Matrix::scale(2, 1, px(10), px(10)), s.stop()), 0).trace,
              (Lines{"(x=10, y=10, w=20, h=20)", "undefined", "undefined", "10", "80", "40",
                     "(x=5, y=5.5, w=10, h=10)", "(x=1, y=2, w=-4, h=0)", "undefined", "80"}));
}

TEST(Scale9Grid, GridsForOtherCharactersArePassedOver) {
    // For a shape, for nothing, and for a sprite not defined yet.
    Movie movie = small_movie(8);
    movie.add(square(1, 0xFF0000));
    movie.add(defineScalingGrid(1, {0, px(5), 0, px(5)}));
    movie.add(defineScalingGrid(99, {0, px(5), 0, px(5)}));
    movie.add(defineScalingGrid(2, {px(20), px(10), px(20), px(10)}));
    Timeline sprite;
    sprite.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, sprite));
    Place p = place(2, 1, Matrix::scale(3, 3));
    p.name = "c";
    movie.add(placeObject2(p));
    movie.add(doAction(Script().trace(ref("c.scale9Grid")).stop())).showFrame();
    Played played = play(movie, 0);
    EXPECT_EQ(played.trace, (Lines{"undefined"}));
    EXPECT_EQ(pixel(*played.player, 25, 25), 0xFF0000u);
}

TEST(Scale9Grid, ScriptsGridsDrawOverTheKeptFrameAndHitTestsFollow) {
    // "d" draws a ring with the drawing API, its hole 5..15, outlined in
    // blue two pixels wide, four times as wide as drawn; frame 2 gives it a
    // grid and takes c's away.
    Script first;
    first.run(call("createEmptyMovieClip", {"d", 2})).set("d._y", 60).set("d._xscale", 400);
    first.run(call("d.lineStyle", {2, 0x0000FF})).run(call("d.beginFill", {0xFF0000}));
    for (auto [x0, x1] : {std::pair{0, 20}, {5, 15}}) {
        first.run(call("d.moveTo", {x0, x0})).run(call("d.lineTo", {x1, x0}));
        first.run(call("d.lineTo", {x1, x1})).run(call("d.lineTo", {x0, x1}));
        first.run(call("d.lineTo", {x0, x0}));
    }
    first.run(call("d.endFill"));
    first.trace(call("c.hitTest", {25, 30, true})).trace(call("d.hitTest", {20, 70, true}));
    Script second;
    second.set("c.scale9Grid", Null{});
    second.set("d.scale9Grid", make("flash.geom.Rectangle", {5, 5, 10, 10}));
    second.trace(call("c.hitTest", {25, 30, true})).trace(call("d.hitTest", {20, 70, true}));
    second.trace(ref("d._width"));
    Played p = play(ringMovie(Matrix::scale(2, 1, px(10), px(10)), first, second), 0);
    struct Point {
        int x, y;
        uint32_t rgb;
    };
    // The outline's width scales with the clip, until the grid keeps it.
    const Point before[] = {
        {25, 30, 0xFFFFFF}, {1, 70, 0x0000FF}, {10, 70, 0xFF0000}, {18, 70, 0x0000FF}};
    for (const Point& q : before) EXPECT_EQ(pixel(*p.player, q.x, q.y), q.rgb) << q.x << "," << q.y;
    p.player->nextFrame(true);
    const Point after[] = {{25, 30, 0xFF0000},
                           {1, 70, 0xFF0000},
                           {5, 70, 0x0000FF},
                           {10, 70, 0xFFFFFF},
                           {18, 70, 0xFFFFFF}};
    for (const Point& q : after) EXPECT_EQ(pixel(*p.player, q.x, q.y), q.rgb) << q.x << "," << q.y;
    EXPECT_EQ(p.trace, (Lines{"false", "true", "true", "false", "80"}));
}

}  // namespace
}  // namespace avm1::test
