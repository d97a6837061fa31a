// setMask: a clip masking another by script, where the mask lies on the
// stage (nested and moved clips included), named by its target path, taken
// off again, a text field as the mask, and a timeline mask layer that is
// given a mask of its own.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/font.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;

constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000FF, kGreen = 0x00FF00, kRed = 0xFF0000;

// Sprite `id` showing a square of `side` pixels in `rgb` (shape id + 100).
void addSquareClip(Movie& movie, uint16_t id, uint32_t rgb, int side) {
    movie.add(square(uint16_t(id + 100), rgb, side));
    Timeline t;
    t.add(placeObject2(place(uint16_t(id + 100), 1))).showFrame();
    movie.add(defineSprite(id, t));
}

void placeNamed(Movie& movie, uint16_t id, uint16_t depth, const std::string& name, int x = 0,
                int y = 0, std::optional<uint16_t> clipDepth = std::nullopt) {
    Place p = place(id, depth, Matrix::translate(px(x), px(y)));
    p.name = name;
    p.clipDepth = clipDepth;
    movie.add(placeObject2(p));
}

// A blue clip "content" over the whole stage; a green 20-pixel square "m"
// inside "holder" moved to (30, 30), itself at (10, 10) in it: the mask
// covers 40..60 on the stage.
Movie contentAndHeldMask() {
    Movie movie = small_movie(8);
    addSquareClip(movie, 2, kBlue, 100);
    addSquareClip(movie, 3, kGreen, 20);
    Timeline holder;
    Place inner = place(3, 1, Matrix::translate(px(10), px(10)));
    inner.name = "m";
    holder.add(placeObject2(inner)).showFrame();
    movie.add(defineSprite(4, holder));
    placeNamed(movie, 2, 1, "content");
    placeNamed(movie, 4, 2, "holder", 30, 30);
    return movie;
}

TEST(ScriptMask, RevealsTheClipWhereTheMaskIsAndComesOff) {
    // A blue clip over the whole stage; a green 20-pixel square inside a
    // holder moved to (30, 30), itself at (10, 10) in it: the mask covers
    // 40..60 on the stage.
    Movie movie = contentAndHeldMask();
    Script first;
    first.trace(call("content.setMask", {ref("holder.m")}));
    first.trace(call("content.setMask", {"no such clip"}));
    movie.add(doAction(first)).showFrame();
    // Frame 2 moves the holder, so the mask moves with it.
    movie.add(doAction(Script().set("holder._x", 0))).showFrame();
    movie.add(doAction(Script().trace(call("content.setMask", {Null{}})).stop())).showFrame();

    Played p = play(movie, 0);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"true", "false"}));
    // Inside the mask the clip shows (and the mask itself does not draw).
    EXPECT_EQ(pixel(*p.player, 41, 41), kBlue);
    EXPECT_EQ(pixel(*p.player, 58, 58), kBlue);
    EXPECT_EQ(pixel(*p.player, 38, 50), kWhite);
    EXPECT_EQ(pixel(*p.player, 50, 62), kWhite);
    EXPECT_EQ(pixel(*p.player, 5, 5), kWhite);

    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 15, 50), kBlue);
    EXPECT_EQ(pixel(*p.player, 50, 50), kWhite);

    p.player->nextFrame(true);
    EXPECT_EQ(p.trace.back(), "true");
    // Unmasked, the clip shows everywhere and the former mask draws again.
    EXPECT_EQ(pixel(*p.player, 5, 5), kBlue);
    EXPECT_EQ(pixel(*p.player, 90, 90), kBlue);
    EXPECT_EQ(pixel(*p.player, 15, 50), kGreen);
}

TEST(ScriptMask, AMaskNamedByItsTargetPath) {
    // As in the first case, the mask covers 40..60 on the stage; each path
    // form names it from the root timeline, where the code runs.
    for (const char* path :
         {"holder.m", "/holder/m", "_root.holder.m", "holder/m", "this.holder:m"}) {
        SCOPED_TRACE(path);
        Movie movie = contentAndHeldMask();
        movie.add(doAction(Script().trace(call("content.setMask", {path})).stop())).showFrame();
        Played p = play(movie, 0);
        EXPECT_EQ(p.trace, (std::vector<std::string>{"true"}));
        EXPECT_EQ(pixel(*p.player, 50, 50), kBlue);
        EXPECT_EQ(pixel(*p.player, 38, 50), kWhite);
    }
}

