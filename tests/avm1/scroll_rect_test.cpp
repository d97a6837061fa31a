// MovieClip.opaqueBackground and scrollRect: read back as set (a colour,
// a new Rectangle in pixels, undefined for none), drawn by the renderer (a
// solid fill behind the clip's bounds; only the rectangle of the clip's
// space shown, its top left at the clip's origin), in bounds and hit tests,
// and drawn again where a frame kept from before changes.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// A clip "c" at (10, 10) holding a 40 x 40 red square, its bottom right
// quarter blue, drawn by script.
Script clipWithSquares() {
    Script s;
    s.run(call("createEmptyMovieClip", {"c", 1})).set("c._x", 10).set("c._y", 10);
    const struct { int x0, x1, rgb; } squares[] = {{0, 40, 0xFF0000}, {20, 40, 0x0000FF}};
    for (const auto& q : squares) {
        s.run(call("c.beginFill", {q.rgb})).run(call("c.moveTo", {q.x0, q.x0}));
        s.run(call("c.lineTo", {q.x1, q.x0})).run(call("c.lineTo", {q.x1, q.x1}));
        s.run(call("c.lineTo", {q.x0, q.x1})).run(call("c.endFill"));
    }
    return s;
}

TEST(ScrollRect, ReadBackAsSet) {
    Script s = clipWithSquares();
    s.trace(ref("c.opaqueBackground")).trace(ref("c.scrollRect"));
    const Expr backgrounds[] = {0xFF0000, 0x1FF00FF, "65280", Null{}};
    for (const Expr& b : backgrounds)
        s.set("c.opaqueBackground", b).trace(ref("c.opaqueBackground"));
    s.set("c.scrollRect", make("flash.geom.Rectangle", {5, 5.5, 20, 10}));
    s.trace(ref("c.scrollRect")).trace(ref("c._width")).trace(ref("c._height"));
    // A copy: changing it changes nothing until it is set again.
    s.set("r", ref("c.scrollRect")).set("r.x", 99).trace(ref("c.scrollRect.x"));
    s.set("c.scrollRect", object({{"x", 1}, {"y", 2}, {"width", -4}, {"height", "abc"}}));
    s.trace(ref("c.scrollRect"));
    s.set("c.scrollRect", "none").trace(ref("c.scrollRect")).trace(ref("c._width"));
    s.stop();
    EXPECT_EQ(play(twoFrames(s, {}), 0).trace,
              (Lines{"undefined", "undefined", "16711680", "16711935", "65280", "undefined",
                     "(x=5, y=5.5, w=20, h=10)", "20", "10", "5", "(x=1, y=2, w=0, h=0)",
                     "undefined", "40"}));
}

TEST(ScrollRect, ShowsOnlyTheRectangleAtTheOrigin) {
    Script second;
    second.set("c.scrollRect", make("flash.geom.Rectangle", {15, 15, 10, 10}));
    second.trace(call("c.hitTest", {12, 12, true})).trace(call("c.hitTest", {25, 25, true}));
    Played p = play(twoFrames(clipWithSquares(), second), 0);
    EXPECT_EQ(pixel(*p.player, 12, 12), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 45, 45), 0x0000FFu);
    // Drawn over the frame kept from before.
    p.player->nextFrame(true);
    EXPECT_EQ(p.trace, (Lines{"true", "false"}));
    const struct {
        int x, y;
        uint32_t rgb;
    } after[] = {{12, 12, 0xFF0000}, {18, 18, 0x0000FF}, {15, 18, 0x0000FF},
                 {22, 22, 0xFFFFFF}, {45, 45, 0xFFFFFF}, {8, 8, 0xFFFFFF}};
    for (const auto& c : after) EXPECT_EQ(pixel(*p.player, c.x, c.y), c.rgb) << c.x << "," << c.y;
}

TEST(ScrollRect, OpaqueBackgroundFillsTheBounds) {
    // A triangle: half its bounds are empty until the background fills them.
    Script first;
    first.run(call("createEmptyMovieClip", {"t", 1})).set("t._x", 10).set("t._y", 10);
    first.run(call("t.beginFill", {0xFF0000})).run(call("t.lineTo", {40, 0}));
    first.run(call("t.lineTo", {0, 40})).run(call("t.endFill"));
    Played p = play(twoFrames(first, Script().set("t.opaqueBackground", 0x00FF00)), 0);
    EXPECT_EQ(pixel(*p.player, 15, 15), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 45, 45), 0xFFFFFFu);
    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 15, 15), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 45, 45), 0x00FF00u);
    EXPECT_EQ(pixel(*p.player, 55, 55), 0xFFFFFFu);
}

}  // namespace
}  // namespace avm1::test
