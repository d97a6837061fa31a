// The root clip's own look under scripts: its drawing, scroll rectangle
// and opaque background, its filters, blend mode and caching (and a clip's
// nine-slice grid) coming, changing and going must be drawn again over the
// frame kept from before, so each frame gives the pixels of drawing it from
// nothing.
#include <gtest/gtest.h>

#include "frame_checks.h"
#include "script_cases.h"
#include "swfwriter/display.h"
#include "swfwriter/movie.h"
#include "swfwriter/script.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;
using render::test::expectChangesGiveTheWholeFrames;
using render::test::FrameScript;
using render::test::ScriptCase;
using render::test::scriptCaseName;

constexpr int kFrames = 6;

// A grey stage with a still square "m" and a square "a" moving a little
// each frame; each frame runs what script(frame) says.
std::vector<uint8_t> scriptedRoot(const FrameScript& script) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(setBackgroundColor(rgb(0xC8C8C8)));
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(rgb(0x2040C0)))).rect(0, 0, px(8), px(8));
    movie.add(defineShape3(1, b));
    Place m = place(1, 1, Matrix::translate(px(28), px(2)));
    m.name = "m";
    movie.add(placeObject2(m));
    for (int frame = 0; frame < kFrames; ++frame) {
        Script s;
        if (frame == 0) s.run(call("createEmptyMovieClip", {"a", 2}));
        s.run(call("a.clear")).run(call("a.beginFill", {0xD02020}));
        s.run(call("a.moveTo", {2 + frame, 20})).run(call("a.lineTo", {8 + frame, 20}));
        s.run(call("a.lineTo", {8 + frame, 26})).run(call("a.endFill"));
        script(s, frame);
        movie.add(doAction(s)).showFrame();
    }
    return movie.bytes();
}

const ScriptCase kCases[] = {
    {"Drawing",
     [](Script& s, int frame) {
         if (frame == 4) return;  // a frame that leaves it be
         s.run(call("_root.clear"));
         if (frame == 5) return;
         s.run(call("_root.beginFill", {0x20A040 + frame * 0x100000}));
         s.run(call("_root.moveTo", {4 * frame, 2})).run(call("_root.lineTo", {4 * frame + 12, 2}));
         s.run(call("_root.lineTo", {4 * frame, 16})).run(call("_root.endFill"));
     }},
    {"ScrollRect",
     [](Script& s, int frame) {
         if (frame == 1) s.set("_root.scrollRect", make("flash.geom.Rectangle", {2, 2, 30, 24}));
         if (frame == 3) s.set("_root.scrollRect.x", 4);  // a copy: nothing changes
         if (frame == 4) s.set("_root.scrollRect", make("flash.geom.Rectangle", {6, 0, 30, 24}));
         if (frame == 5) s.set("_root.scrollRect", Null{});
     }},
    // A clip's nine-slice grid coming, changing and going.
    {"Scale9Grid",
     [](Script& s, int frame) {
         if (frame == 0) {
             s.run(call("createEmptyMovieClip", {"g", 3})).set("g._x", 4).set("g._y", 4);
             s.set("g._xscale", 250).run(call("g.beginFill", {0x208020}));
             for (auto [x0, x1] : {std::pair{0, 10}, {3, 7}}) {
                 s.run(call("g.moveTo", {x0, x0})).run(call("g.lineTo", {x1, x0}));
                 s.run(call("g.lineTo", {x1, x1})).run(call("g.lineTo", {x0, x1}));
             }
             s.run(call("g.endFill"));
         }
         if (frame == 1) s.set("g.scale9Grid", make("flash.geom.Rectangle", {3, 3, 4, 4}));
         if (frame == 3) s.set("g.scale9Grid", make("flash.geom.Rectangle", {2, 2, 6, 6}));
         if (frame == 5) s.set("g.scale9Grid", Null{});
     }},
    // Filters, blend modes and caching on the root act on the whole frame.
    {"Effects",
     [](Script& s, int frame) {
         if (frame == 1)
             s.set("_root.filters", array({make("flash.filters.BlurFilter", {4, 4, 1})}));
         if (frame == 2) s.set("_root.cacheAsBitmap", true);
         if (frame == 3) s.set("_root.filters", array({})).set("_root.blendMode", "multiply");
         if (frame == 5) s.set("_root.blendMode", "normal").set("_root.cacheAsBitmap", false);
     }},
    // The background follows the bounds of what the root shows.
    {"OpaqueBackground",
     [](Script& s, int frame) {
         if (frame == 1) s.set("_root.opaqueBackground", 0xE0C020);
         if (frame == 3) s.set("m._y", 12);
         if (frame == 5) s.set("_root.opaqueBackground", Null{});
     }},
};

class RootLookUnderScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(RootLookUnderScripts, IsDrawnAgainWhereItChanges) {
    expectChangesGiveTheWholeFrames(scriptedRoot(GetParam().script), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootLookUnderScripts, testing::ValuesIn(kCases), scriptCaseName);

}  // namespace
