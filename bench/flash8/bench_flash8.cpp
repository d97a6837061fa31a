// Frames of two small movies built with swfwriter, drawn through
// MoviePlayer at the window's usual size and at full HD:
//  - a 200 x 200 pixel object with a blur of 8 pixels at quality 3 (three
//    box passes each way), beside the same object without the filter;
//  - a full-stage gradient background under a sprite as large as the stage
//    with the multiply blend mode, beside the same sprite drawn normally.
// Each movie moves its object by whole pixels every frame. "Fresh" draws
// every frame from nothing (the object's layer drawn and filtered anew each
// time); the others reuse what they may between frames, as hosts do: the
// moved layer is kept, so only the compositing and the pixels it uncovers
// are drawn again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "render/movie_player.h"
#include "swfwriter/display.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace {

using namespace swfw;

constexpr int kStageW = 745, kStageH = 547;
constexpr int kFrames = 24;

Gradient twoStops(uint32_t from, uint32_t to) {
    Gradient g;
    g.stops = {{0, rgb(from)}, {255, rgb(to)}};
    return g;
}

std::vector<uint8_t> blurMovie(bool filtered) {
    Movie movie(8, Rect{0, px(kStageW), 0, px(kStageH)}, 24);
    movie.add(setBackgroundColor(rgb(0xFFFFFF)));
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::radial(gradientBox(px(200), px(200), px(100), px(100)),
                                       twoStops(0xF0C030, 0x2040D0))));
    b.roundRect(0, 0, px(200), px(200), px(30));
    movie.add(defineShape3(1, b));
    for (int f = 0; f < kFrames; ++f) {
        Place p = f == 0 ? place(1, 1) : modify(1, Matrix{});
        p.matrix = Matrix::translate(px(200 + f), px(150));
        if (filtered && f == 0) p.filters = {BlurFilter{8, 8, 3}};
        movie.add(placeObject3(p));
        movie.showFrame();
    }
    return movie.bytes();
}

std::vector<uint8_t> blendMovie(bool multiply) {
    Movie movie(8, Rect{0, px(kStageW), 0, px(kStageH)}, 24);
    movie.add(setBackgroundColor(rgb(0xFFFFFF)));
    ShapeBuilder back;
    back.fill(back.addFill(FillStyle::linear(
        gradientBox(px(kStageW), px(kStageH), px(kStageW / 2), px(kStageH / 2), 30),
        twoStops(0x80C0F0, 0x204080))));
    back.rect(0, 0, px(kStageW), px(kStageH));
    movie.add(defineShape3(1, back));
    // The layer: a few overlapping translucent discs and a bar, stage-sized.
    ShapeBuilder discs;
    const uint32_t colours[3] = {0xF04040, 0x40F040, 0xF0F040};
    for (int i = 0; i < 3; ++i) {
        discs.fill(discs.addFill(FillStyle::solid(rgba(colours[i], 200))));
        discs.circle(px(200 + 170 * i), px(270), px(180));
    }
    discs.fill(discs.addFill(FillStyle::solid(rgb(0x808080)))).rect(0, 0, px(kStageW), px(40));
    movie.add(defineShape3(2, discs));
    Timeline sprite;
    sprite.add(placeObject2(place(2, 1))).showFrame();
    movie.add(defineSprite(3, sprite));
    movie.add(placeObject2(place(1, 1)));
    for (int f = 0; f < kFrames; ++f) {
        Place p = f == 0 ? place(3, 2) : modify(2, Matrix{});
        p.matrix = Matrix::translate(px(f % 2), 0);
        if (multiply && f == 0) p.blendMode = 3;
        movie.add(placeObject3(p));
        movie.showFrame();
    }
    return movie.bytes();
}

void drawFrames(benchmark::State& state, const std::vector<uint8_t>& bytes, bool reuse = true) {
    const int w = int(state.range(0)), h = int(state.range(1));
    swf::LoadOptions options;
    options.reuseDrawings = reuse;
    auto player = swf::MoviePlayer::load(bytes, nullptr, nullptr, options);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    const swf::PixelTarget target{pixels.data(), w, h, w * 4};
    for (auto _ : state) {
        player->render(target, swf::ScaleMode::ShowAll, swf::Quality::High);
        benchmark::DoNotOptimize(pixels.data());
        player->nextFrame(true);
    }
}

void BM_Object200(benchmark::State& state) {
    drawFrames(state, blurMovie(false));
}
void BM_Object200Blur8Quality3(benchmark::State& state) {
    drawFrames(state, blurMovie(true));
}
void BM_Object200Blur8Quality3Fresh(benchmark::State& state) {
    drawFrames(state, blurMovie(true), false);
}
void BM_StageSpriteMultiplyFresh(benchmark::State& state) {
    drawFrames(state, blendMovie(true), false);
}
void BM_StageSpriteNormal(benchmark::State& state) {
    drawFrames(state, blendMovie(false));
}
void BM_StageSpriteMultiply(benchmark::State& state) {
    drawFrames(state, blendMovie(true));
}

}  // namespace

// The 200 x 200 object stays 200 x 200 pixels at the stage's own size.
BENCHMARK(BM_Object200)->Args({kStageW, kStageH})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Object200Blur8Quality3)->Args({kStageW, kStageH})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Object200Blur8Quality3Fresh)->Args({kStageW, kStageH})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageSpriteMultiplyFresh)
    ->Args({kStageW, kStageH})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageSpriteNormal)
    ->Args({kStageW, kStageH})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageSpriteMultiply)
    ->Args({kStageW, kStageH})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
