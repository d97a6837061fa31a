// The mouse and the keyboard on the stage: button states seen in the pixels
// drawn, the events of buttons and of clips acting as buttons, mouse and key
// events for every clip and for listeners, and the cursor to show. What is
// traced is what the Flash Player prints for the same input, reasoned from
// the documented button transitions and events.
#include <gtest/gtest.h>

#include "avm1/action_code.h"
#include "stage_test_util.h"
#include "swf/control_tags.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "swfwriter/shape_builder.h"
#include "swfwriter/sound.h"

namespace avm1::test {
namespace {

using namespace swfw;
using S = std::string;
using Lines = std::vector<std::string>;
namespace ce = swf::clip_event;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// DefineButton2's condition bits, as stored.
constexpr uint16_t kIdleToOverUp = 0x0100, kOverUpToIdle = 0x0200, kOverUpToOverDown = 0x0400,
                   kOverDownToOverUp = 0x0800, kOverDownToOutDown = 0x1000,
                   kOutDownToOverDown = 0x2000, kOutDownToIdle = 0x4000, kIdleToOverDown = 0x8000,
                   kOverDownToIdle = 0x0001;
constexpr uint16_t key_condition(uint8_t key) {
    return uint16_t(key << 1);
}

// Input in stage pixels.
enum class Do { Move, Down, Up, Leave };
struct Step {
    Do what;
    int x = 0, y = 0;
};
using Steps = std::vector<Step>;
void apply(swf::MoviePlayer& player, const Step& step) {
    switch (step.what) {
        case Do::Move:
            player.mouseMove(step.x * 20.0, step.y * 20.0);
            break;
        case Do::Down:
            player.mouseDown();
            break;
        case Do::Up:
            player.mouseUp();
            break;
        case Do::Leave:
            player.mouseLeave();
            break;
    }
}

// Button 10 at (40, 40), named "btn": up red, over green, down blue, each 20
// pixels square; its hit area is only the top left 10 x 10 pixels of that.
// Frame 1 runs script, then stops.
Movie button_movie(std::vector<ButtonCondAction> actions, const Actions& script = {}) {
    Movie movie = small_movie(6);
    movie.add(square(1, kRed, 20)).add(square(2, kGreen, 20)).add(square(3, kBlue, 20));
    movie.add(square(4, 0x808080, 10));
    DefineButton2 b;
    b.id = 10;
    const Matrix at = Matrix::translate(px(40), px(40));
    b.records = {{.up = true, .characterId = 1, .depth = 1, .matrix = at},
                 {.over = true, .characterId = 2, .depth = 1, .matrix = at},
                 {.down = true, .characterId = 3, .depth = 1, .matrix = at},
                 {.hitTest = true, .characterId = 4, .depth = 1, .matrix = at}};
    b.actions = std::move(actions);
    movie.add(defineButton2(b));
    Place placed = place(10, 1);
    placed.name = "btn";
    movie.add(placeObject2(placed));
    movie.add(doAction(then(script, Actions().op(Op::Stop)))).showFrame();
    return movie;
}

TEST(Input, PushButtonStatesEventsAndCursor) {
    std::vector<ButtonCondAction> actions;
    for (auto [condition, name] : {std::pair{kIdleToOverUp, "rollOver"},
                                   {kOverUpToIdle, "rollOut"},
                                   {kOverUpToOverDown, "press"},
                                   {kOverDownToOverUp, "release"},
                                   {kOverDownToOutDown, "dragOut"},
                                   {kOutDownToOverDown, "dragOver"},
                                   {kOutDownToIdle, "releaseOutside"}})
        actions.push_back({condition, trace(name).body()});
    Played p = play(button_movie(actions), 0);

    struct Case {
        Step step;
        uint32_t shown;  // at (45, 45), in the hit area
        const char* traced;
        swf::Cursor cursor;
    };
    const Case cases[] = {
        {{Do::Move, 30, 30}, kRed, nullptr, swf::Cursor::Arrow},
        // Drawn there, but outside the hit area.
        {{Do::Move, 55, 55}, kRed, nullptr, swf::Cursor::Arrow},
        {{Do::Move, 45, 45}, kGreen, "rollOver", swf::Cursor::Hand},
        {{Do::Move, 46, 45}, kGreen, nullptr, swf::Cursor::Hand},
        {{Do::Down}, kBlue, "press", swf::Cursor::Hand},
        // Dragged off while pressed: the over state, until it comes back.
        {{Do::Move, 80, 80}, kGreen, "dragOut", swf::Cursor::Arrow},
        {{Do::Move, 45, 45}, kBlue, "dragOver", swf::Cursor::Hand},
        {{Do::Up}, kGreen, "release", swf::Cursor::Hand},
        {{Do::Down}, kBlue, "press", swf::Cursor::Hand},
        {{Do::Move, 80, 80}, kGreen, "dragOut", swf::Cursor::Arrow},
        {{Do::Up}, kRed, "releaseOutside", swf::Cursor::Arrow},
        // Pressed elsewhere and moved over: no roll over until released.
        {{Do::Down}, kRed, nullptr, swf::Cursor::Arrow},
        {{Do::Move, 45, 45}, kRed, nullptr, swf::Cursor::Arrow},
        {{Do::Up}, kGreen, "rollOver", swf::Cursor::Hand},
        {{Do::Move, 80, 80}, kRed, "rollOut", swf::Cursor::Arrow},
        {{Do::Move, 45, 45}, kGreen, "rollOver", swf::Cursor::Hand},
        {{Do::Leave}, kRed, "rollOut", swf::Cursor::Arrow},
    };
    Lines expected;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(index++));
        apply(*p.player, c.step);
        if (c.traced) expected.push_back(c.traced);
        EXPECT_EQ(p.trace, expected);
        EXPECT_EQ(pixel(*p.player, 45, 45), c.shown);
        EXPECT_EQ(p.player->cursor(), c.cursor);
    }
}

