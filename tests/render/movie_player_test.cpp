// MoviePlayer as hosts use it: the playhead, going back, sprites advancing
// with their parent, and movies it must refuse.
#include "render/movie_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frame_checks.h"
#include "swf/error.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/filters.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;
using render::test::expectChangesGiveTheWholeFrames;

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

Tag sky(uint16_t id) {
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::linear(gradientBox(px(40), px(30), px(20), px(15), 30),
                                       Gradient{{{0, rgb(0x80C0FF)}, {255, rgb(0xFFF0C0)}}})));
    b.rect(0, 0, px(40), px(30));
    DefineShape d;
    d.id = id;
    d.version = 3;
    d.shape = b.build();
    return defineShape(d);
}

// A sprite animates under still objects, a square moves over them, one
// comes and goes, and a clip layer cuts another.
TEST(MoviePlayer, DrawingOnlyTheChangesGivesTheWholeFrames) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue)).add(square(5, kGreen));
    Timeline spin;
    spin.add(placeObject2(place(2, 1, Matrix::scale(0.5, 0.5)))).showFrame();
    for (int k = 1; k < 4; ++k)
        spin.add(placeObject2(modify(1, Matrix::translate(px(2 * k), px(k))))).showFrame();
    movie.add(defineSprite(4, spin));
    Place clip = place(5, 7, Matrix::translate(px(25), px(2)));
    clip.clipDepth = 8;
    movie.add(placeObject2(place(1, 1)))
        .add(placeObject2(place(4, 2, Matrix::translate(px(4), px(4)))))
        .add(placeObject2(place(3, 3, Matrix::translate(px(8), px(8)))))
        .add(placeObject2(place(2, 5, Matrix::translate(px(20), px(18)))))
        .add(placeObject2(clip))
        .add(placeObject2(place(3, 8, Matrix::translate(px(30), px(5)))))
        .showFrame();
    for (int f = 1; f < 8; ++f) {
        if (f == 3) movie.add(removeObject2(3));
        if (f == 5) movie.add(placeObject2(place(3, 3, Matrix::translate(px(9), px(8)))));
        if (f == 6) movie.add(placeObject2(modify(7, Matrix::translate(px(24), px(3)))));
        movie.add(placeObject2(modify(5, Matrix::translate(px(20 - 2 * f), px(18 - f)))))
            .showFrame();
    }
    expectChangesGiveTheWholeFrames(movie.bytes(), 16);
}

// Objects drawn into layers of their own: a blurred square and one with a
// shadow reach past their shapes, a blend mode mixes with what lies below
// it (drawn again in parts, each part must be composited once), alpha and
// erase act inside a sprite's layer while the sprite animates, and a
// filter changed on a still object counts as a change.
TEST(MoviePlayer, DrawingOnlyTheChangesGivesTheWholeFramesWithLayers) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue)).add(square(5, kGreen));
    Timeline cutout;
    cutout.add(placeObject2(place(3, 1, Matrix::scale(0.8, 0.8))));
    for (int k = 0; k < 3; ++k) {
        Place hole = k == 0 ? place(2, 2, Matrix::scale(0.3, 0.3))
                            : modify(2, Matrix::scale(0.3, 0.3, px(2 * k), px(k)));
        hole.blendMode = k == 2 ? 11 : 12;  // erase, then alpha
        cutout.add(placeObject3(hole)).showFrame();
    }
    movie.add(defineSprite(4, cutout));

    Place multiply = place(3, 2, Matrix::scale(1.5, 1.5, px(3), px(3)));
    multiply.blendMode = 3;
    multiply.cxform = CxForm::alpha(0.7);
    Place blurred = place(2, 3, Matrix::scale(0.6, 0.6, px(2), px(14)));
    blurred.filters = {BlurFilter{3, 3, 2}};
    Place layered = place(4, 4, Matrix::translate(px(24), px(4)));
    layered.blendMode = 2;
    Place shadowed = place(5, 5, Matrix::scale(0.5, 0.5, px(26), px(18)));
    shadowed.filters = {DropShadowFilter{}};
    shadowed.cacheAsBitmap = true;
    movie.add(placeObject2(place(1, 1)))
        .add(placeObject3(multiply))
        .add(placeObject3(blurred))
        .add(placeObject3(layered))
        .add(placeObject3(shadowed))
        .showFrame();
    for (int f = 1; f < 8; ++f) {
        // The blurred square crosses the multiplied one, by fractions of a
        // pixel too.
        movie.add(
            placeObject2(modify(3, Matrix::scale(0.6, 0.6, px(2) + 37 * f, px(14) - 13 * f))));
        if (f == 4) {
            Place glow;
            glow.depth = 5;
            glow.move = true;
            glow.filters = {GlowFilter{}};
            movie.add(placeObject3(glow));
        }
        movie.showFrame();
    }
    expectChangesGiveTheWholeFrames(movie.bytes(), 16);
}

