// MoviePlayer as hosts use it: the playhead, going back, sprites advancing
// with their parent, and movies it must refuse.
#include "render/movie_player.h"

#include <gtest/gtest.h>

#include "swf/error.h"
#include "swfwriter/display.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;

constexpr uint32_t kRed = 0xD02020, kGreen = 0x20B020, kBlue = 0x2020D0;

// A full-stage square of one colour.
Tag square(uint16_t id, uint32_t colour) {
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(rgb(colour)))).rect(0, 0, px(10), px(10));
    DefineShape d;
    d.id = id;
    d.shape = b.build();
    return defineShape(d);
}

Movie tinyMovie() {
    Movie movie(8, Rect{0, px(10), 0, px(10)}, 24);
    movie.add(square(1, kRed)).add(square(2, kGreen)).add(square(3, kBlue));
    return movie;
}

// The colour at the centre of a 10 x 10 rendering, as 0xRRGGBB.
uint32_t centreColour(const swf::MoviePlayer& player) {
    std::vector<uint8_t> pixels(10 * 10 * 4);
    player.render({pixels.data(), 10, 10, 40}, swf::ScaleMode::ShowAll, swf::Quality::High);
    const uint8_t* p = &pixels[(5 * 10 + 5) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

std::unique_ptr<swf::MoviePlayer> load(const Movie& movie) {
    const std::vector<uint8_t> bytes = movie.bytes(Compression::Zlib);
    return swf::MoviePlayer::load(bytes);
}

// Frame 1 red, frame 2 green in place of red, frame 3 blue over green.
Movie threeFrames() {
    Movie movie = tinyMovie();
    movie.add(placeObject2(place(1, 1))).showFrame();
    movie.add(removeObject2(1)).add(placeObject2(place(2, 1))).showFrame();
    movie.add(placeObject2(place(3, 2))).showFrame();
    return movie;
}

TEST(MoviePlayer, ReportsTheHeader) {
    Movie movie(7, Rect{0, px(320), 0, px(240)}, 15.5);
    movie.add(setBackgroundColor(rgb(0x123456))).showFrame().showFrame();
    auto player = load(movie);
    EXPECT_EQ(player->version(), 7);
    EXPECT_DOUBLE_EQ(player->frameRate(), 15.5);
    EXPECT_EQ(player->frameCount(), 2u);
    EXPECT_EQ(player->backgroundRgb(), 0x123456u);
    EXPECT_EQ(player->stageWidthTwips(), px(320));
    EXPECT_EQ(player->stageHeightTwips(), px(240));
}

TEST(MoviePlayer, StepsAndLoopsOrStopsAtTheEnd) {
    auto player = load(threeFrames());
    const uint32_t expected[3] = {kRed, kGreen, kBlue};
    for (uint32_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(player->currentFrame(), frame);
        EXPECT_EQ(centreColour(*player), expected[frame]);
        if (frame < 2) {
            EXPECT_TRUE(player->nextFrame(false));
        }
    }
    EXPECT_FALSE(player->nextFrame(false));
    EXPECT_EQ(player->currentFrame(), 2u);
    EXPECT_TRUE(player->nextFrame(true));
    EXPECT_EQ(player->currentFrame(), 0u);
    // Wrapping rebuilds frame 1: green and blue are gone, red is back.
    EXPECT_EQ(centreColour(*player), kRed);
}

TEST(MoviePlayer, GotoBackwardsRebuildsTheDisplayList) {
    auto player = load(threeFrames());
    player->gotoFrame(2);
    EXPECT_EQ(centreColour(*player), kBlue);
    player->gotoFrame(1);
    EXPECT_EQ(centreColour(*player), kGreen);
    player->gotoFrame(0);
    EXPECT_EQ(centreColour(*player), kRed);
    player->gotoFrame(1000);  // clamped to the last frame
    EXPECT_EQ(player->currentFrame(), 2u);
    EXPECT_EQ(centreColour(*player), kBlue);
}

TEST(MoviePlayer, SpritesAdvanceWithTheRootEvenWhenItStops) {
    // A one-frame movie holding a sprite that cycles red, green, blue.
    Movie movie = tinyMovie();
    Timeline cycle;
    cycle.add(placeObject2(place(1, 1))).showFrame();
    cycle.add(placeObject2(place(2, 2))).showFrame();
    cycle.add(placeObject2(place(3, 3))).showFrame();
    movie.add(defineSprite(4, cycle)).add(placeObject2(place(4, 1))).showFrame();
    auto player = load(movie);
    EXPECT_EQ(centreColour(*player), kRed);
    player->nextFrame(false);
    EXPECT_EQ(centreColour(*player), kGreen);
    player->nextFrame(true);
    EXPECT_EQ(centreColour(*player), kBlue);
    player->nextFrame(true);
    EXPECT_EQ(centreColour(*player), kRed);
}

TEST(MoviePlayer, DrawsWithinTheTargetsStride) {
    auto player = load(threeFrames());
    // Rows of 10 pixels in rows of 12: the padding must stay untouched.
    std::vector<uint8_t> pixels(12 * 4 * 7, 0xAB);
    player->render({pixels.data(), 10, 7, 48}, swf::ScaleMode::ExactFit, swf::Quality::High);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            const uint8_t* p = &pixels[size_t(y) * 48 + size_t(x) * 4];
            EXPECT_EQ(p[x < 10 ? 3 : 0], x < 10 ? 255 : 0xAB) << x << "," << y;
        }
}

TEST(MoviePlayer, RefusesBrokenMoviesWithSwfError) {
    std::vector<uint8_t> good = threeFrames().bytes();
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {'F', 'W', 'S'},
        {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0},
        std::vector<uint8_t>(good.begin(), good.begin() + 12),
        // A zlib body cut short.
        [] {
            auto bytes = threeFrames().bytes(Compression::Zlib);
            bytes.resize(bytes.size() / 2);
            return bytes;
        }(),
    };
    for (const auto& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(swf::MoviePlayer::load(bytes), swf::Error);
    }
}

