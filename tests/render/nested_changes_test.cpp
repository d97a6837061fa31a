// A sprite that holds most of the picture while things move inside it: a
// frame is drawn again where the objects inside it that changed were and
// are, not over all the sprite covers, and still gives the pixels of
// drawing every frame whole. A clip layer that comes or goes inside it
// changes all of the sprite; an object with a layer of its own (filters)
// changes all of its layer when anything inside it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame_checks.h"
#include "render/movie_player.h"
#include "swfwriter/display.h"
#include "swfwriter/filters.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;
using render::test::expectChangesGiveTheWholeFrames;

constexpr int kW = 40, kH = 30;  // the stage, in pixels
// Drawn ten times as large, where areas apart are drawn apart.
constexpr int kScale = 10;
constexpr int kFrames = 8;

Tag square(uint16_t id, uint32_t colour, uint8_t alpha = 255) {
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(rgba(colour, alpha)))).rect(0, 0, px(10), px(10));
    DefineShape d;
    d.id = id;
    d.version = 3;
    d.shape = b.build();
    return defineShape(d);
}

// Over a gradient sky, one sprite holds: a still red square at (2, 2) to
// (6, 6); a blue one sliding along the top right; a sprite rocking inside
// it at the bottom right; a clip layer that comes on frame 3 and goes on
// frame 5, over a translucent square; a blurred sprite whose inside moves
// on frame 6; and a clip layer sprite whose mask moves inside it.
std::vector<uint8_t> busySprite() {
    Movie movie(8, Rect{0, px(kW), 0, px(kH)}, 12);
    ShapeBuilder sky;
    sky.fill(sky.addFill(FillStyle::linear(gradientBox(px(kW), px(kH), px(20), px(15), 30),
                                           Gradient{{{0, rgb(0x80C0FF)}, {255, rgb(0xFFF0C0)}}})));
    sky.rect(0, 0, px(kW), px(kH));
    DefineShape d;
    d.id = 1;
    d.version = 3;
    d.shape = sky.build();
    movie.add(defineShape(d))
        .add(square(2, 0xD02020))
        .add(square(3, 0x2020D0))
        .add(square(5, 0x20B020))
        .add(square(6, 0x202020, 160));

    Timeline rocking;
    rocking.add(placeObject2(place(2, 1, Matrix::scale(0.5, 0.5)))).showFrame();
    rocking.add(placeObject2(modify(1, Matrix::scale(0.5, 0.5, px(3), px(2))))).showFrame();
    movie.add(defineSprite(4, rocking));

    Timeline blurredInside;
    for (int f = 0; f < kFrames; ++f) {
        const Matrix at = Matrix::scale(0.3, 0.3, px(f < 6 ? 0 : 2), 0);
        blurredInside.add(placeObject2(f == 0 ? place(3, 1, at) : modify(1, at))).showFrame();
    }
    movie.add(defineSprite(7, blurredInside));

    Timeline slidingMask;
    for (int f = 0; f < kFrames; ++f) {
        const Matrix at = Matrix::scale(0.4, 0.4, px(f), 0);
        slidingMask.add(placeObject2(f == 0 ? place(5, 1, at) : modify(1, at))).showFrame();
    }
    movie.add(defineSprite(8, slidingMask));

    Timeline holder;
    Place blurred = place(7, 6, Matrix::translate(px(12), px(2)));
    blurred.filters = {BlurFilter{2, 2, 1}};
    Place maskSprite = place(8, 7, Matrix::translate(px(2), px(22)));
    maskSprite.clipDepth = 8;
    holder.add(placeObject2(place(2, 1, Matrix::scale(0.4, 0.4, px(2), px(2)))))
        .add(placeObject2(place(3, 2, Matrix::scale(0.3, 0.3, px(25), px(3)))))
        .add(placeObject2(place(4, 3, Matrix::translate(px(25), px(18)))))
        .add(placeObject2(place(6, 5, Matrix::scale(0.6, 0.6, px(8), px(12)))))
        .add(placeObject3(blurred))
        .add(placeObject2(maskSprite))
        .add(placeObject2(place(2, 8, Matrix::scale(0.8, 0.6, px(1), px(22)))))
        .showFrame();
    for (int f = 1; f < kFrames; ++f) {
        holder.add(placeObject2(modify(2, Matrix::scale(0.3, 0.3, px(25 + f), px(3)))));
        if (f == 3) {
            Place clip = place(5, 4, Matrix::scale(0.5, 0.5, px(10), px(14)));
            clip.clipDepth = 5;
            holder.add(placeObject2(clip));
        }
        if (f == 5) holder.add(removeObject2(4));
        holder.showFrame();
    }
    movie.add(defineSprite(10, holder));
    movie.add(placeObject2(place(1, 1))).add(placeObject2(place(10, 2))).showFrame();
    for (int f = 1; f < kFrames; ++f) movie.showFrame();
    return movie.bytes();
}

