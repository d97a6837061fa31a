// Movies built with our writer, played by MoviePlayer with their scripts:
// what they trace (as the Flash Player would print it, reasoned from the
// documented order of frames, events and scripts) and where scripted clips
// end up on screen.
#include <gtest/gtest.h>

#include "avm1/action_code.h"
#include "render/movie_player.h"
#include "stage_test_util.h"
#include "swf/control_tags.h"
#include "swfwriter/actions.h"
#include "swfwriter/display.h"
#include "swfwriter/movie.h"
#include "swfwriter/script.h"
#include "swfwriter/shape_builder.h"

namespace avm1::test {
namespace {

using namespace swfw;
using S = std::string;
namespace ce = swf::clip_event;

TEST(Stage, StopOnTheLastFrameStopsTheLoop) {
    Movie movie = small_movie();
    movie.add(doAction(trace("one"))).showFrame();
    movie.add(doAction(trace("two"))).showFrame();
    movie.add(doAction(then(trace("three"), Actions().op(Op::Stop)))).showFrame();
    Played p = play(movie, 5);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(p.player->currentFrame(), 2u);
    EXPECT_FALSE(p.player->rootPlaying());
}

TEST(Stage, GotoJumpsAndRunsTheTargetFramesScripts) {
    // Frame 1 counts passes; frame 3 jumps back to the label "again" on
    // frame 2 twice, then stops.
    Movie movie = small_movie();
    Actions count;
    count.push({S("n"), 1}).op(Op::SetVariable);
    movie.add(doAction(then(trace("start"), count))).showFrame();
    movie.timeline().label("again");
    movie.add(doAction(trace("again"))).showFrame();
    Actions jump;
    jump.push({S("n")})
        .op(Op::GetVariable)
        .push({3})
        .op(Op::Less2)
        .op(Op::Not)
        .branchIfTrue("stop");
    jump.push({S("n"), S("n")}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    jump.gotoLabel("again").op(Op::Play).jump("end");
    jump.label("stop").op(Op::Stop).push({S("n")}).op(Op::GetVariable).op(Op::Trace);
    jump.label("end");
    movie.add(doAction(jump)).showFrame();
    Played p = play(movie, 8);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"start", "again", "again", "again", "3"}));
    EXPECT_EQ(p.player->currentFrame(), 2u);
}

TEST(Stage, InitActionsThenParentThenChildThenLoad) {
    // Sprite 2 traces on its first frame; the root's first frame has the
    // sprite's init action, places it with a load handler and traces.
    Movie movie = small_movie();
    movie.add(red_square());
    Timeline child;
    child.add(doAction(trace("child frame 1"))).showFrame();
    child.add(doAction(trace("child frame 2"))).showFrame();
    movie.add(defineSprite(2, child));
    movie.add(doInitAction(2, trace("init")));
    Place placed = place(2, 1);
    placed.name = "kid";
    placed.clipActions =
        clipActions(8, {{ce::kLoad, 0, trace("load")}, {ce::kEnterFrame, 0, trace("enterFrame")}});
    movie.add(placeObject2(placed));
    movie.add(doAction(trace("root frame 1"))).showFrame();
    movie.add(doAction(then(trace("root frame 2"), Actions().op(Op::Stop)))).showFrame();
    Played p = play(movie, 2);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"init", "root frame 1", "child frame 1", "load",
                                                 "enterFrame", "child frame 2", "root frame 2",
                                                 "enterFrame", "child frame 1"}));
}

TEST(Stage, ScriptedMotionShowsOnScreen) {
    // A square clip that onEnterFrame moves 10 pixels right a frame.
    Movie movie = small_movie(6);
    movie.add(red_square());
    Timeline holder;
    holder.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, holder));
    Place placed = place(2, 1, Matrix::translate(px(5), px(40)));
    placed.name = "box";
    movie.add(placeObject2(placed));
    Actions step;
    step.push({S("this")}).op(Op::GetVariable).push({S("_x"), S("this")}).op(Op::GetVariable);
    step.push({S("_x")}).op(Op::GetMember).push({10}).op(Op::Add2).op(Op::SetMember);
    Actions setup;
    setup.push({S("box")}).op(Op::GetVariable).push({S("onEnterFrame")});
    setup.defineFunction("", {}, step).op(Op::SetMember).op(Op::Stop);
    movie.add(doAction(setup)).showFrame();
    Played p = play(movie, 3);
    // 5 + 3 * 10 = 35: the square covers x 35..45 at y 40..50.
    EXPECT_EQ(pixel(*p.player, 40, 45), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 10, 45), 0xFFFFFFu);
}