// Frames drawn one after another (the still bottom of the list comes from
// the renderer's cache) must match frames drawn afresh by a new player.
TEST(MoviePlayer, CachedBackdropGivesTheSamePixelsAsDrawingAfresh) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    ShapeBuilder sky;
    sky.fill(sky.addFill(FillStyle::linear(gradientBox(px(40), px(30), px(20), px(15), 90),
                                           Gradient{{{0, rgb(0x80C0FF)}, {255, rgb(0xFFFFFF)}}})));
    sky.rect(0, 0, px(40), px(30));
    DefineShape d;
    d.id = 1;
    d.version = 3;
    d.shape = sky.build();
    movie.add(defineShape(d)).add(square(2, kRed)).add(square(3, kBlue));
    // The sky stays; red moves over it; at frame 4 blue joins the bottom
    // run, at frame 6 the sky moves too.
    movie.add(placeObject2(place(1, 1))).add(placeObject2(place(2, 5))).showFrame();
    for (int f = 1; f < 8; ++f) {
        if (f == 3) movie.add(placeObject2(place(3, 2, Matrix::translate(px(20), px(10)))));
        if (f == 5) movie.add(placeObject2(modify(1, Matrix::translate(px(3), 0))));
        movie.add(placeObject2(modify(5, Matrix::translate(px(3 * f), px(2 * f))))).showFrame();
    }
    const std::vector<uint8_t> bytes = movie.bytes();
    auto stepping = swf::MoviePlayer::load(bytes);
    auto draw = [](const swf::MoviePlayer& player, int width, int height) {
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        player.render({pixels.data(), width, height, width * 4}, swf::ScaleMode::ShowAll,
                      swf::Quality::High);
        return pixels;
    };
    for (uint32_t frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        auto fresh = swf::MoviePlayer::load(bytes);
        fresh->gotoFrame(frame);
        EXPECT_EQ(draw(*stepping, 64, 48), draw(*fresh, 64, 48));
        // Another size in between must neither use nor spoil the cache.
        if (frame == 4) {
            EXPECT_EQ(draw(*stepping, 33, 20), draw(*fresh, 33, 20));
        }
        EXPECT_EQ(draw(*stepping, 64, 48), draw(*fresh, 64, 48));
        stepping->nextFrame(false);
    }
}

}  // namespace