// A clip layer that comes hides what it covers outside its mask, however
// far from the mask that is; one that goes shows it again; one that
// widens its range covers one more depth.
TEST(MoviePlayer, DrawingOnlyTheChangesFollowsClipLayersComingAndGoing) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue)).add(square(5, kGreen));
    movie.add(placeObject2(place(1, 1)))
        .add(placeObject2(place(2, 3, Matrix::translate(px(25), px(15)))))
        .add(placeObject2(place(5, 4, Matrix::translate(px(20), px(2)))))
        .showFrame();
    Place clip = place(3, 2, Matrix::scale(0.5, 0.5, px(2), px(2)));
    clip.clipDepth = 3;
    movie.add(placeObject2(clip)).showFrame();
    Place wider;
    wider.depth = 2;
    wider.move = true;
    wider.clipDepth = 4;
    movie.add(placeObject2(wider)).showFrame();
    movie.add(removeObject2(2)).showFrame();
    expectChangesGiveTheWholeFrames(movie.bytes(), 8);
}

// Layers kept from frame to frame: a filtered sprite moves by whole pixels
// and by fractions, its content changes now and then, it is recoloured,
// scaled, cut by the stage's edge, and a blend-mode object above it keeps
// its layer while the sprite below changes; a layer inside the sprite's is
// kept as well.
TEST(MoviePlayer, KeptLayersGiveTheSamePixelsAsLayersDrawnAfresh) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue));
    Timeline inside;
    Place glowing = place(3, 2, Matrix::scale(0.4, 0.4, px(3), px(3)));
    glowing.filters = {GlowFilter{}};
    inside.add(placeObject2(place(2, 1, Matrix::scale(0.8, 0.8)))).add(placeObject3(glowing));
    for (int k = 0; k < 6; ++k) {
        // Changes that keep the sprite's bounds: another character in the
        // same place, a colour transform, the inner layer moved.
        Place change = modify(1, Matrix::scale(0.8, 0.8));
        if (k == 2) change.characterId = 3;
        if (k == 4) change.cxform = CxForm::alpha(0.6);
        if (k == 2 || k == 4) inside.add(placeObject2(change));
        if (k == 5) inside.add(placeObject2(modify(2, Matrix::scale(0.4, 0.4, px(4), px(3)))));
        inside.showFrame();
    }
    movie.add(defineSprite(4, inside));
    Place shadowed = place(4, 2, Matrix::translate(px(4), px(4)));
    shadowed.filters = {DropShadowFilter{}, BlurFilter{2, 2, 3}};
    Place screen = place(3, 3, Matrix::scale(0.7, 0.7, px(22), px(6)));
    screen.blendMode = 4;
    movie.add(placeObject2(place(1, 1))).add(placeObject3(shadowed)).add(placeObject3(screen));
    movie.showFrame();
    const Matrix moves[] = {
        Matrix::translate(px(6), px(5)),         Matrix::translate(px(6) + 7, px(5) + 13),
        Matrix::translate(px(9) + 3, px(5) + 9), Matrix::scale(1.3, 1.3, px(9), px(5)),
        Matrix::scale(1.3, 1.3, px(12), px(8)),  Matrix::translate(px(33), px(20)),
        Matrix::translate(px(34), px(21) + 11),  Matrix::translate(px(34), px(21) + 11)};
    for (int f = 0; f < 8; ++f) {
        Place p = modify(2, moves[f]);
        if (f == 2) p.cxform = CxForm::alpha(0.5);
        movie.add(placeObject3(p)).showFrame();
    }
    expectChangesGiveTheWholeFrames(movie.bytes(), 18);
}