TEST(Stage, ClipsMadeByScriptAndTheDrawingApi) {
    // attachMovie of an exported square and a drawn blue square in a new clip;
    // then the attached one is removed and traces its unload.
    Movie movie = small_movie(7);
    movie.add(red_square());
    Timeline holder;
    holder.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, holder));
    movie.add(exportAssets({{2, "Square"}}));
    // a = this.attachMovie("Square", "a", 5); a._x = 60; a.onUnload = ...
    Actions code;
    code.push({5, S("a"), S("Square"), 3, S("this")}).op(Op::GetVariable);
    code.push({S("attachMovie")}).op(Op::CallMethod).storeRegister(1).op(Op::Pop);
    code.push({Register{1}, S("_x"), 60}).op(Op::SetMember);
    code.push({Register{1}, S("_name")}).op(Op::GetMember).op(Op::Trace);
    code.push({0, Register{1}, S("getDepth")}).op(Op::CallMethod).op(Op::Trace);
    code.push({Register{1}, S("onUnload")})
        .defineFunction("", {}, trace("unload"))
        .op(Op::SetMember);
    // d = this.createEmptyMovieClip("d", 6), a blue square drawn in it.
    code.push({6, S("d"), 2, S("this")}).op(Op::GetVariable);
    code.push({S("createEmptyMovieClip")}).op(Op::CallMethod).storeRegister(2).op(Op::Pop);
    code.push({100, 0x0000FF, 2, Register{2}, S("beginFill")}).op(Op::CallMethod).op(Op::Pop);
    for (auto [x, y] : {std::pair{10, 10}, {30, 10}, {30, 30}, {10, 30}}) {
        code.push({y, x, 2, Register{2}, S(x == 10 && y == 10 ? "moveTo" : "lineTo")});
        code.op(Op::CallMethod).op(Op::Pop);
    }
    code.push({0, Register{2}, S("endFill")}).op(Op::CallMethod).op(Op::Pop);
    movie.add(doAction(code)).showFrame();
    Actions remove;
    remove.push({0, S("a")}).op(Op::GetVariable).push({S("removeMovieClip")}).op(Op::CallMethod);
    remove.op(Op::Pop).push({S("removed")}).op(Op::Trace).op(Op::Stop);
    movie.add(doAction(remove)).showFrame();

    Played p = play(movie, 0);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"a", "5"}));
    EXPECT_EQ(pixel(*p.player, 65, 5), 0xFF0000u);
    EXPECT_EQ(pixel(*p.player, 20, 20), 0x0000FFu);
    EXPECT_EQ(pixel(*p.player, 40, 40), 0xFFFFFFu);
    p.player->nextFrame(true);
    EXPECT_EQ(p.trace, (std::vector<std::string>{"a", "5", "removed", "unload"}));
    EXPECT_EQ(pixel(*p.player, 65, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(*p.player, 20, 20), 0x0000FFu);
}

TEST(Stage, IntervalsFollowTheFrameClock) {
    // setInterval(f, 250) at 10 frames a second: every 2.5 frames.
    Movie movie = small_movie();
    Actions code;
    code.push({250}).defineFunction("", {}, trace("tick")).push({2, S("setInterval")});
    code.op(Op::CallFunction).op(Op::Pop).op(Op::Stop);
    movie.add(doAction(code)).showFrame();
    Played p = play(movie, 10);
    EXPECT_EQ(p.trace, std::vector<std::string>(4, "tick"));
}

TEST(Stage, ScriptsThatFailStopAndTheMovieGoesOn) {
    Movie movie = small_movie();
    Actions forever;
    forever.label("top").jump("top");
    movie.add(doAction(forever)).showFrame();
    movie.add(doAction(trace("still playing"))).showFrame();
    std::vector<uint8_t> bytes = movie.bytes();
    std::vector<std::string> lines;
    auto player =
        swf::MoviePlayer::load(bytes, nullptr, nullptr,
                               {.traceOutput = [&](const std::string& l) { lines.push_back(l); },
                                .maxScriptSteps = 100000});
    player->nextFrame(true);
    EXPECT_EQ(lines, std::vector<std::string>{"still playing"});
    ASSERT_EQ(player->scriptMessages().size(), 1u);
    EXPECT_NE(player->scriptMessages()[0].find("more than 100000 actions"), std::string::npos);
}

// A clip's __resolve answers the script's own look-ups; the player's look-ups
// of event handlers (onEnterFrame each frame) do not ask it.
TEST(Stage, ResolveAnswersScriptsNotTheEventsLookUps) {
    Script first;
    first.run(call("createEmptyMovieClip", {"c", 1}));
    first.set("c.__resolve",
              function(Script().trace(plus("asked ", ref("name"))).actions(), {"name"}));
    first.set("c.there", ref("nothing"));
    first.trace(ref("c.zz")).trace(ref("c.there"));
    Movie movie = small_movie(8);
    movie.add(doAction(first)).showFrame().showFrame().showFrame();
    EXPECT_EQ(play(movie, 2).trace, (std::vector<S>{"asked zz", "undefined", "undefined"}));
}

}  // namespace
}  // namespace avm1::test