TEST(Input, HostPixelsMapToTheStageAsTheFrameIsDrawn) {
    // The 100 x 100 pixel stage fitted into outputs of other shapes: each
    // device position here shows the stage point (45, 45) pixels.
    Played p = play(button_movie({}), 0);
    using enum swf::ScaleMode;
    const struct {
        swf::ScaleMode scale;
        const char* align;
        int width, height;
        double x, y;
    } cases[] = {
        {ShowAll, "", 300, 200, 50 + 90, 90},  // twice as large, centred across
        {NoBorder, "", 300, 200, 90 * 1.5, 45 * 3 - 50},
        {ExactFit, "", 300, 200, 135, 90},
        {NoScale, "", 300, 200, 100 + 45, 50 + 45},
        {ShowAll, "R", 300, 200, 100 + 90, 90},
        {NoBorder, "T", 300, 200, 90 * 1.5, 45 * 3},
        {ExactFit, "BR", 300, 200, 135, 90},
        {NoScale, "TL", 300, 200, 45, 45},
        {NoScale, "BR", 300, 200, 200 + 45, 100 + 45},
    };
    for (const auto& c : cases) {
        const swf::StageFit fit{c.scale, swf::parseStageAlign(c.align)};
        const swf::StagePoint at = p.player->stagePoint(c.x, c.y, c.width, c.height, fit);
        EXPECT_NEAR(at.x, 900, 1e-6) << int(c.scale) << " " << c.align;
        EXPECT_NEAR(at.y, 900, 1e-6) << int(c.scale) << " " << c.align;
    }
}