// A blurred button's layer shows the state the pointer puts it in: a layer
// kept from its up state must not stand for its over state.
TEST(MoviePlayer, KeptLayerOfAButtonFollowsItsState) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue));
    DefineButton2 button;
    button.id = 4;
    button.records = {{.up = true, .hitTest = true, .characterId = 2},
                      {.over = true, .down = true, .characterId = 3}};
    movie.add(defineButton2(button));
    Place blurred = place(4, 2, Matrix::translate(px(10), px(10)));
    blurred.filters = {BlurFilter{2, 2, 1}};
    movie.add(placeObject2(place(1, 1))).add(placeObject3(blurred)).showFrame().showFrame();
    const std::vector<uint8_t> bytes = movie.bytes();
    auto kept = swf::MoviePlayer::load(bytes);
    auto fresh = swf::MoviePlayer::load(bytes, nullptr, nullptr, {.reuseDrawings = false});
    constexpr int kW = 40, kH = 30;
    std::vector<uint8_t> held(kW * kH * 4), expected(held.size());
    auto draw = [&] {
        kept->renderChanges({held.data(), kW, kH, kW * 4}, swf::ScaleMode::ShowAll,
                            swf::Quality::High);
        fresh->render({expected.data(), kW, kH, kW * 4}, swf::ScaleMode::ShowAll,
                      swf::Quality::High);
        EXPECT_TRUE(held == expected);
        return held;
    };
    const std::vector<uint8_t> up = draw();
    for (auto* player : {kept.get(), fresh.get()}) {
        player->mouseMove(px(15), px(15));
        player->nextFrame(true);
    }
    EXPECT_NE(draw(), up);
    for (auto* player : {kept.get(), fresh.get()}) {
        player->mouseMove(px(35), px(25));
        player->nextFrame(true);
    }
    EXPECT_EQ(draw(), up);
}

// What renderChanges names for each frame after the first of a 40 x 30
// movie, drawn into one buffer kept from frame to frame.
std::vector<std::vector<swf::PixelBounds>> changesAfterTheFirstFrame(
    const std::vector<uint8_t>& bytes, int frames) {
    auto player = swf::MoviePlayer::load(bytes);
    constexpr int kW = 40, kH = 30;
    std::vector<uint8_t> pixels(kW * kH * 4);
    const swf::PixelTarget target{pixels.data(), kW, kH, kW * 4};
    player->renderChanges(target, swf::ScaleMode::ShowAll, swf::Quality::High);
    std::vector<std::vector<swf::PixelBounds>> changes;
    for (int f = 1; f < frames; ++f) {
        player->nextFrame(true);
        changes.push_back(
            player->renderChanges(target, swf::ScaleMode::ShowAll, swf::Quality::High));
    }
    return changes;
}

// A sprite that shows the same thing frame after frame (a card of one
// frame) is not drawn again while a square moves elsewhere; one whose
// inside moves is, and what both give matches drawing afresh.
TEST(MoviePlayer, RenderChangesLeavesOutASpriteThatShowsTheSameThing) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue));
    Timeline card;
    card.add(placeObject2(place(2, 1, Matrix::scale(0.5, 0.5)))).showFrame();
    movie.add(defineSprite(4, card));
    Timeline rocking;
    rocking.add(placeObject2(place(2, 1, Matrix::scale(0.5, 0.5)))).showFrame();
    rocking.add(placeObject2(modify(1, Matrix::scale(0.5, 0.5, px(3), px(2))))).showFrame();
    movie.add(defineSprite(5, rocking));
    movie.add(placeObject2(place(1, 1)))
        .add(placeObject2(place(4, 2, Matrix::translate(px(2), px(2)))))
        .add(placeObject2(place(5, 3, Matrix::translate(px(25), px(2)))))
        .add(placeObject2(place(3, 4, Matrix::scale(0.5, 0.5, px(2), px(20)))))
        .showFrame();
    for (int f = 1; f < 6; ++f)
        movie.add(placeObject2(modify(4, Matrix::scale(0.5, 0.5, px(2 + 3 * f), px(20)))))
            .showFrame();
    const std::vector<uint8_t> bytes = movie.bytes();
    auto meets = [](const swf::PixelBounds& r, int x0, int y0, int x1, int y1) {
        return r.left < x1 && x0 < r.right && r.top < y1 && y0 < r.bottom;
    };
    for (const auto& changed : changesAfterTheFirstFrame(bytes, 6)) {
        EXPECT_TRUE(std::none_of(changed.begin(), changed.end(),
                                 [&](auto& r) { return meets(r, 1, 1, 8, 8); }));
        EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                                [&](auto& r) { return meets(r, 26, 3, 29, 6); }));
    }
    expectChangesGiveTheWholeFrames(bytes, 8);
}

// Words lit by a clip layer sliding over them: each frame draws again only
// the strip the clip's edge swept, by whole and part pixels.
TEST(MoviePlayer, RenderChangesOfASlidingClipLayerAreTheStripItsEdgeSwept) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed)).add(square(3, kBlue));
    auto edgeAt = [](int f) { return Matrix::scale(4, 4, px(-30) + 27 * f, px(-5)); };
    Place clip = place(2, 2, edgeAt(0));
    clip.clipDepth = 3;
    movie.add(placeObject2(place(1, 1)))
        .add(placeObject2(clip))
        .add(placeObject2(place(3, 3, Matrix::scale(2.5, 1.5, px(4), px(8)))))
        .showFrame();
    for (int f = 1; f < 8; ++f) movie.add(placeObject2(modify(2, edgeAt(f)))).showFrame();
    const std::vector<uint8_t> bytes = movie.bytes();
    for (const auto& changed : changesAfterTheFirstFrame(bytes, 8)) {
        ASSERT_EQ(changed.size(), 1u);
        // The edge moved 1.35 pixels: it touches 3 columns, within the
        // square's rows.
        EXPECT_LE(changed[0].right - changed[0].left, 3);
        EXPECT_GE(changed[0].top, 8);
        EXPECT_LE(changed[0].bottom, 23);
    }
    expectChangesGiveTheWholeFrames(bytes, 8);
}