struct Played {
    std::vector<std::vector<uint8_t>> frames;  // as the host holds them
    std::vector<std::vector<swf::PixelBounds>> changes;
};

Played playKept(const std::vector<uint8_t>& bytes, int frames) {
    auto player = swf::MoviePlayer::load(bytes);
    std::vector<uint8_t> pixels(size_t(kW * kScale) * size_t(kH * kScale) * 4);
    const swf::PixelTarget target{pixels.data(), kW * kScale, kH * kScale, kW * kScale * 4};
    Played played;
    for (int f = 0; f < frames; ++f) {
        played.changes.push_back(
            player->renderChanges(target, swf::ScaleMode::ShowAll, swf::Quality::High));
        played.frames.push_back(pixels);
        player->nextFrame(true);
    }
    return played;
}

// Whether r meets the stage's pixels from (x0, y0) to (x1, y1).
bool meets(const swf::PixelBounds& r, int x0, int y0, int x1, int y1) {
    return r.left < x1 * kScale && x0 * kScale < r.right && r.top < y1 * kScale &&
           y0 * kScale < r.bottom;
}

TEST(NestedChanges, GiveTheWholeFrames) {
    expectChangesGiveTheWholeFrames(busySprite(), 2 * kFrames);
}

TEST(NestedChanges, LeaveOutTheStillObjectsOfAChangedSprite) {
    const Played played = playKept(busySprite(), kFrames);
    for (int f = 1; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        const auto& changed = played.changes[size_t(f)];
        // The sliding square always changes.
        EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                                [&](auto& r) { return meets(r, 26 + f, 4, 27 + f, 5); }));
        // The clip layer coming and going shows or hides a part of all the
        // sprite holds; otherwise the still square is left alone.
        const bool clipCameOrWent = f == 3 || f == 5;
        EXPECT_EQ(std::any_of(changed.begin(), changed.end(),
                              [](auto& r) { return meets(r, 2, 2, 6, 6); }),
                  clipCameOrWent);
        // The blurred sprite's inside moves on frame 6 only.
        if (!clipCameOrWent) {
            EXPECT_EQ(std::any_of(changed.begin(), changed.end(),
                                  [](auto& r) { return meets(r, 12, 2, 13, 3); }),
                      f == 6);
        }
    }
}

// The frames the host holds match drawing them whole only because every
// area named is drawn: leaving any one of them as it was shows.
TEST(NestedChanges, EveryAreaNamedIsNeeded) {
    const Played played = playKept(busySprite(), kFrames);
    int framesOfManyAreas = 0;
    for (int f = 1; f < kFrames; ++f) {
        const auto& changed = played.changes[size_t(f)];
        if (changed.size() < 2) continue;
        ++framesOfManyAreas;
        for (size_t dropped = 0; dropped < changed.size(); ++dropped) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " without area " << dropped);
            std::vector<uint8_t> held = played.frames[size_t(f - 1)];
            for (size_t k = 0; k < changed.size(); ++k) {
                if (k == dropped) continue;
                const swf::PixelBounds& r = changed[k];
                for (int y = r.top; y < r.bottom; ++y) {
                    const size_t at = (size_t(y) * size_t(kW * kScale) + size_t(r.left)) * 4;
                    std::copy_n(&played.frames[size_t(f)][at], (r.right - r.left) * 4, &held[at]);
                }
            }
            EXPECT_NE(held, played.frames[size_t(f)]);
        }
    }
    EXPECT_GT(framesOfManyAreas, 0);
}

}  // namespace