TEST(Input, MenuButtonsPassThePressAlong) {
    // Two menu buttons side by side, each 20 pixels square: "a" at (20, 40)
    // and "b" at (60, 40), up red, over green, down blue.
    Movie movie = small_movie(6);
    movie.add(square(1, kRed, 20)).add(square(2, kGreen, 20)).add(square(3, kBlue, 20));
    for (uint16_t id : {10, 11}) {
        const std::string name = id == 10 ? "a " : "b ";
        DefineButton2 b;
        b.id = id;
        b.trackAsMenu = true;
        b.records = {{.up = true, .hitTest = true, .characterId = 1},
                     {.over = true, .characterId = 2},
                     {.down = true, .characterId = 3}};
        for (auto [condition, event] : {std::pair{kOverUpToOverDown, "press"},
                                        {kOverDownToOverUp, "release"},
                                        {kOverDownToIdle, "dragOut"},
                                        {kIdleToOverDown, "dragOver"},
                                        {kOverDownToOutDown, "never dragOut"},
                                        {kOutDownToIdle, "never releaseOutside"}})
            b.actions.push_back({condition, trace(name + event).body()});
        movie.add(defineButton2(b));
        movie.add(
            placeObject2(place(id, id - 9, Matrix::translate(px(id == 10 ? 20 : 60), px(40)))));
    }
    movie.add(doAction(Actions().op(Op::Stop))).showFrame();
    Played p = play(movie, 0);
    struct Case {
        Step step;
        uint32_t a, b;  // what each shows
        Lines traced;   // in this step
    };
    const Case cases[] = {
        {{Do::Move, 25, 45}, kGreen, kRed, {}},
        {{Do::Down}, kBlue, kRed, {"a press"}},
        {{Do::Move, 45, 45}, kRed, kRed, {"a dragOut"}},
        {{Do::Move, 65, 45}, kRed, kBlue, {"b dragOver"}},
        {{Do::Up}, kRed, kGreen, {"b release"}},
        // Pressed off both, then onto one: it takes the press.
        {{Do::Move, 45, 90}, kRed, kRed, {}},
        {{Do::Down}, kRed, kRed, {}},
        {{Do::Move, 25, 45}, kBlue, kRed, {"a dragOver"}},
        {{Do::Move, 45, 90}, kRed, kRed, {"a dragOut"}},
        {{Do::Up}, kRed, kRed, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(index++));
        p.trace.clear();
        apply(*p.player, c.step);
        EXPECT_EQ(p.trace, c.traced);
        EXPECT_EQ(pixel(*p.player, 25, 45), c.a);
        EXPECT_EQ(pixel(*p.player, 65, 45), c.b);
    }
}

// btn.<member> = <value>
Actions setButton(const char* member, const PushValue& value) {
    Actions a;
    a.push({S("btn")}).op(Op::GetVariable).push({S(member), value}).op(Op::SetMember);
    return a;
}

// trace(btn.<member>)
Actions traceButton(const char* member) {
    Actions a;
    a.push({S("btn")}).op(Op::GetVariable).push({S(member)}).op(Op::GetMember).op(Op::Trace);
    return a;
}