// Stroked outlines kept from frame to frame: a framed square moves, turns,
// comes back to where it was, and a still one stays under it.
TEST(MoviePlayer, KeptStrokesFollowTheirObjects) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    ShapeBuilder b;
    LineStyle edge;
    edge.width = 60;
    edge.color = rgb(0x303030);
    b.line(b.addLine(edge)).moveTo(0, 0).lineTo(px(10), px(2)).lineTo(px(6), px(9)).close();
    DefineShape framed;
    framed.id = 2;
    framed.version = 3;
    framed.shape = b.build();
    movie.add(sky(1)).add(defineShape(framed));
    movie.add(placeObject2(place(1, 1)))
        .add(placeObject2(place(2, 2, Matrix::translate(px(12), px(12)))))
        .add(placeObject2(place(2, 3, Matrix::translate(px(3), px(3)))))
        .showFrame();
    const Matrix moves[] = {Matrix::translate(px(5), px(4) + 7), Matrix::rotate(30, 1.5, px(8), 0),
                            Matrix::translate(px(3), px(3)), Matrix::translate(px(3), px(3))};
    for (const Matrix& m : moves) movie.add(placeObject2(modify(3, m))).showFrame();
    expectChangesGiveTheWholeFrames(movie.bytes(), 5);
}

// A host that keeps its frame and now and then draws one elsewhere (a
// print, a preview) gets the right pixels in both, frame after frame.
TEST(MoviePlayer, FramesDrawnElsewhereBetweenKeptFramesAreWhole) {
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(sky(1)).add(square(2, kRed));
    movie.add(placeObject2(place(1, 1))).add(placeObject2(place(2, 2))).showFrame();
    for (int f = 1; f < 6; ++f)
        movie.add(placeObject2(modify(2, Matrix::scale(0.5, 0.5, px(4 * f), px(3 * f)))))
            .showFrame();
    const std::vector<uint8_t> bytes = movie.bytes();
    auto player = swf::MoviePlayer::load(bytes);
    auto fresh = swf::MoviePlayer::load(bytes, nullptr, nullptr, {.reuseDrawings = false});
    constexpr int kW = 40, kH = 30;
    std::vector<uint8_t> kept(kW * kH * 4), elsewhere(kept.size()), expected(kept.size());
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        fresh->render({expected.data(), kW, kH, kW * 4}, swf::ScaleMode::ShowAll,
                      swf::Quality::High);
        if (f % 2 == 1) {
            std::fill(elsewhere.begin(), elsewhere.end(), uint8_t(0));
            player->render({elsewhere.data(), kW, kH, kW * 4}, swf::ScaleMode::ShowAll,
                           swf::Quality::High);
            EXPECT_TRUE(elsewhere == expected);
        }
        player->renderChanges({kept.data(), kW, kH, kW * 4}, swf::ScaleMode::ShowAll,
                              swf::Quality::High);
        EXPECT_TRUE(kept == expected);
        player->nextFrame(true);
        fresh->nextFrame(true);
    }
}

TEST(MoviePlayer, RenderChangesNamesNothingForAStillFrameAndAllForAnotherTarget) {
    Movie movie = tinyMovie();
    movie.add(placeObject2(place(1, 1, Matrix::translate(px(2), px(3))))).showFrame();
    auto player = load(movie);
    std::vector<uint8_t> a(10 * 10 * 4), b(a.size());
    const swf::PixelTarget first{a.data(), 10, 10, 40}, second{b.data(), 10, 10, 40};
    const auto all = std::vector<swf::PixelBounds>{{0, 0, 10, 10}};
    EXPECT_EQ(player->renderChanges(first, swf::ScaleMode::ShowAll, swf::Quality::High), all);
    EXPECT_TRUE(player->renderChanges(first, swf::ScaleMode::ShowAll, swf::Quality::High).empty());
    EXPECT_EQ(player->renderChanges(second, swf::ScaleMode::ShowAll, swf::Quality::High), all);
    EXPECT_EQ(a, b);
    EXPECT_EQ(player->renderChanges(first, swf::ScaleMode::ExactFit, swf::Quality::High), all);
}

}  // namespace
