// What a script draws into the root clip and sets on it: the drawing lies
// under the root's objects, and its scroll rectangle and opaque background
// act as a clip's do, in pixels, hit tests and bounds, and its filters,
// blend mode and caching act on all it shows; a duplicate of a
// clip shows its drawing, background and scroll rectangle, and drawing more
// into either leaves the other as it was.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

struct Probe {
    int x, y;
    uint32_t rgb;
};

void expectPixels(swf::MoviePlayer& player, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) EXPECT_EQ(pixel(player, p.x, p.y), p.rgb) << p.x << "," << p.y;
}

// A filled square of `clip` ("this" for the root) from (x0, x0) to (x1, x1).
Script& square(Script& s, const std::string& clip, int x0, int x1, int rgb) {
    s.run(call(clip + ".beginFill", {rgb})).run(call(clip + ".moveTo", {x0, x0}));
    s.run(call(clip + ".lineTo", {x1, x0})).run(call(clip + ".lineTo", {x1, x1}));
    return s.run(call(clip + ".lineTo", {x0, x1})).run(call(clip + ".endFill"));
}

// A blue square "c" from 20 to 60 made first, then a red square drawn into
// the root from 0 to 40.
Script childOverRoot() {
    Script first;
    first.run(call("createEmptyMovieClip", {"c", 1}));
    square(first, "c", 20, 60, 0x0000FF);
    return square(first, "this", 0, 40, 0xFF0000);
}

// Frame 1 runs childOverRoot, frame 2 `second` and stops.
Movie rootUnderChild(const Script& second) {
    return twoFrames(childOverRoot(), second);
}

TEST(RootLook, DrawingLiesUnderTheRootsObjects) {
    Script second;
    second.trace(call("_root.hitTest", {10, 10, true}))
        .trace(call("_root.hitTest", {80, 80, true}));
    second.trace(ref("_root._width"));
    second.run(call("_root.clear"));
    square(second, "_root", 70, 90, 0x00FF00);
    Played p = play(rootUnderChild(second), 0);
    expectPixels(*p.player,
                 {{10, 10, 0xFF0000}, {30, 30, 0x0000FF}, {50, 50, 0x0000FF}, {80, 80, 0xFFFFFF}});
    // Drawn again over the frame kept from before.
    p.player->nextFrame(true);
    EXPECT_EQ(p.trace, (Lines{"true", "false", "60"}));
    expectPixels(*p.player,
                 {{10, 10, 0xFFFFFF}, {30, 30, 0x0000FF}, {80, 80, 0x00FF00}, {65, 65, 0xFFFFFF}});
}

TEST(RootLook, ScrollRectAndBackgroundActOnTheRoot) {
    Script second;
    second.set("_root.scrollRect", make("flash.geom.Rectangle", {10, 10, 50, 50}));
    second.set("_root.opaqueBackground", 0x00FF00);
    second.trace(call("_root.hitTest", {30, 30, true}))
        .trace(call("_root.hitTest", {55, 55, true}));
    second.trace(ref("_root._width")).trace(ref("_root.scrollRect"));
    Played p = play(rootUnderChild(second), 0);
    p.player->nextFrame(true);
    EXPECT_EQ(p.trace, (Lines{"true", "false", "50", "(x=10, y=10, w=50, h=50)"}));
    // The frame's top left shows the root's (10, 10); the background fills
    // the frame where nothing is drawn, and nothing outside it.
    expectPixels(*p.player, {{5, 5, 0xFF0000},
                             {30, 30, 0x0000FF},
                             {5, 45, 0x00FF00},
                             {60, 60, 0xFFFFFF},
                             {5, 60, 0xFFFFFF}});
}

TEST(RootLook, FiltersAndBlendModesActOnTheWholeRoot) {
    // Red and blue change places, over the whole root; then "invert" turns
    // the white below what the root draws black, and leaves the rest.
    Script second;
    second.set(
        "_root.filters",
        array({make("flash.filters.ColorMatrixFilter",
                    {array({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0})})}));
    second.set("_root.cacheAsBitmap", true);
    second.trace(ref("_root.filters.length")).trace(ref("_root.cacheAsBitmap"));
    Script third;
    third.set("_root.filters", array({})).set("_root.blendMode", "invert");
    third.trace(ref("_root.blendMode"));
    Movie movie = small_movie(8);
    movie.add(doAction(childOverRoot())).showFrame();
    movie.add(doAction(second)).showFrame();
    movie.add(doAction(third.stop())).showFrame();
    Played p = play(movie, 0);
    p.player->nextFrame(true);
    expectPixels(*p.player, {{10, 10, 0x0000FF}, {50, 50, 0xFF0000}, {80, 80, 0xFFFFFF}});
    p.player->nextFrame(true);
    expectPixels(*p.player, {{10, 10, 0x000000}, {50, 50, 0x000000}, {80, 80, 0xFFFFFF}});
    EXPECT_EQ(p.trace, (Lines{"1", "true", "invert"}));
}

TEST(RootLook, DuplicateShowsTheDrawingUntilEitherDrawsMore) {
    Script first;
    first.run(call("createEmptyMovieClip", {"c", 1}));
    square(first, "c", 0, 20, 0xFF0000);
    first.set("c.scrollRect", make("flash.geom.Rectangle", {0, 0, 30, 30}));
    first.set("c.opaqueBackground", 0x00FF00);
    first.run(call("c.duplicateMovieClip", {"d", 2})).set("d._x", 50);
    first.trace(ref("d.scrollRect")).trace(ref("d.opaqueBackground"));
    square(first, "c", 0, 20, 0x0000FF);
    first.run(call("c.duplicateMovieClip", {"e", 3})).set("e._y", 50);
    first.run(call("e.clear"));
    first.stop();
    Movie movie = small_movie(8);
    movie.add(doAction(first)).showFrame();
    Played p = play(movie, 0);
    EXPECT_EQ(p.trace, (Lines{"(x=0, y=0, w=30, h=30)", "65280"}));
    expectPixels(*p.player, {{5, 5, 0x0000FF},
                             {55, 5, 0xFF0000},
                             {75, 25, 0x00FF00},
                             {85, 5, 0xFFFFFF},
                             {5, 55, 0x00FF00}});
}

}  // namespace
}  // namespace avm1::test
