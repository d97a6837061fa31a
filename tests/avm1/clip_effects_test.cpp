// Flash 8's effects set by script: the flash.filters classes (the
// reference's defaults, members in its order, clone), MovieClip.filters
// (read as copies, set to draw), blendMode by name or number and
// cacheAsBitmap. A filter a script sets draws as the same filter placed by
// PlaceObject3 does.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swf/filter.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "swfwriter/text.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// A 30 x 30 red square in a sprite, placed at (35, 35) as "s" by
// PlaceObject3 with `placed` filters and blend mode, then `s` runs.
Movie squareMovie(const std::vector<swfw::Filter>& placed, std::optional<uint8_t> blend,
                  const Script& s) {
    Movie movie = small_movie(8);
    movie.add(square(1, 0xFF0000, 30));
    Timeline sprite;
    sprite.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, sprite));
    Place p = place(2, 1, Matrix::translate(px(35), px(35)));
    p.name = "s";
    p.filters = placed;
    p.blendMode = blend;
    movie.add(placeObject3(p));
    movie.add(doAction(Script().raw(s).stop())).showFrame();
    return movie;
}

std::vector<uint8_t> frame(const Movie& movie) {
    Played p = play(movie, 0);
    std::vector<uint8_t> pixels(100 * 100 * 4);
    p.player->render({pixels.data(), 100, 100, 400}, swf::ScaleMode::ShowAll, swf::Quality::High);
    return pixels;
}

Lines traced(const Script& s) {
    return play(squareMovie({}, std::nullopt, s), 0).trace;
}

TEST(ClipEffects, FilterClassesTakeTheReferenceDefaultsAndClone) {
    Script s;
    const std::pair<const char*, std::vector<const char*>> checks[] = {
        {"DropShadowFilter",
         {"distance", "angle", "color", "alpha", "blurX", "strength", "quality", "hideObject"}},
        {"BlurFilter", {"blurX", "blurY", "quality"}},
        {"GlowFilter", {"color", "blurX", "strength", "inner"}},
        {"BevelFilter", {"highlightColor", "shadowColor", "type", "knockout"}},
        {"GradientGlowFilter", {"colors.length", "type", "distance"}},
        {"ConvolutionFilter", {"matrixX", "divisor", "preserveAlpha", "clamp", "alpha"}},
        {"ColorMatrixFilter", {"matrix.length", "matrix.0", "matrix.1", "matrix.18"}},
    };
    for (const auto& [cls, members] : checks) {
        s.set("f", make(std::string("flash.filters.") + cls));
        for (const char* m : members) s.trace(swfw::ref(std::string("f.") + m));
    }
    // Members in the reference's order; a clone is a copy of its own.
    s.set("b", make("flash.filters.BlurFilter", {2, 3, 2})).set("c", call("b.clone"));
    s.set("c.blurX", 9).trace(swfw::ref("b.blurX")).trace(swfw::ref("c.blurX"));
    s.trace(swfw::ref("c.blurY")).trace(swfw::ref("c.quality"));
    s.set("m", make("flash.filters.ColorMatrixFilter")).set("n", call("m.clone"));
    s.set("n.matrix.0", 5).trace(swfw::ref("m.matrix.0"));
    EXPECT_EQ(traced(s),
              (Lines{"4",     "45", "0",        "1", "4", "1",     "1",        "false", "4",
                     "4",     "1",  "16711680", "6", "2", "false", "16777215", "0",     "inner",
                     "false", "0",  "inner",    "4", "0", "1",     "true",     "true",  "0",
                     "20",    "1",  "0",        "1", "2", "9",     "3",        "2",     "1"}));
}

TEST(ClipEffects, FiltersAreReadAsCopiesAndSetAsAWhole) {
    Script s;
    s.trace(swfw::ref("s.filters.length"));
    s.set("s.filters",
          array({make("flash.filters.GlowFilter", {0x00FF00, 0.6, 8, 8, 2, 2, true}), "not one",
                 make("flash.filters.BevelFilter",
                      {5, 30, 0xFFFF00, 1, 0x0000FF, 1, 4, 4, 1, 1, "full"})}));
    s.set("f", swfw::ref("s.filters")).trace(swfw::ref("f.length"));
    for (const char* m : {"f.0.color", "f.0.alpha", "f.0.blurX", "f.0.quality", "f.0.inner",
                          "f.1.distance", "f.1.angle", "f.1.highlightColor", "f.1.type"})
        s.trace(swfw::ref(m));
    s.set("f.0.blurX", 1).trace(swfw::ref("s.filters.0.blurX"));
    s.set("s.filters", array({})).trace(swfw::ref("s.filters.length"));
    EXPECT_EQ(traced(s), (Lines{"0", "2", "65280", "0.6", "8", "2", "true", "5", "30", "16776960",
                                "full", "8", "0"}));
}

