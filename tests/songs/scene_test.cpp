// The timeline writer behind every scene: placements carry only what
// changed, and a motion that does not loop is refused.
#include "songs/scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "songs/motion.h"
#include "swf/movie.h"
#include "swfwriter/movie.h"

namespace songs {
namespace {

swf::Movie written(const std::vector<Actor>& actors, int frames) {
    Scene scene(frames);
    swfw::Movie movie(8, {0, kStageWidth, 0, kStageHeight}, 20);
    for (const Actor& a : actors) scene.add(a);
    scene.writeTo(movie, swfw::rgb(0x336699));
    const auto bytes = movie.bytes();
    return swf::parse_movie(bytes);
}

std::vector<const swf::PlaceObject*> places(const swf::Frame& frame) {
    std::vector<const swf::PlaceObject*> out;
    for (const swf::ControlTag& tag : frame.tags) {
        if (const auto* p = std::get_if<swf::PlaceObject>(&tag)) out.push_back(p);
    }
    return out;
}

TEST(Animate, PlacesOnceThenWritesOnlyChanges) {
    const Actor sliding{7, [](double phase) { return Pose{at(100 + 50 * wave(phase, 1), 200)}; }};
    const Actor fading{8, [](double phase) {
                           return Pose{at(10, 10), fade(0.5 + 0.5 * wave(phase, 2))};
                       }};
    const swf::Movie movie = written({still(9, at(5, 5)), sliding, fading}, 8);
    ASSERT_EQ(movie.timeline.frame_count(), 8u);
    EXPECT_EQ(movie.header.frame_count, 8);

    // Every actor placed in the first frame, in order, one depth each.
    const auto first = places(movie.timeline.frames[0]);
    ASSERT_EQ(first.size(), 3u);
    const uint16_t ids[] = {9, 7, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->depth, i + 1);
        EXPECT_EQ(first[i]->character_id, ids[i]);
        EXPECT_FALSE(first[i]->move);
    }
    // Frame 2 (a quarter loop on): the still actor says nothing, the slider
    // moves without a colour, the fader changes only its colour.
    const auto second = places(movie.timeline.frames[2]);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->depth, 2);
    EXPECT_TRUE(second[0]->move);
    EXPECT_FALSE(second[0]->character_id.has_value());
    EXPECT_TRUE(second[0]->matrix.has_value());
    EXPECT_FALSE(second[0]->color_transform.has_value());
    EXPECT_EQ(second[1]->depth, 3);
    EXPECT_FALSE(second[1]->matrix.has_value());
    ASSERT_TRUE(second[1]->color_transform.has_value());
    EXPECT_EQ(second[1]->color_transform->a_mult, 128);  // 0.5 + 0.5 * sin(pi)
}

TEST(Animate, RefusesAMotionThatJumpsAtTheLoop) {
    const Actor drifting{3, [](double phase) { return Pose{at(100 + 300 * phase, 100)}; }};
    const Actor spinning{3, [](double phase) { return Pose{at(0, 0, 45 * phase)}; }};
    const Actor fadingOut{3, [](double phase) { return Pose{{}, fade(1 - phase)}; }};
    for (const Actor& actor : {drifting, spinning, fadingOut}) {
        swfw::Timeline timeline;
        EXPECT_THROW(animate(timeline, {actor}, 10), std::logic_error);
    }
    // The same turn wrapped to the loop is fine.
    const Actor turning{3, [](double phase) { return Pose{at(0, 0, turn(phase, 45))}; }};
    swfw::Timeline timeline;
    EXPECT_NO_THROW(animate(timeline, {turning}, 10));
    EXPECT_EQ(timeline.frameCount(), 10);
}

TEST(Animate, RefusesAnEmptyLoop) {
    swfw::Timeline timeline;
    EXPECT_THROW(animate(timeline, {still(1)}, 0), std::invalid_argument);
}

}  // namespace
}  // namespace songs