TEST(ScriptMask, ATextFieldMasksWithItsText) {
    // Font "Block": one glyph, X, a solid EM square on the baseline. A field
    // made at (30, 30) showing it 20 pixels high: with the 2-pixel gutter
    // the X covers 32..52 each way; the rest of the field's box is empty.
    Movie movie = small_movie(8);
    addSquareClip(movie, 2, kBlue, 100);
    Font block;
    block.name = "Block";
    block.ascent = 1024;
    Glyph x;
    x.code = U'X';
    x.advance = 1024;
    x.bounds = Rect{0, 1024, -1024, 0};
    x.outline = {StyleChange{.moveTo = Point{0, -1024}}, StraightEdge{1024, 0},
                 StraightEdge{0, 1024}, StraightEdge{-1024, 0}, StraightEdge{0, -1024}};
    block.glyphs = {x};
    movie.add(defineFont2(5, block));
    placeNamed(movie, 2, 1, "content");
    Script s;
    s.run(call("createTextField", {"t", 5, 30, 30, 60, 30}));
    s.set("t.embedFonts", true).set("t.text", "X");
    s.run(call("t.setTextFormat", {make("TextFormat", {"Block", 20})}));
    s.trace(call("content.setMask", {ref("t")}));
    movie.add(doAction(s)).showFrame();
    // Frame 2 removes the field: the clip shows whole again.
    movie.add(doAction(Script().run(call("t.removeTextField")).stop())).showFrame();

    Played p = play(movie, 0);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"true"}));
    EXPECT_EQ(pixel(*p.player, 34, 34), kBlue);  // inside the X, not the field's black
    EXPECT_EQ(pixel(*p.player, 50, 50), kBlue);
    EXPECT_EQ(pixel(*p.player, 70, 40), kWhite);  // in the field, past the X
    EXPECT_EQ(pixel(*p.player, 10, 10), kWhite);
    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 10, 10), kBlue);
    EXPECT_EQ(pixel(*p.player, 70, 40), kBlue);
}

TEST(ScriptMask, AMaskServesOneClipAndGoesWithItsClip) {
    // Two blue clips side by side; one green mask given to the first, then
    // to the second: the first shows whole again.
    Movie movie = small_movie(8);
    addSquareClip(movie, 2, kBlue, 50);
    addSquareClip(movie, 3, kGreen, 20);
    addSquareClip(movie, 4, kRed, 100);
    placeNamed(movie, 2, 1, "left", 0, 0);
    placeNamed(movie, 2, 2, "right", 50, 50);
    placeNamed(movie, 3, 3, "m", 40, 40);
    Script s;
    s.run(call("left.setMask", {ref("m")}));
    s.run(call("right.setMask", {ref("m")}));
    movie.add(doAction(s)).showFrame();
    // Frame 2: the mask is removed from the stage: right shows whole.
    Script gone;
    gone.run(call("m.removeMovieClip"));
    gone.run(call("m.swapDepths", {10}));
    gone.run(call("m.removeMovieClip"));
    gone.stop();
    movie.add(doAction(gone)).showFrame();

    Played p = play(movie, 0);
    EXPECT_EQ(pixel(*p.player, 10, 10), kBlue);   // left, unmasked
    EXPECT_EQ(pixel(*p.player, 55, 55), kBlue);   // right, inside the mask
    EXPECT_EQ(pixel(*p.player, 80, 80), kWhite);  // right, outside it
    p.player->nextFrame(true);
    EXPECT_EQ(pixel(*p.player, 80, 80), kBlue);
    EXPECT_EQ(pixel(*p.player, 55, 55), kBlue);
}

TEST(ScriptMask, AMaskLayerGivenAMaskStopsMaskingForGood) {
    // A timeline mask layer (green, 0..20) over a red clip at x 50..100; the
    // layer is then masked by a blue square at 10..30 by script: the red
    // clip shows, the layer's green only inside its mask, and going back to
    // the frame that placed the layer does not make it a mask again.
    Movie movie = small_movie(8);
    addSquareClip(movie, 2, kGreen, 20);
    addSquareClip(movie, 3, kRed, 100);
    addSquareClip(movie, 4, kBlue, 20);
    placeNamed(movie, 2, 1, "layer", 0, 0, uint16_t(2));
    placeNamed(movie, 3, 2, "under", 50, 0);
    placeNamed(movie, 4, 3, "m", 10, 10);
    movie.add(doAction(Script())).showFrame();
    movie.add(doAction(Script().run(call("layer.setMask", {ref("m")})))).showFrame();
    movie.add(doAction(Script().raw(Actions().gotoFrame(0)).stop())).showFrame();

    Played p = play(movie, 0);
    EXPECT_EQ(pixel(*p.player, 60, 50), kWhite);
    EXPECT_EQ(pixel(*p.player, 5, 5), kWhite);
    EXPECT_EQ(pixel(*p.player, 15, 15), kBlue);
    for (int frame : {1, 0}) {
        p.player->nextFrame(true);
        SCOPED_TRACE(frame);
        EXPECT_EQ(p.player->currentFrame(), uint32_t(frame));
        EXPECT_EQ(pixel(*p.player, 60, 50), kRed);
        EXPECT_EQ(pixel(*p.player, 5, 5), kWhite);
        EXPECT_EQ(pixel(*p.player, 15, 15), kGreen);
        EXPECT_EQ(pixel(*p.player, 25, 25), kWhite);
    }
}

}  // namespace
}  // namespace avm1::test
