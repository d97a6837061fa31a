// Differential check of what the renderer reuses between frames: the input
// is read as a small movie of our writer's (shapes and an animated sprite
// placed at a few depths, each frame moving, scaling, recolouring them, and
// giving or taking away blend modes, filters, bitmap caching and clip
// layers). One player draws it as a host keeps it, each frame over the last
// (the frame kept, layers of objects with effects reused); another draws
// every frame from nothing. Every frame must come out the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/movie_player.h"
#include "swf/error.h"
#include "swfwriter/display.h"
#include "swfwriter/error.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;

constexpr int kStageW = 64, kStageH = 48;
constexpr uint16_t kSprite = 10;
constexpr int kShapes = 3;
constexpr int kDepths = 5;

Rgba colour(FuzzedDataProvider& in) {
    return rgba(in.ConsumeIntegral<uint32_t>() & 0xFFFFFF, in.ConsumeIntegral<uint8_t>());
}

double amount(FuzzedDataProvider& in, double most) {
    return in.ConsumeIntegralInRange<int>(0, 64) * most / 64;
}

Filter filter(FuzzedDataProvider& in) {
    const unsigned passes = in.ConsumeIntegralInRange<unsigned>(0, 3);
    const double blurX = amount(in, 12), blurY = amount(in, 12);
    const double angle = amount(in, 6.28), distance = amount(in, 16) - 8;
    const double strength = amount(in, 4);
    const bool knockout = in.ConsumeBool();
    const ShadowParams params{blurX, blurY, angle, distance, strength, knockout, passes};
    switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0:
            return BlurFilter{blurX, blurY, passes};
        case 1:
            return DropShadowFilter{colour(in), params, in.ConsumeBool(), in.ConsumeBool()};
        case 2:
            return GlowFilter{colour(in), params, in.ConsumeBool()};
        case 3:
            return BevelFilter{colour(in), colour(in), params,
                               BevelType(in.ConsumeIntegralInRange(0, 2))};
        case 4: {
            GradientFilter g;
            g.bevel = in.ConsumeBool();
            g.stops = {{0, colour(in)}, {in.ConsumeIntegral<uint8_t>(), colour(in)}};
            g.params = params;
            g.type = BevelType(in.ConsumeIntegralInRange(0, 2));
            return g;
        }
        case 5: {
            ConvolutionFilter c;
            for (int i = 0; i < 9; ++i)
                c.matrix.push_back(float(in.ConsumeIntegralInRange(-4, 4)) / 2);
            c.divisor = float(in.ConsumeIntegralInRange(1, 4));
            c.bias = float(in.ConsumeIntegralInRange(-32, 32));
            c.defaultColor = colour(in);
            c.clamp = in.ConsumeBool();
            c.preserveAlpha = in.ConsumeBool();
            return c;
        }
        default: {
            ColorMatrixFilter m;
            for (float& f : m.matrix) f = float(in.ConsumeIntegralInRange(-8, 8)) / 4;
            m.matrix[4] = m.matrix[9] = float(in.ConsumeIntegralInRange(-64, 64));
            return m;
        }
    }
}

// A change to the object at a depth: placed anew, moved, given effects or
// removed; most fields only sometimes, as authoring tools write them.
Tag change(FuzzedDataProvider& in, uint16_t depth, bool placed) {
    Place p;
    p.depth = depth;
    p.move = placed;
    if (!placed || in.ConsumeIntegralInRange(0, 7) == 0)
        p.characterId = uint16_t(in.ConsumeIntegralInRange(1, kShapes + 1));
    if (p.characterId == kShapes + 1) p.characterId = kSprite;
    if (!placed || in.ConsumeBool()) {
        // Whole and part pixels both: a layer stands on whole pixels either way.
        const int32_t x = in.ConsumeIntegralInRange(-200, 1300);
        const int32_t y = in.ConsumeIntegralInRange(-200, 1000);
        if (in.ConsumeIntegralInRange(0, 3) == 0)
            p.matrix =
                Matrix::rotate(in.ConsumeIntegralInRange(0, 359), amount(in, 2) + 0.25, x, y);
        else
            p.matrix = Matrix::translate(x, y);
    }
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        CxForm c;
        c.multR = in.ConsumeIntegralInRange(0, 256);
        c.multA = in.ConsumeIntegralInRange(0, 256);
        c.addG = in.ConsumeIntegralInRange(-255, 255);
        c.addA = in.ConsumeIntegralInRange(-64, 64);
        p.cxform = c;
    }
    if (in.ConsumeIntegralInRange(0, 2) == 0)
        p.blendMode = uint8_t(in.ConsumeIntegralInRange(0, 14));
    if (in.ConsumeIntegralInRange(0, 3) == 0) p.cacheAsBitmap = in.ConsumeBool();
    if (in.ConsumeIntegralInRange(0, 2) == 0) {
        const int count = in.ConsumeIntegralInRange(0, 2);
        for (int i = 0; i < count; ++i) p.filters.push_back(filter(in));
    }
    if (!placed && in.ConsumeIntegralInRange(0, 7) == 0)
        p.clipDepth = uint16_t(depth + in.ConsumeIntegralInRange(1, 3));
    if (in.ConsumeIntegralInRange(0, 9) == 0) p.visible = in.ConsumeBool();
    return placeObject3(p);
}