TEST(ClipEffects, BlendModeByNameOrNumberAndCaching) {
    Script s;
    s.trace(swfw::ref("s.blendMode")).trace(swfw::ref("s.cacheAsBitmap"));
    for (const Expr& mode :
         {Expr("multiply"), Expr(8), Expr("nonsense"), Expr(99), Expr(2.5), Expr("hardlight")})
        s.set("s.blendMode", mode).trace(swfw::ref("s.blendMode"));
    s.set("s.cacheAsBitmap", true).trace(swfw::ref("s.cacheAsBitmap"));
    EXPECT_EQ(traced(s), (Lines{"normal", "false", "multiply", "add", "add", "add", "add",
                                "hardlight", "true"}));
}

TEST(ClipEffects, ScriptFiltersDrawAsPlacedOnes) {
    ShadowParams wide;
    wide.blurX = wide.blurY = 6;
    wide.distance = 5;
    const struct {
        const char* name;
        swfw::Filter placed;
        Expr script;
    } cases[] = {
        {"drop shadow", DropShadowFilter{Rgba{0, 0, 255, 255}, wide},
         make("flash.filters.DropShadowFilter", {5, 45, 0x0000FF, 1, 6, 6})},
        {"blur", BlurFilter{5, 3, 2}, make("flash.filters.BlurFilter", {5, 3, 2})},
        {"glow", GlowFilter{}, make("flash.filters.GlowFilter")},
        {"bevel", BevelFilter{}, make("flash.filters.BevelFilter")},
        {"colour matrix",
         ColorMatrixFilter{{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
         make("flash.filters.ColorMatrixFilter",
              {array({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> placed = frame(squareMovie({c.placed}, std::nullopt, {}));
        const std::vector<uint8_t> plain = frame(squareMovie({}, std::nullopt, {}));
        Script s;
        s.set("s.filters", array({c.script}));
        EXPECT_NE(placed, plain);
        EXPECT_EQ(frame(squareMovie({}, std::nullopt, s)), placed);
    }
    // A blend mode too: the square inverts the white under it.
    Script s;
    s.set("s.blendMode", "invert");
    EXPECT_EQ(frame(squareMovie({}, std::nullopt, s)),
              frame(squareMovie({}, uint8_t(swf::BlendMode::Invert), {})));
    EXPECT_NE(frame(squareMovie({}, std::nullopt, s)), frame(squareMovie({}, std::nullopt, {})));
}

// A button "b" showing a 20 x 20 red square at (10, 10) and a bordered
// field "t" at (50, 50), placed by PlaceObject3 with `placed` filters and
// blend mode each, then `s` runs.
Movie buttonAndField(const std::vector<swfw::Filter>& placed, std::optional<uint8_t> blend,
                     const Script& s) {
    Movie movie = small_movie(8);
    movie.add(square(1, 0xFF0000, 20));
    DefineButton2 b;
    b.id = 2;
    b.records = {{.up = true, .over = true, .down = true, .hitTest = true, .characterId = 1}};
    movie.add(defineButton2(b));
    DefineEditText field;
    field.id = 3;
    field.bounds = Rect{0, px(30), 0, px(20)};
    field.border = true;
    movie.add(defineEditText(field));
    const struct {
        uint16_t id;
        const char* name;
        int at;
    } objects[] = {{2, "b", 10}, {3, "t", 50}};
    for (const auto& o : objects) {
        Place p = place(o.id, o.id, Matrix::translate(px(o.at), px(o.at)));
        p.name = o.name;
        p.filters = placed;
        p.blendMode = blend;
        movie.add(placeObject3(p));
    }
    movie.add(doAction(Script().raw(s).stop())).showFrame();
    return movie;
}

// Buttons and text fields take filters, a blend mode and bitmap caching
// from scripts as clips do, and draw them as placed ones.
TEST(ClipEffects, ButtonsAndFieldsTakeThemToo) {
    Script s;
    for (const char* o : {"b", "t"}) {
        const std::string name = o;
        s.set(name + ".filters", array({make("flash.filters.GlowFilter", {0x00FF00})}));
        s.set(name + ".blendMode", "invert").set(name + ".cacheAsBitmap", true);
        s.trace(swfw::ref(name + ".filters.length")).trace(swfw::ref(name + ".filters.0.color"));
        s.trace(swfw::ref(name + ".blendMode")).trace(swfw::ref(name + ".cacheAsBitmap"));
    }
    Played p = play(buttonAndField({}, std::nullopt, s), 0);
    EXPECT_EQ(p.trace, (Lines{"1", "65280", "invert", "true", "1", "65280", "invert", "true"}));
    Script glow;
    glow.set("b.filters", array({make("flash.filters.GlowFilter", {0x00FF00})}));
    glow.set("t.filters", ref("b.filters")).set("t.blendMode", "invert");
    glow.set("b.blendMode", "invert");
    const std::vector<uint8_t> placed = frame(
        buttonAndField({GlowFilter{Rgba{0, 255, 0, 255}}}, uint8_t(swf::BlendMode::Invert), {}));
    EXPECT_NE(placed, frame(buttonAndField({}, std::nullopt, {})));
    EXPECT_EQ(frame(buttonAndField({}, std::nullopt, glow)), placed);
}

}  // namespace
}  // namespace avm1::test
