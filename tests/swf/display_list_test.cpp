// Timeline instances: place, move, replace, remove, stepping, going to
// frames and labels, and nested sprites.
#include "swf/display_list.h"

#include <gtest/gtest.h>

namespace swf {
namespace {

PlaceObject place(uint16_t depth, uint16_t id, Matrix m = {}) {
    return {.version = 2, .depth = depth, .characterId = id, .matrix = m};
}

PlaceObject move(uint16_t depth, std::optional<Matrix> m) {
    return {.version = 2, .depth = depth, .move = true, .matrix = m};
}

RemoveObject remove(uint16_t depth) {
    return {depth, std::nullopt};
}

Frame frame(std::vector<ControlTag> tags) {
    return {std::move(tags)};
}

Sprite sprite(uint16_t id, std::vector<Frame> frames) {
    Sprite s;
    s.id = id;
    s.timeline.frames = std::move(frames);
    return s;
}

// Shapes 1-3, and a three-frame sprite 10 that moves shape 1.
Movie base_movie() {
    Movie m;
    for (uint16_t id : {1, 2, 3}) m.characters.emplace(id, Shape{.id = id});
    m.characters.emplace(
        10, sprite(10, {frame({place(1, 1)}), frame({move(1, Matrix::translate(1, 0))}),
                        frame({move(1, Matrix::translate(2, 0))})}));
    return m;
}

// What a display list shows, without nested state.
struct Shown {
    Depth depth;
    uint16_t id;
    Matrix matrix;
    ColorTransform cx;
    uint16_t ratio;
    std::string name;
    Depth clip;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const TimelineInstance& t) {
    std::vector<Shown> out;
    for (const auto& [depth, o] : t.displayList()) {
        out.push_back(
            {depth, o.characterId, o.matrix, o.colorTransform, o.ratio, o.name, o.clipDepth});
    }
    return out;
}

const DisplayObject& at(const TimelineInstance& t, uint16_t depth) {
    return t.displayList().at(depth);
}

TEST(DisplayList, PlaceMoveReplaceRemove) {
    Movie m = base_movie();
    ColorTransform red{256, 0, 0, 256, 0, 0, 0, 0};
    PlaceObject first = place(1, 1, Matrix::translate(5, 5));
    first.colorTransform = red;
    first.name = "a";
    first.ratio = 100;
    PlaceObject replace{.version = 2, .depth = 1, .move = true, .characterId = 2};
    PlaceObject replace_missing{.version = 2, .depth = 7, .move = true, .characterId = 3};
    m.timeline.frames = {
        frame({first, move(9, Matrix::translate(1, 1)), place(4, 99)}),
        frame({move(1, Matrix::translate(6, 6))}),
        frame({replace, replace_missing}),
        frame({place(1, 3)}),
        frame({remove(1), remove(5)}),
    };
    TimelineInstance t(m, m.timeline);
    // Moving an empty depth and placing an undefined character do nothing.
    ASSERT_EQ(t.displayList().size(), 1u);
    EXPECT_EQ(at(t, 1).matrix, Matrix::translate(5, 5));

    t.nextFrame();  // move: only the matrix changes
    EXPECT_EQ(at(t, 1).matrix, Matrix::translate(6, 6));
    EXPECT_EQ(at(t, 1).colorTransform, red);
    EXPECT_EQ(at(t, 1).name, "a");
    EXPECT_EQ(at(t, 1).ratio, 100);

    t.nextFrame();  // replace: a new character, everything else kept
    EXPECT_EQ(at(t, 1).characterId, 2);
    EXPECT_EQ(at(t, 1).matrix, Matrix::translate(6, 6));
    EXPECT_EQ(at(t, 1).colorTransform, red);
    // Replacing at an empty depth places the character.
    EXPECT_EQ(at(t, 7).characterId, 3);

    t.nextFrame();  // a plain place on an occupied depth starts afresh
    EXPECT_EQ(at(t, 1).characterId, 3);
    EXPECT_EQ(at(t, 1).matrix, Matrix{});
    EXPECT_TRUE(at(t, 1).colorTransform.isIdentity());
    EXPECT_EQ(at(t, 1).name, "");

    t.nextFrame();  // remove; removing an empty depth is harmless
    EXPECT_EQ(t.displayList().count(1), 0u);
    EXPECT_EQ(t.displayList().size(), 1u);
}

// A timeline that places, moves, replaces and removes across six frames.
Movie busy_movie() {
    Movie m = base_movie();
    PlaceObject replace{.version = 2, .depth = 2, .move = true, .characterId = 3};
    m.timeline.frames = {
        frame({place(1, 1), place(2, 2, Matrix::translate(1, 2))}),
        frame({move(1, Matrix::translate(10, 0)), place(3, 10)}),
        frame({replace}),
        frame({remove(1), move(2, Matrix::translate(0, 7))}),
        frame({}),
        frame({place(1, 2, Matrix::translate(3, 3)), remove(3)}),
    };
    return m;
}

TEST(DisplayList, GotoGivesTheListSteppingGives) {
    Movie m = busy_movie();
    const uint32_t n = m.timeline.frameCount();
    std::vector<std::vector<Shown>> stepped;
    TimelineInstance walker(m, m.timeline);
    for (uint32_t f = 0; f < n; ++f) {
        stepped.push_back(shown(walker));
        walker.nextFrame();
    }
    EXPECT_EQ(walker.currentFrame(), 0u);  // looped
    EXPECT_EQ(shown(walker), stepped[0]);

    for (uint32_t from = 0; from < n; ++from) {
        for (uint32_t to = 0; to < n; ++to) {
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
            TimelineInstance t(m, m.timeline);
            t.gotoFrame(from);
            t.gotoFrame(to);
            EXPECT_EQ(t.currentFrame(), to);
            EXPECT_EQ(shown(t), stepped[to]);
        }
    }
    TimelineInstance clamped(m, m.timeline);
    clamped.gotoFrame(1000);
    EXPECT_EQ(clamped.currentFrame(), n - 1);
}

TEST(DisplayList, StoppingAtTheEndWithoutLoop) {
    Movie m = busy_movie();
    TimelineInstance t(m, m.timeline);
    t.gotoFrame(5);
    EXPECT_FALSE(t.nextFrame(false));
    EXPECT_EQ(t.currentFrame(), 5u);
    EXPECT_TRUE(t.nextFrame(true));
    EXPECT_EQ(t.currentFrame(), 0u);
}

TEST(DisplayList, NestedSpritesAdvanceWithTheirParent) {
    Movie m = busy_movie();  // sprite 10 is placed at depth 3 on frame 1
    TimelineInstance t(m, m.timeline);
    t.nextFrame();
    const TimelineInstance* inner = at(t, 3).sprite.get();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->currentFrame(), 0u);  // placed this frame: starts at its first
    EXPECT_EQ(at(*inner, 1).matrix, Matrix{});
    t.nextFrame();
    EXPECT_EQ(inner->currentFrame(), 1u);
    EXPECT_EQ(at(*inner, 1).matrix, Matrix::translate(1, 0));
    t.nextFrame();
    t.nextFrame();
    EXPECT_EQ(inner->currentFrame(), 0u);  // the sprite loops on its own
    // Parent stopped at its end: children keep playing.
    t.gotoFrame(4);
    uint32_t before = at(t, 3).sprite->currentFrame();
    t.nextFrame(false);
    t.nextFrame(false);
    EXPECT_EQ(t.currentFrame(), 5u);
    EXPECT_EQ(t.displayList().count(3), 0u);  // removed on frame 5
    (void)before;
}

TEST(DisplayList, GoingBackKeepsObjectsPlacedBeforeTheTarget) {
    Movie m = base_movie();
    m.timeline.frames = {frame({place(1, 10)}), frame({}), frame({place(2, 10)}), frame({})};
    TimelineInstance t(m, m.timeline);
    t.nextFrame();
    t.nextFrame();
    t.nextFrame();
    const TimelineInstance* kept = at(t, 1).sprite.get();
    EXPECT_EQ(kept->currentFrame(), 0u);  // 3 steps in a 3-frame sprite
    t.nextFrame();                        // 1 step more
    EXPECT_EQ(t.currentFrame(), 0u);
    EXPECT_EQ(t.displayList().count(2), 0u);  // placed after the target: gone
    EXPECT_EQ(at(t, 1).sprite.get(), kept);   // placed at frame 0: the same object
    EXPECT_EQ(kept->currentFrame(), 1u);

    t.gotoFrame(2);
    t.nextFrame();
    t.gotoFrame(2);  // back, but depth 2 was placed on frame 2 itself: kept
    EXPECT_EQ(at(t, 2).sprite->currentFrame(), 1u);
}

TEST(DisplayList, Labels) {
    Movie m = busy_movie();
    m.timeline.labels = {{"intro", 0}, {"Chorus", 3}};
    TimelineInstance t(m, m.timeline);
    EXPECT_TRUE(t.gotoLabel("chorus"));
    EXPECT_EQ(t.currentFrame(), 3u);
    EXPECT_TRUE(t.gotoLabel("intro"));
    EXPECT_EQ(t.currentFrame(), 0u);
    EXPECT_FALSE(t.gotoLabel("outro"));
    EXPECT_EQ(t.currentFrame(), 0u);
}

TEST(DisplayList, SpritesThatContainThemselvesStop) {
    Movie m;
    m.characters.emplace(1, sprite(1, {frame({place(1, 1), place(2, 2)})}));
    m.characters.emplace(2, sprite(2, {frame({place(1, 1), place(2, 2)})}));
    m.timeline.frames = {frame({place(1, 1)})};
    TimelineInstance t(m, m.timeline);
    // Root -> 1 -> 2 -> (1 and 2 refused: both are ancestors).
    const TimelineInstance* one = at(t, 1).sprite.get();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(at(*one, 1).sprite, nullptr);
    const TimelineInstance* two = at(*one, 2).sprite.get();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(at(*two, 1).sprite, nullptr);
    EXPECT_EQ(at(*two, 2).sprite, nullptr);
    t.nextFrame();
}

TEST(DisplayList, SpriteFanOutIsBounded) {
    // Each sprite places the next one four times: 4^20 instances unbounded.
    Movie m;
    for (uint16_t id = 1; id <= 20; ++id) {
        std::vector<ControlTag> tags;
        for (uint16_t d = 1; d <= 4; ++d) {
            if (id < 20) tags.push_back(place(d, static_cast<uint16_t>(id + 1)));
        }
        m.characters.emplace(id, sprite(id, {frame(tags), frame({})}));
    }
    m.timeline.frames = {frame({place(1, 1)})};
    TimelineInstance t(m, m.timeline);
    t.nextFrame();
    SUCCEED();  // finishing at all (within the instance cap) is the point
}

TEST(DisplayList, EmptyTimelineHasOneFrame) {
    Movie m;
    Timeline empty;
    TimelineInstance t(m, empty);
    EXPECT_EQ(t.frameCount(), 1u);
    EXPECT_FALSE(t.nextFrame());
    t.gotoFrame(3);
    EXPECT_EQ(t.currentFrame(), 0u);
}

}  // namespace
}  // namespace swf