std::vector<uint8_t> movieFrom(FuzzedDataProvider& in) {
    Movie movie(8, Rect{0, px(kStageW), 0, px(kStageH)}, 24);
    movie.add(setBackgroundColor(rgb(in.ConsumeIntegral<uint32_t>() & 0xFFFFFF)));
    for (uint16_t id = 1; id <= kShapes; ++id) {
        ShapeBuilder b;
        Gradient g;
        g.stops = {{0, colour(in)}, {255, colour(in)}};
        b.fill(b.addFill(id == 2 ? FillStyle::radial(gradientBox(px(30), px(30), px(15), px(15)), g)
                                 : FillStyle::solid(colour(in))));
        if (id == 3)
            b.circle(px(10), px(10), px(amount(in, 20) + 1));
        else
            b.rect(0, 0, px(amount(in, 40) + 1), px(amount(in, 30) + 1));
        movie.add(defineShape3(id, b));
    }
    // The sprite plays frames of its own, with effects inside it too (alpha
    // and erase act on a layer of their parent's).
    Timeline sprite;
    const int spriteFrames = in.ConsumeIntegralInRange(1, 4);
    bool placed[kDepths + 1] = {};
    for (int f = 0; f < spriteFrames; ++f) {
        for (uint16_t depth = 1; depth <= 2; ++depth) {
            if (!in.ConsumeBool()) continue;
            Place p;
            p.depth = depth;
            p.move = placed[depth];
            if (!placed[depth]) p.characterId = uint16_t(in.ConsumeIntegralInRange(1, kShapes));
            p.matrix = Matrix::translate(in.ConsumeIntegralInRange(-100, 500),
                                         in.ConsumeIntegralInRange(-100, 400));
            if (in.ConsumeBool()) p.blendMode = uint8_t(in.ConsumeIntegralInRange(0, 14));
            if (in.ConsumeIntegralInRange(0, 3) == 0) p.filters = {filter(in)};
            sprite.add(placeObject3(p));
            placed[depth] = true;
        }
        sprite.showFrame();
    }
    movie.add(defineSprite(kSprite, sprite));

    bool onStage[kDepths + 1] = {};
    const int frames = in.ConsumeIntegralInRange(1, 6);
    for (int f = 0; f < frames; ++f) {
        for (uint16_t depth = 1; depth <= kDepths; ++depth) {
            const int what = in.ConsumeIntegralInRange(0, 5);
            if (what == 0 && onStage[depth]) {
                movie.add(removeObject2(depth));
                onStage[depth] = false;
            } else if (what >= 3) {
                movie.add(change(in, depth, onStage[depth]));
                onStage[depth] = true;
            }
        }
        movie.showFrame();
    }
    return movie.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<uint8_t> bytes;
    try {
        bytes = movieFrom(in);
    } catch (const swfw::Error&) {
        return 0;  // a field the writer cannot encode
    }
    const int width = in.ConsumeIntegralInRange(8, 96), height = in.ConsumeIntegralInRange(8, 72);
    const auto scale = in.ConsumeBool() ? swf::ScaleMode::ShowAll : swf::ScaleMode::NoBorder;
    const auto quality = in.ConsumeBool() ? swf::Quality::High : swf::Quality::Low;
    auto kept = swf::MoviePlayer::load(bytes);
    auto fresh = swf::MoviePlayer::load(bytes, nullptr, nullptr, {.reuseDrawings = false});
    std::vector<uint8_t> keptPixels(size_t(width) * size_t(height) * 4);
    std::vector<uint8_t> freshPixels(keptPixels.size());
    const swf::PixelTarget keptTarget{keptPixels.data(), width, height, width * 4};
    const swf::PixelTarget freshTarget{freshPixels.data(), width, height, width * 4};
    for (uint32_t f = 0; f < 2 * fresh->frameCount() + 2; ++f) {
        kept->renderChanges(keptTarget, scale, quality);
        fresh->render(freshTarget, scale, quality);
        if (keptPixels != freshPixels) __builtin_trap();
        kept->nextFrame(true);
        fresh->nextFrame(true);
    }
    return 0;
}