TEST(Input, NamedButtonsAreObjectsScriptsChange) {
    // btn.onRelease = function () { trace("onRelease " + this._name); }
    Actions onRelease;
    onRelease.push({S("onRelease ")}).push({S("this")}).op(Op::GetVariable);
    onRelease.push({S("_name")}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    Actions handler;
    handler.push({S("btn")}).op(Op::GetVariable).push({S("onRelease")});
    handler.defineFunction("", {}, onRelease).op(Op::SetMember);
    Actions depth;
    depth.push({0, S("btn")}).op(Op::GetVariable).push({S("getDepth")}).op(Op::CallMethod);
    depth.op(Op::Trace);
    Actions typeOf;
    typeOf.push({S("btn")}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    const Steps click = {{Do::Move, 55, 45}, {Do::Down}, {Do::Up}};
    struct Case {
        const char* what;
        Actions script;
        Lines traced;  // by the script, then by the clicks
        swf::Cursor over;
    };
    const Case cases[] = {
        {"its properties, and moved by one",
         then(then(then(traceButton("_target"), traceButton("_width")), then(depth, typeOf)),
              then(setButton("_x", 10), then(traceButton("_x"), handler))),
         {"/btn", "20", "-16383", "object", "10", "onRelease btn"},
         swf::Cursor::Hand},
        {"turned off",
         then(then(setButton("_x", 10), handler), setButton("enabled", false)),
         {},
         swf::Cursor::Arrow},
        {"the arrow kept",
         then(then(setButton("_x", 10), handler), setButton("useHandCursor", false)),
         {"onRelease btn"},
         swf::Cursor::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played p = play(button_movie({}, c.script), 0);
        apply(*p.player, click[0]);
        EXPECT_EQ(p.player->cursor(), c.over);
        for (size_t i = 1; i < click.size(); ++i) apply(*p.player, click[i]);
        EXPECT_EQ(p.trace, c.traced);
    }
}

// The loudest sample of the next tenth of a second the movie plays.
int loudest(swf::MoviePlayer& player) {
    std::vector<int16_t> out(4410 * 2);
    player.renderAudio(out.data(), 4410);
    int most = 0;
    for (int16_t s : out) most = std::max(most, std::abs(int(s)));
    return most;
}

TEST(Input, ButtonsPlayTheirSoundsForTransitions) {
    // A tenth of a second of a loud square wave, played by the button when
    // pressed and nothing else.
    Movie movie = button_movie({});
    DefineSound sound;
    sound.id = 5;
    sound.sampleCount = 4410;
    for (uint32_t i = 0; i < sound.sampleCount; ++i) {
        const int16_t v = (i / 50) % 2 ? 12000 : -12000;
        sound.data.push_back(uint8_t(v));
        sound.data.push_back(uint8_t(uint16_t(v) >> 8));
    }
    movie.add(defineSound(sound));
    movie.add(defineButtonSound(10, {0, 0, 5, 0}));
    Played p = play(movie, 0);
    EXPECT_EQ(loudest(*p.player), 0);
    for (Step s : {Step{Do::Move, 45, 45}, Step{Do::Down}}) {
        apply(*p.player, s);
        const bool pressed = s.what == Do::Down;
        EXPECT_EQ(loudest(*p.player) > 6000, pressed) << (pressed ? "press" : "roll over");
    }
    apply(*p.player, {Do::Up});
    loudest(*p.player);  // what was left of the press
    EXPECT_EQ(loudest(*p.player), 0) << "release";
}

TEST(Input, MouseHideTakesThePointerAwayOverTheMovie) {
    // trace(Mouse.<first>()); trace(Mouse.<second>()); each says whether
    // the pointer was shown before.
    auto calls = [](const char* first, const char* second) {
        Actions a;
        for (const char* method : {first, second})
            a.push({0, S("Mouse")})
                .op(Op::GetVariable)
                .push({S(method)})
                .op(Op::CallMethod)
                .op(Op::Trace);
        return a;
    };
    const struct {
        Actions script;
        Lines traced;
        swf::Cursor over;  // the cursor over the button
    } cases[] = {
        {calls("hide", "hide"), {"1", "0"}, swf::Cursor::None},
        {calls("hide", "show"), {"1", "0"}, swf::Cursor::Hand},
        {calls("show", "show"), {"1", "1"}, swf::Cursor::Hand},
    };
    for (const auto& c : cases) {
        Played p = play(button_movie({}, c.script), 0);
        apply(*p.player, {Do::Move, 45, 45});
        EXPECT_EQ(p.trace, c.traced);
        EXPECT_EQ(p.player->cursor(), c.over);
    }
}

TEST(Input, ButtonKeyPressConditions) {
    // 'a' by its character, the left arrow by the button's own code 1.
    Played p = play(button_movie({{key_condition('a'), trace("key a").body()},
                                  {key_condition(1), trace("key left").body()}}),
                    0);
    p.player->keyDown(65, 'a');
    p.player->keyUp(65, 'a');
    p.player->keyDown(66, 'b');
    p.player->keyDown(37, 0);
    EXPECT_EQ(p.trace, (Lines{"key a", "key left"}));
}

TEST(Input, AButtonClickGoesToAnotherFrame) {
    // on (release) { gotoAndStop(2); } with frame 2 tracing where it is.
    Movie movie = small_movie(6);
    movie.add(square(1, kRed, 20));
    DefineButton2 b;
    b.id = 10;
    b.records = {{.up = true, .over = true, .down = true, .hitTest = true, .characterId = 1}};
    b.actions = {{kOverDownToOverUp, Actions().gotoFrame(1).op(Op::Stop).body()}};
    movie.add(defineButton2(b));
    movie.add(placeObject2(place(10, 1)));
    movie.add(doAction(Actions().op(Op::Stop))).showFrame();
    movie.add(doAction(trace("frame 2"))).showFrame();
    Played p = play(movie, 3);
    EXPECT_EQ(p.player->currentFrame(), 0u);
    for (Step s : {Step{Do::Move, 5, 5}, Step{Do::Down}, Step{Do::Up}}) apply(*p.player, s);
    EXPECT_EQ(p.player->currentFrame(), 1u);
    EXPECT_EQ(p.trace, Lines{"frame 2"});
}

// A clip "box" (a red square at (40, 40), 20 pixels) whose handlers the
// script of frame 1 sets, and the handlers of its PlaceObject.
Movie clip_movie(const Actions& script, std::vector<ClipHandler> handlers = {}) {
    Movie movie = small_movie(6);
    movie.add(square(1, kRed, 20));
    Timeline holder;
    holder.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, holder));
    Place placed = place(2, 1, Matrix::translate(px(40), px(40)));
    placed.name = "box";
    placed.clipActions = clipActions(6, handlers);
    movie.add(placeObject2(placed));
    movie.add(doAction(then(script, Actions().op(Op::Stop)))).showFrame();
    return movie;
}

// box.<name> = function () { trace(name); }
Actions handler(const char* name) {
    Actions a;
    a.push({S("box")}).op(Op::GetVariable).push({S(name)});
    a.defineFunction("", {}, trace(name)).op(Op::SetMember);
    return a;
}

TEST(Input, ClipsWithButtonHandlersActAsButtons) {
    Actions script = then(then(handler("onPress"), handler("onRelease")), handler("onRollOut"));
    Played p = play(clip_movie(script, {{ce::kRollOver, 0, trace("clip event rollOver")}}), 0);
    for (Step s : {Step{Do::Move, 10, 10}, Step{Do::Move, 50, 50}}) apply(*p.player, s);
    EXPECT_EQ(p.player->cursor(), swf::Cursor::Hand);
    for (Step s : {Step{Do::Down}, Step{Do::Up}, Step{Do::Move, 90, 90}}) apply(*p.player, s);
    EXPECT_EQ(p.trace, (Lines{"clip event rollOver", "onPress", "onRelease", "onRollOut"}));
    EXPECT_EQ(p.player->cursor(), swf::Cursor::Arrow);
}

TEST(Input, AHitAreaClipAnswersForTheClip) {
    // An invisible clip drawn over 5..25 is the box's hit area: the box
    // itself (40..60) no longer answers, the hidden area does.
    Script s;
    s.run(call("createEmptyMovieClip", {"area", 5}));
    s.run(call("area.beginFill", {0}));
    s.run(call("area.moveTo", {0, 0})).run(call("area.lineTo", {20, 0}));
    s.run(call("area.lineTo", {20, 20})).run(call("area.lineTo", {0, 20}));
    s.run(call("area.endFill"));
    s.set("area._x", 5).set("area._y", 5).set("area._visible", false);
    s.set("box.hitArea", ref("area"));
    Played p = play(clip_movie(then(s, handler("onPress"))), 0);
    for (Step step : {Step{Do::Move, 50, 50}, Step{Do::Down}, Step{Do::Up}}) apply(*p.player, step);
    EXPECT_EQ(p.player->cursor(), swf::Cursor::Arrow);
    EXPECT_EQ(p.trace, Lines{});
    apply(*p.player, {Do::Move, 20, 20});
    EXPECT_EQ(p.player->cursor(), swf::Cursor::Hand);
    apply(*p.player, {Do::Down});
    EXPECT_EQ(p.trace, Lines{"onPress"});
}

TEST(Input, UseHandCursorFalseKeepsTheArrow) {
    Actions script = handler("onPress");
    script.push({S("box")}).op(Op::GetVariable).push({S("useHandCursor"), false});
    script.op(Op::SetMember);
    Played p = play(clip_movie(script), 0);
    apply(*p.player, {Do::Move, 50, 50});
    EXPECT_EQ(p.player->cursor(), swf::Cursor::Arrow);
    apply(*p.player, {Do::Down});
    EXPECT_EQ(p.trace, Lines{"onPress"});
}

TEST(Input, MouseEventsReachEveryClipWhereverThePointerIs) {
    // onClipEvent(mouseDown/mouseUp/mouseMove) and onMouseDown, with the
    // pointer away from the clip.
    Played p = play(clip_movie(handler("onMouseDown"), {{ce::kMouseDown, 0, trace("mouseDown")},
                                                        {ce::kMouseUp, 0, trace("mouseUp")},
                                                        {ce::kMouseMove, 0, trace("mouseMove")}}),
                    0);
    for (Step s : {Step{Do::Move, 5, 5}, Step{Do::Move, 5, 5}, Step{Do::Down}, Step{Do::Up}})
        apply(*p.player, s);
    EXPECT_EQ(p.trace, (Lines{"mouseMove", "mouseDown", "onMouseDown", "mouseUp"}));
    // A clip with only mouse events is no button.
    EXPECT_EQ(p.player->cursor(), swf::Cursor::Arrow);
}

// Dragging: "box" (red, 20 pixels, at (40, 40)) over "target" (blue, 30
// pixels, at the origin). Pressing the box starts dragging it with the
// given arguments of startDrag; releasing it (over it or outside) stops it
// and traces where the box is and what it was dropped on.
Movie drag_movie(const std::vector<PushValue>& startDragArgs) {
    Movie movie = small_movie(6);
    movie.add(square(1, kRed, 20)).add(square(3, kBlue, 30));
    Timeline holder;
    holder.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, holder));
    Timeline target;
    target.add(placeObject2(place(3, 1))).showFrame();
    movie.add(defineSprite(4, target));
    Place under = place(4, 1);
    under.name = "target";
    movie.add(placeObject2(under));

    Actions press;
    std::vector<PushValue> args(startDragArgs.rbegin(), startDragArgs.rend());
    args.push_back(int32_t(startDragArgs.size()));
    args.push_back(S("this"));
    press.push(args).op(Op::GetVariable).push({S("startDrag")}).op(Op::CallMethod).op(Op::Pop);
    Actions release;
    release.push({0, S("this")}).op(Op::GetVariable).push({S("stopDrag")});
    release.op(Op::CallMethod).op(Op::Pop);
    for (const char* property : {"_x", "_y", "_droptarget"})
        release.push({S("this")})
            .op(Op::GetVariable)
            .push({S(property)})
            .op(Op::GetMember)
            .op(Op::Trace);
    Place box = place(2, 2, Matrix::translate(px(40), px(40)));
    box.name = "box";
    box.clipActions =
        clipActions(6, {{ce::kPress, 0, press}, {ce::kRelease | ce::kReleaseOutside, 0, release}});
    movie.add(placeObject2(box));
    movie.add(doAction(Actions().op(Op::Stop))).showFrame();
    return movie;
}

