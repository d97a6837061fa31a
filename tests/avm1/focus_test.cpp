// Keyboard focus on the stage: Tab and Shift+Tab through buttons in the
// order the Flash Player gives them (by position, or by tabIndex), what
// tabEnabled leaves out, onSetFocus and onKillFocus, Selection's focus and
// listeners, Enter pressing the focused button, and the yellow focus
// rectangle drawn around it.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF, kYellow = 0xFFFF00;
constexpr uint32_t kTab = 9, kEnter = 13, kShift = 16;

// DefineButton2's press and release conditions.
constexpr uint16_t kPress = 0x0400, kRelease = 0x0800;

// Three buttons, 20 pixel red squares, placed so that their depths do not
// follow where they are: "c" at (60, 10), "a" at (10, 10), "b" at (10, 60).
// Each says when it is pressed and released. Selection's listener traces
// the name of what takes the focus. Then `script` runs, and the movie stops.
Movie buttons(const Script& script) {
    Movie movie = small_movie(6);
    movie.add(square(1, kRed, 20));
    DefineButton2 b;
    b.id = 10;
    b.records = {{.up = true, .over = true, .down = true, .hitTest = true, .characterId = 1}};
    b.actions = {{kPress, trace("press").body()}, {kRelease, trace("release").body()}};
    movie.add(defineButton2(b));
    const struct {
        const char* name;
        int x, y;
    } placed[] = {{"c", 60, 10}, {"a", 10, 10}, {"b", 10, 60}};
    uint16_t depth = 1;
    for (const auto& p : placed) {
        Place place = swfw::place(10, depth++, Matrix::translate(px(p.x), px(p.y)));
        place.name = p.name;
        movie.add(placeObject2(place));
    }
    Script s;
    s.set("l", make("Object"));
    s.set("l.onSetFocus", function(Script().trace(ref("n._name")), {"o", "n"}));
    s.run(call("Selection.addListener", {ref("l")}));
    movie.add(doAction(Script().raw(s).raw(script).stop())).showFrame();
    return movie;
}

void tab(swf::MoviePlayer& player, bool shift = false) {
    if (shift) player.keyDown(kShift, 0);
    player.keyDown(kTab, kTab);
    player.keyUp(kTab, kTab);
    if (shift) player.keyUp(kShift, 0);
}

TEST(Focus, TabOrder) {
    struct Case {
        const char* what;
        Script script;
        int tabs;
        Lines focused;
    };
    const Case cases[] = {
        {"by position: top to bottom, then left to right", Script(), 4, {"a", "c", "b", "a"}},
        {"by tabIndex, only those that have one",
         Script().set("c.tabIndex", 2).set("b.tabIndex", 1),
         3,
         {"b", "c", "b"}},
        {"tabEnabled false left out", Script().set("c.tabEnabled", false), 3, {"a", "b", "a"}},
        {"a disabled button left out", Script().set("a.enabled", false), 2, {"c", "b"}},
        {"an invisible one too", Script().set("b._visible", false), 2, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played p = play(buttons(c.script), 0);
        for (int i = 0; i < c.tabs; ++i) tab(*p.player);
        EXPECT_EQ(p.trace, c.focused);
    }
}

TEST(Focus, ShiftTabGoesBackAndKeysStayRight) {
    Script s;
    s.set("k", make("Object"));
    s.set(
        "k.onKeyUp",
        function(Script()
                     .trace(plus(plus(call("Key.getCode"), " "), call("Key.isDown", {int(kShift)})))
                     .actions()));
    s.run(call("Key.addListener", {ref("k")}));
    Played p = play(buttons(s), 0);
    tab(*p.player, /*shift=*/true);
    tab(*p.player, /*shift=*/true);
    tab(*p.player);
    // Each Tab goes up with Shift held, then Shift goes up.
    EXPECT_EQ(p.trace,
              (Lines{"b", "9 true", "16 false", "c", "9 true", "16 false", "b", "9 false"}));
}

TEST(Focus, HandlersAndSelectionSeeTheFocus) {
    Script s;
    s.set("a.onSetFocus",
          function(Script().trace(plus("a gets it from ", ref("old._name"))).actions(), {"old"}));
    s.set("a.onKillFocus",
          function(Script().trace(plus("a gives it to ", ref("next._name"))).actions(), {"next"}));
    s.set("k", make("Object"));
    s.set("k.onKeyUp", function(Script().trace(call("Selection.getFocus")).actions()));
    s.run(call("Key.addListener", {ref("k")}));
    s.trace(call("Selection.getFocus"));
    s.trace(call("Selection.setFocus", {"b"}));
    s.trace(call("Selection.getFocus"));
    Played p = play(buttons(s), 0);
    tab(*p.player);
    EXPECT_EQ(p.trace,
              (Lines{"null", "b", "true", "_level0.b", "a gets it from b", "a", "_level0.a"}));
    p.trace.clear();
    tab(*p.player);
    EXPECT_EQ(p.trace, (Lines{"a gives it to c", "c", "_level0.c"}));
}

TEST(Focus, EnterAndSpacePressTheFocusedButton) {
    Played p = play(buttons(Script()), 0);
    p.player->keyDown(kEnter, '\r');
    p.player->keyUp(kEnter, '\r');
    EXPECT_EQ(p.trace, Lines{}) << "nothing has the focus";
    tab(*p.player);
    p.player->keyDown(kEnter, '\r');
    p.player->keyDown(kEnter, '\r');  // held: the key repeats
    p.player->keyUp(kEnter, '\r');
    p.player->keyDown(' ', ' ');
    p.player->keyUp(' ', ' ');
    EXPECT_EQ(p.trace, (Lines{"a", "press", "release", "press", "release"}));
}

TEST(Focus, TheYellowRectangleAroundTheFocusedButton) {
    // Button "a" covers (10..30, 10..30): the frame lies on its edge, a
    // pixel either side.
    struct Case {
        const char* what;
        Script script;
        bool tabbed;
        uint32_t edge, outside, inside;
    };
    const Case cases[] = {
        {"no focus", Script(), false, kRed, kWhite, kRed},
        {"tabbed to", Script(), true, kYellow, kYellow, kRed},
        {"_focusrect off for all", Script().set("_focusrect", false), true, kRed, kWhite, kRed},
        {"off for all, on for the button",
         Script().set("_focusrect", false).set("a._focusrect", true), true, kYellow, kYellow, kRed},
        {"focused by script", Script().run(call("Selection.setFocus", {ref("a")})), false, kYellow,
         kYellow, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played p = play(buttons(c.script), 0);
        if (c.tabbed) tab(*p.player);
        EXPECT_EQ(pixel(*p.player, 10, 20), c.edge);
        EXPECT_EQ(pixel(*p.player, 9, 20), c.outside);
        EXPECT_EQ(pixel(*p.player, 11, 20), c.inside);
        EXPECT_EQ(pixel(*p.player, 60, 20), kRed) << "the other buttons have none";
    }
}

TEST(Focus, AClickTakesTheRectangleAway) {
    Played p = play(buttons(Script()), 0);
    tab(*p.player);
    EXPECT_EQ(pixel(*p.player, 9, 20), kYellow);
    p.player->mouseMove(px(90) * 1.0, px(90) * 1.0);
    p.player->mouseDown();
    p.player->mouseUp();
    EXPECT_EQ(pixel(*p.player, 9, 20), kWhite);
}

}  // namespace
}  // namespace avm1::test
