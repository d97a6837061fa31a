// The timeline writer behind every scene: placements carry only what
// changed, characters are replaced in place, clip layers clip, sound blocks
// lead their frames, and a motion that does not loop is refused.
#include "songs/scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "songs/motion.h"
#include "swf/movie.h"
#include "swfwriter/movie.h"

namespace songs {
namespace {

swf::Movie written(const std::vector<Actor>& actors, std::vector<Moment> moments,
                   std::vector<swfw::Tag> perFrame = {}) {
    Scene scene(std::move(moments), 20);
    swfw::Movie movie(8, {0, kStageWidth, 0, kStageHeight}, 20);
    for (const Actor& a : actors) scene.add(a);
    if (!perFrame.empty()) scene.perFrame(std::move(perFrame));
    scene.writeTo(movie, swfw::rgb(0x336699));
    const auto bytes = movie.bytes();
    return swf::parseMovie(bytes);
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
    const swf::Movie movie = written({still(9, at(5, 5)), sliding, fading}, loopMoments(8));
    ASSERT_EQ(movie.timeline.frameCount(), 8u);
    EXPECT_EQ(movie.header.frameCount, 8);

    // Every actor placed in the first frame, in order, one depth each.
    const auto first = places(movie.timeline.frames[0]);
    ASSERT_EQ(first.size(), 3u);
    const uint16_t ids[] = {9, 7, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->depth, i + 1);
        EXPECT_EQ(first[i]->characterId, ids[i]);
        EXPECT_FALSE(first[i]->move);
    }
    // Frame 2 (a quarter loop on): the still actor says nothing, the slider
    // moves without a colour, the fader changes only its colour.
    const auto second = places(movie.timeline.frames[2]);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->depth, 2);
    EXPECT_TRUE(second[0]->move);
    EXPECT_FALSE(second[0]->characterId.has_value());
    EXPECT_TRUE(second[0]->matrix.has_value());
    EXPECT_FALSE(second[0]->colorTransform.has_value());
    EXPECT_EQ(second[1]->depth, 3);
    EXPECT_FALSE(second[1]->matrix.has_value());
    ASSERT_TRUE(second[1]->colorTransform.has_value());
    EXPECT_EQ(second[1]->colorTransform->aMult, 128);  // 0.5 + 0.5 * sin(pi)
}

TEST(Animate, RefusesAMotionThatJumpsAtTheLoop) {
    const Actor drifting{3, [](double phase) { return Pose{at(100 + 300 * phase, 100)}; }};
    const Actor spinning{3, [](double phase) { return Pose{at(0, 0, 45 * phase)}; }};
    const Actor fadingOut{3, [](double phase) { return Pose{{}, fade(1 - phase)}; }};
    for (const Actor& actor : {drifting, spinning, fadingOut}) {
        swfw::Timeline timeline;
        EXPECT_THROW(animate(timeline, {actor}, loopMoments(10)), std::logic_error);
    }
    // The same turn wrapped to the loop is fine.
    const Actor turning{3, [](double phase) { return Pose{at(0, 0, turn(phase, 45))}; }};
    swfw::Timeline timeline;
    EXPECT_NO_THROW(animate(timeline, {turning}, loopMoments(10)));
    EXPECT_EQ(timeline.frameCount(), 10);
    // So is a motion that follows the music rather than the loop.
    const Actor dancing{3, [](const Moment& m) { return Pose{at(0, 10 * bounce(m), 0)}; }};
    std::vector<Moment> moments = loopMoments(10);
    for (size_t i = 0; i < moments.size(); ++i) {
        moments[i].beat = 0.3 * static_cast<double>(i);
        moments[i].swing = 1;
    }
    swfw::Timeline music;
    EXPECT_NO_THROW(animate(music, {dancing}, moments));
}

TEST(Animate, RefusesAnEmptyTimelineAndMismatchedSound) {
    swfw::Timeline timeline;
    EXPECT_THROW(loopMoments(0), std::invalid_argument);
    EXPECT_THROW(animate(timeline, {still(1)}, {}), std::invalid_argument);
    const std::vector<swfw::Tag> oneBlock = {{19, {1, 2, 3, 4}}};
    EXPECT_THROW(animate(timeline, {still(1)}, loopMoments(2), &oneBlock), std::invalid_argument);
}

TEST(Animate, ReplacesCharactersInPlaceAndWritesClipLayers) {
    // A line of words that changes to another character half way, under a
    // mask that clips the actor above it.
    const Actor words{20, [](const Moment& m) {
                          const bool secondHalf = m.loop >= 0.5 && m.loop < 1;
                          return Pose{at(0, 0), std::nullopt, std::nullopt,
                                      secondHalf ? uint16_t{21} : uint16_t{20}};
                      }};
    const Actor mask(
        30, [](const Moment& m) { return Pose{at(100 * wave(m.loop, 1), 0)}; }, 1);
    const swf::Movie movie = written({words, mask, still(40)}, loopMoments(4));
    const auto first = places(movie.timeline.frames[0]);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FALSE(first[0]->clipDepth.has_value());
    ASSERT_TRUE(first[1]->clipDepth.has_value());
    EXPECT_EQ(*first[1]->clipDepth, 3);  // its own depth 2 and the one above
    // Frame 1 only moves the mask; frame 2 moves it back and puts the other
    // line in place.
    const auto second = places(movie.timeline.frames[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->depth, 2);
    const auto third = places(movie.timeline.frames[2]);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0]->depth, 1);
    EXPECT_TRUE(third[0]->move);
    EXPECT_EQ(third[0]->characterId, 21);
    EXPECT_FALSE(third[0]->matrix.has_value());
}

TEST(Animate, WritesEachFramesSoundBlockFirst) {
    std::vector<swfw::Tag> blocks;
    for (uint8_t i = 0; i < 3; ++i) blocks.push_back({19, {i, 0, 0, 0}, true});
    const swf::Movie movie = written({still(9)}, loopMoments(3), blocks);
    EXPECT_EQ(movie.tagCounts.at(19), 3u);
    for (size_t f = 0; f < 3; ++f) {
        const auto& tags = movie.timeline.frames[f].tags;
        ASSERT_FALSE(tags.empty());
        const auto* block = std::get_if<swf::RawTag>(&tags.front());
        ASSERT_NE(block, nullptr) << "frame " << f;
        EXPECT_EQ(block->code, 19);
        EXPECT_EQ(block->data.at(0), f);
    }
}

}  // namespace
}  // namespace songs