TEST(Input, StartDragFollowsThePointerUntilStopDrag) {
    struct Case {
        const char* what;
        std::vector<PushValue> args;
        Step to;       // pressed at (50, 50), then moved here and released
        Lines traced;  // _x, _y, _droptarget
    };
    const Case cases[] = {
        {"keeps the offset", {}, {Do::Move, 70, 60}, {"60", "50", ""}},
        {"centre locked", {true}, {Do::Move, 70, 60}, {"70", "60", ""}},
        {"within bounds", {true, 45, 0, 55, 52}, {Do::Move, 70, 60}, {"55", "52", ""}},
        {"bounds given backwards", {true, 55, 52, 45, 0}, {Do::Move, 30, 10}, {"45", "10", ""}},
        // The box's corner under the pointer, over the target clip.
        {"dropped on a clip", {true}, {Do::Move, 10, 12}, {"10", "12", "/target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played p = play(drag_movie(c.args), 0);
        for (Step s : {Step{Do::Move, 50, 50}, Step{Do::Down}, c.to, Step{Do::Up}})
            apply(*p.player, s);
        EXPECT_EQ(p.trace, c.traced);
        // The box stays where it was let go.
        apply(*p.player, {Do::Move, 90, 90});
        EXPECT_EQ(pixel(*p.player, std::stoi(c.traced[0]) + 1, std::stoi(c.traced[1]) + 1), kRed);
    }
}

TEST(Input, StartDragActionWithItsConstraint) {
    // startDrag("box", true, 0, 0, 60, 30) as the SWF 4 action, from frame 1.
    Actions drag;
    drag.push({0, 0, 60, 30, true, true, S("box")}).op(Op::StartDrag);
    Played p = play(clip_movie(drag), 0);
    const std::pair<Step, std::pair<int, int>> moves[] = {{{Do::Move, 70, 50}, {60, 30}},
                                                          {{Do::Move, 10, 10}, {10, 10}}};
    for (const auto& [step, at] : moves) {
        apply(*p.player, step);
        EXPECT_EQ(pixel(*p.player, at.first + 1, at.second + 1), kRed);
        EXPECT_EQ(pixel(*p.player, at.first - 1, at.second - 1), kWhite);
    }
}

// o = {}; o.<method> = function () { trace("<method> " + <object>.<query>()); };
// <object>.addListener(o);
Actions listener(const char* object, const char* method, const char* query) {
    Actions body;
    body.push({S(method) + " "});
    body.push({0, S(object)}).op(Op::GetVariable).push({S(query)}).op(Op::CallMethod);
    body.op(Op::Add2).op(Op::Trace);
    Actions a;
    a.push({S("o")}).push({0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({S("o")}).op(Op::GetVariable).push({S(method)});
    a.defineFunction("", {}, body).op(Op::SetMember);
    a.push({S("o")}).op(Op::GetVariable).push({1, S(object)}).op(Op::GetVariable);
    a.push({S("addListener")});
    a.op(Op::CallMethod).op(Op::Pop);
    return a;
}

TEST(Input, KeyListenersAndKeyClipEvents) {
    Actions script =
        then(listener("Key", "onKeyDown", "getCode"), listener("Key", "onKeyUp", "getAscii"));
    Played p = play(clip_movie(script, {{ce::kKeyDown, 0, trace("keyDown")},
                                        {ce::kKeyPress, 'x', trace("keyPress x")}}),
                    0);
    p.player->keyDown(88, 'x');
    p.player->keyUp(88, 'x');
    EXPECT_EQ(p.trace, (Lines{"keyDown", "onKeyDown 88", "keyPress x", "onKeyUp 120"}));
}

TEST(Input, LockKeysToggleWithEachPressButNotWithRepeats) {
    Script s;
    s.set("o", object({}));
    s.set("o.onKeyDown",
          function(Script()
                       .trace(plus(call("Key.isToggled", {20}),
                                   plus(" ", plus(call("Key.isToggled", {144}),
                                                  plus(" ", call("Key.isToggled", {65}))))))
                       .actions()));
    s.run(call("Key.addListener", {ref("o")}));
    Played p = play(clip_movie(s), 0);
    swf::MoviePlayer& player = *p.player;
    player.keyDown(20, 0);
    player.keyDown(20, 0);  // held: the key repeats
    player.keyUp(20, 0);
    player.keyDown(144, 0);
    player.keyUp(144, 0);
    player.keyDown(65, 'a');
    player.keyUp(65, 'a');
    player.keyDown(20, 0);
    EXPECT_EQ(p.trace, (Lines{"true false false", "true false false", "true true false",
                              "true true false", "false true false"}));
}

TEST(Input, MouseListenersHearTheButtons) {
    Played p = play(clip_movie(then(listener("Mouse", "onMouseDown", "toString"),
                                    listener("Mouse", "onMouseUp", "toString"))),
                    0);
    apply(*p.player, {Do::Down});
    apply(*p.player, {Do::Up});
    EXPECT_EQ(p.trace, (Lines{"onMouseDown [object Object]", "onMouseUp [object Object]"}));
}

// A hollow square outline, 4 pixels wide, around (20..80, 20..80): nothing
// filled.
Tag outlineSquare(uint16_t id) {
    ShapeBuilder b;
    LineStyle line;
    line.width = px(4);
    line.color = rgb(0x000000);
    b.line(b.addLine(line)).rect(px(20), px(20), px(60), px(60));
    return defineShape3(id, b);
}

TEST(Input, StrokesCountForHitAreasAndHitTest) {
    // The outline as a button's hit area and, in clip "c", for hitTest.
    Movie movie = small_movie(6);
    movie.add(outlineSquare(1));
    DefineButton2 b;
    b.id = 10;
    b.records = {{.up = true, .hitTest = true, .characterId = 1}};
    movie.add(defineButton2(b));
    movie.add(placeObject2(place(10, 1)));
    Timeline holder;
    holder.add(placeObject2(place(1, 1))).showFrame();
    movie.add(defineSprite(2, holder));
    Place clip = place(2, 2);
    clip.name = "c";
    movie.add(placeObject2(clip));
    const struct {
        int x, y;
        bool hit;
    } points[] = {
        {20, 50, true},                    // on the line
        {18, 50, true},                    // within its half width outside
        {23, 50, false},                   // just beyond it inside
        {50, 50, false},                   // the hollow middle
        {80, 79, true},  {85, 85, false},  // beyond the round corner
    };
    Script s;
    for (const auto& p : points) s.trace(call("c.hitTest", {p.x, p.y, true}));
    movie.add(doAction(Script().raw(s).stop())).showFrame();
    Played p = play(movie, 0);
    Lines expected;
    for (const auto& point : points) {
        expected.push_back(point.hit ? "true" : "false");
        apply(*p.player, {Do::Move, point.x, point.y});
        EXPECT_EQ(p.player->cursor(), point.hit ? swf::Cursor::Hand : swf::Cursor::Arrow)
            << point.x << "," << point.y;
    }
    EXPECT_EQ(p.trace, expected);
}

}  // namespace
}  // namespace avm1::test
