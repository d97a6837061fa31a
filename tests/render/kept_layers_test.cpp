// Layers kept from frame to frame under scripts: whatever a script changes
// in what a filtered sprite shows must make its kept layer drawn again, so
// each frame gives the pixels of drawing it from nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame_checks.h"
#include "script_cases.h"
#include "swfwriter/display.h"
#include "swfwriter/filters.h"
#include "swfwriter/movie.h"
#include "swfwriter/script.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;
using render::test::expectChangesGiveTheWholeFrames;
using render::test::FrameScript;
using render::test::ScriptCase;
using render::test::scriptCaseName;

constexpr int kFrames = 6;
constexpr uint32_t kColours[kFrames] = {0x20A040, 0xC03020, 0x2040C0, 0xE0C020, 0x8020A0, 0x20C0C0};

// Sprite `id` of one square of `side` pixels in `rgb` (shape id + 100).
void addSquareClip(Movie& movie, uint16_t id, uint32_t rgb, int side) {
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(swfw::rgb(rgb)))).rect(0, 0, px(side), px(side));
    DefineShape d;
    d.id = uint16_t(id + 100);
    d.shape = b.build();
    Timeline t;
    t.add(placeObject2(place(d.id, 1))).showFrame();
    movie.add(defineShape(d)).add(defineSprite(id, t));
}

Place named(uint16_t id, uint16_t depth, const std::string& name, int x, int y) {
    Place p = place(id, depth, Matrix::translate(px(x), px(y)));
    p.name = name;
    return p;
}

// A blurred sprite "holder" (its layer kept between frames) holding squares
// "a" and "b" and an empty clip "e", over a grey stage, with a square "m"
// outside it; each frame runs what script(frame) says.
std::vector<uint8_t> scriptedHolder(const FrameScript& script) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(setBackgroundColor(rgb(0xC8C8C8)));
    addSquareClip(movie, 1, 0xD02020, 10);
    addSquareClip(movie, 2, 0x202020, 12);
    Timeline empty;
    empty.showFrame();
    movie.add(defineSprite(3, empty));
    Timeline holder;
    holder.add(placeObject2(named(1, 1, "a", 2, 2)))
        .add(placeObject2(named(1, 2, "b", 14, 2)))
        .add(placeObject2(named(3, 3, "e", 0, 0)))
        .showFrame();
    movie.add(defineSprite(4, holder));
    Place blurred = named(4, 1, "holder", 4, 4);
    blurred.filters = {BlurFilter{2, 2, 1}};
    movie.add(placeObject3(blurred)).add(placeObject2(named(2, 2, "m", 26, 2)));
    for (int frame = 0; frame < kFrames; ++frame) {
        Script s;
        script(s, frame);
        movie.add(doAction(s)).showFrame();
    }
    return movie.bytes();
}

const ScriptCase kCases[] = {
    {"TextFieldFormatChanged",
     [](Script& s, int frame) {
         if (frame == 0) {
             s.run(call("holder.createTextField", {"t", 10, 2, 16, 24, 8}));
             s.set("holder.t.background", true);
         }
         s.set("holder.t.backgroundColor", int(kColours[frame]));
     }},
    {"Drawing",
     [](Script& s, int frame) {
         s.run(call("holder.e.clear"));
         s.run(call("holder.e.beginFill", {int(kColours[frame])}));
         s.run(call("holder.e.moveTo", {2 + frame, 16}));
         s.run(call("holder.e.lineTo", {14 + frame, 16}));
         s.run(call("holder.e.lineTo", {14 + frame, 24}));
         s.run(call("holder.e.lineTo", {2 + frame, 24}));
         s.run(call("holder.e.endFill"));
     }},
    {"ColourTransform",
     [](Script& s, int frame) {
         s.set("holder.a._alpha", 100 - 15 * frame);
         s.set("c", make("Color", {ref("holder.b")}));
         s.run(call("c.setRGB", {int(kColours[frame])}));
     }},
    // The mask lies outside the layer and moves on its own.
    {"MaskedByScript",
     [](Script& s, int frame) {
         if (frame == 0) s.run(call("holder.a.setMask", {ref("m")}));
         s.set("m._x", 2 + 3 * frame);
     }},
    // A clip in the layer made another's mask shows only as that mask.
    {"MadeAMaskByScript",
     [](Script& s, int frame) {
         if (frame == 2) s.run(call("m.setMask", {ref("holder.b")}));
         if (frame == 4) s.run(call("m.setMask", {Null{}}));
     }},
};

class KeptLayerUnderScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(KeptLayerUnderScripts, IsDrawnAgainWhenWhatItShowsChanges) {
    std::vector<std::vector<uint8_t>> shown;
    expectChangesGiveTheWholeFrames(scriptedHolder(GetParam().script), kFrames, &shown);
    ASSERT_EQ(shown.size(), size_t(kFrames));
    // Each case changes the picture: a layer left out would pass unseen.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const auto& frame) { return frame != shown.front(); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptLayerUnderScripts, testing::ValuesIn(kCases), scriptCaseName);

}  // namespace
