// How scripts' bitmaps are sampled and placed: beginBitmapFill's and
// attachBitmap's smoothing, MovieClip.forceSmoothing (bitmaps inside the
// clip smoothed whatever their fill says), and attachBitmap's pixel
// snapping ("auto" snaps a bitmap drawn a pixel to a pixel, "always" any,
// "never" none).
#include <gtest/gtest.h>

#include "bitmap_data_scripts.h"

namespace avm1::test {
namespace {

using namespace swfw;

// Red or blue as they are: the bitmap's pixels not mixed.
bool pure(uint32_t rgb) {
    return rgb == 0xFF0000 || rgb == 0x0000FF;
}

// A 2 x 1 bitmap "b", red then blue.
Script redBlue() {
    Script s;
    s.set("b", make(kBitmapClass, {2, 1, false, color(0xFFFF0000)}));
    s.run(call("b.setPixel", {1, 0, 0x0000FF}));
    return s;
}

// A clip `name` at y filled with b twenty times its size, 40 x 20, with
// the fill's smoothing as given.
void filledClip(Script& s, const std::string& name, int depth, int y, bool smooth) {
    s.run(call("createEmptyMovieClip", {name, depth})).set(name + "._y", y);
    s.run(call(name + ".beginBitmapFill",
               {ref("b"), make("flash.geom.Matrix", {20, 0, 0, 20, 0, 0}), false, smooth}));
    s.run(call(name + ".moveTo", {0, 0})).run(call(name + ".lineTo", {40, 0}));
    s.run(call(name + ".lineTo", {40, 20})).run(call(name + ".lineTo", {0, 20}));
    s.run(call(name + ".endFill"));
}

TEST(BitmapSmoothing, FillsAttachedBitmapsAndForcedClips) {
    Script s = redBlue();
    filledClip(s, "hard", 1, 0, false);
    filledClip(s, "soft", 2, 25, true);
    filledClip(s, "forced", 3, 50, false);
    s.trace(ref("forced.forceSmoothing"));
    s.set("forced.forceSmoothing", 1).trace(ref("forced.forceSmoothing"));
    // Attached, scaled up the same.
    s.run(call("createEmptyMovieClip", {"a", 4})).set("a._y", 75);
    s.set("a._xscale", 2000).set("a._yscale", 2000);
    s.run(call("a.attachBitmap", {ref("b"), 1, "auto", true}));
    Played p = play(scriptMovie(s), 0);
    EXPECT_EQ(p.trace, (Lines{"false", "true"}));
    // Near the middle, where smoothing mixes the two pixels.
    const struct {
        const char* name;
        int y;
        bool smoothed;
    } cases[] = {
        {"hard", 10, false}, {"soft", 35, true}, {"forced", 60, true}, {"attached", 85, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(pure(pixel(*p.player, 18, c.y)), !c.smoothed) << c.name;
        EXPECT_EQ(pixel(*p.player, 2, c.y), 0xFF0000u) << c.name;
        EXPECT_EQ(pixel(*p.player, 37, c.y), 0x0000FFu) << c.name;
    }
}

TEST(BitmapSmoothing, AttachBitmapSnapsAsAsked) {
    // A red 2 x 2 bitmap attached to a clip at x = 10.5.
    const uint32_t white = 0xFFFFFF, red = 0xFF0000, part = 0;  // part: neither
    const struct {
        const char* name;
        Expr snapping;
        int xscale;
        std::vector<uint32_t> row;  // pixels 10 to 14
    } cases[] = {
        {"auto", "auto", 100, {white, red, red, white, white}},
        {"left out", Undefined{}, 100, {white, red, red, white, white}},
        {"unknown", "sometimes", 100, {white, red, red, white, white}},
        {"auto scaled", "auto", 150, {part, red, red, part, white}},
        {"never", "never", 100, {part, red, part, white, white}},
        {"always scaled", "always", 150, {white, red, red, red, white}},
    };
    for (const auto& c : cases) {
        Script s;
        s.set("b", make(kBitmapClass, {2, 2, false, color(0xFFFF0000)}));
        s.run(call("createEmptyMovieClip", {"c", 1}));
        s.set("c._x", 10.5).set("c._y", 10).set("c._xscale", c.xscale);
        s.run(call("c.attachBitmap", {ref("b"), 1, c.snapping}));
        Played p = play(scriptMovie(s), 0);
        for (int i = 0; i < 5; ++i) {
            const uint32_t got = pixel(*p.player, 10 + i, 11);
            if (c.row[i] == part)
                EXPECT_TRUE(got != white && got != red) << c.name << " " << 10 + i;
            else
                EXPECT_EQ(got, c.row[i]) << c.name << " " << 10 + i;
        }
    }
}

}  // namespace
}  // namespace avm1::test
