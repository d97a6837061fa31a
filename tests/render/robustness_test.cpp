// Movies built to hurt the renderer: self-reference, deep masks, absurd
// scales and dangling references. Each must draw in bounded time and memory
// or be refused with swf::Error; a crash or hang here is a bug. The second
// test replays every input that ever tripped the renderer (regressions/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/movie_player.h"
#include "swf/error.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/morph_shape.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape_builder.h"
#include "swfwriter/text.h"

namespace {

using namespace swfw;

Movie smallMovie() {
    return Movie(8, Rect{0, px(100), 0, px(80)}, 12);
}

Tag disc(uint16_t id, int lineWidth = 0) {
    ShapeBuilder b;
    if (lineWidth) {
        LineStyle line;
        line.width = static_cast<uint16_t>(lineWidth);
        b.line(b.addLine(line));
    }
    b.fill(b.addFill(FillStyle::solid(rgb(0x4080C0)))).circle(px(20), px(20), px(15));
    DefineShape d;
    d.id = id;
    d.shape = b.build();
    return defineShape(d);
}

// Plays a few frames and draws each at two sizes; returns whether anything
// was drawn over the background.
void playAndDraw(const std::vector<uint8_t>& bytes) {
    auto player = swf::MoviePlayer::load(bytes);
    std::vector<uint8_t> pixels(640 * 480 * 4);
    for (int frame = 0; frame < 3; ++frame) {
        player->render({pixels.data(), 640, 480, 640 * 4}, swf::ScaleMode::ShowAll,
                       swf::Quality::High);
        player->render({pixels.data(), 33, 17, 33 * 4}, swf::ScaleMode::NoBorder,
                       swf::Quality::Low);
        player->nextFrame(true);
    }
}

std::vector<uint8_t> selfPlacingSprites() {
    // Sprite 2 places itself and sprite 3; sprite 3 places sprite 2 twice.
    Movie movie = smallMovie();
    movie.add(disc(1));
    Timeline two, three;
    two.add(placeObject2(place(1, 1))).add(placeObject2(place(2, 2, Matrix::scale(0.9, 0.9))));
    two.add(placeObject2(place(3, 3))).showFrame();
    three.add(placeObject2(place(2, 1))).add(placeObject2(place(2, 2))).showFrame();
    movie.add(defineSprite(2, two)).add(defineSprite(3, three));
    movie.add(placeObject2(place(2, 1))).showFrame();
    return movie.bytes();
}

std::vector<uint8_t> selfContainingButton() {
    // A button whose up state shows the button itself, twice.
    Movie movie = smallMovie();
    movie.add(disc(1));
    DefineButton2 b;
    b.id = 2;
    b.records = {{.up = true, .characterId = 1, .depth = 1},
                 {.up = true, .characterId = 2, .depth = 2},
                 {.up = true, .characterId = 2, .depth = 3, .matrix = Matrix::translate(5, 5)}};
    movie.add(defineButton2(b)).add(placeObject2(place(2, 1))).showFrame();
    return movie.bytes();
}

std::vector<uint8_t> thousandsOfMasks() {
    // Every depth is a clip layer over all the depths above it.
    Movie movie = smallMovie();
    movie.add(disc(1));
    for (uint16_t depth = 1; depth <= 3000; ++depth) {
        Place p = place(1, depth, Matrix::translate(depth % 50, 0));
        p.clipDepth = 65535;
        movie.add(placeObject2(p));
    }
    movie.showFrame();
    return movie.bytes();
}

std::vector<uint8_t> absurdScales() {
    Movie movie = smallMovie();
    movie.add(disc(1, px(3)));
    // Nearly the largest scale a matrix holds, a zero scale, and a shear.
    movie.add(placeObject2(place(1, 1, Matrix::scale(16000, 16000, px(-5000), px(-5000)))));
    movie.add(placeObject2(place(1, 2, Matrix::scale(0, 0))));
    movie.add(placeObject2(place(1, 3, Matrix{1, 16000, -16000, 1, 0, 0})));
    movie.add(placeObject2(place(1, 4, Matrix::scale(1e-4, 16000))));
    movie.showFrame();
    return movie.bytes();
}

std::vector<uint8_t> danglingReferences() {
    Movie movie = smallMovie();
    // A bitmap fill of a shape, a gradient squeezed to nothing, text in a
    // "font" that is a shape, and objects of characters never defined.
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::bitmap(1, Matrix::scale(20, 20)))).rect(0, 0, px(40), px(40));
    Gradient g;
    g.stops = {{0, rgb(0xFF0000)}, {255, rgb(0x0000FF)}};
    b.fill(b.addFill(FillStyle::linear(Matrix::scale(0, 0), g))).rect(px(40), 0, px(40), px(40));
    DefineShape d;
    d.id = 1;
    d.version = 3;
    d.shape = b.build();
    movie.add(defineShape(d));
    DefineText t;
    t.id = 2;
    TextRecord r;
    r.fontId = 1;
    r.height = px(12);
    r.color = rgb(0);
    r.x = 0;
    r.y = px(20);
    r.glyphs = {{7, 100}, {70000, 100}};
    t.records = {r};
    movie.add(defineText(t));
    movie.add(placeObject2(place(1, 1))).add(placeObject2(place(2, 2)));
    movie.add(placeObject2(place(999, 3)));
    movie.showFrame();
    return movie.bytes();
}

std::vector<uint8_t> mismatchedMorph() {
    // The end shape cut short: fewer edges than the start.
    Movie movie = smallMovie();
    ShapeBuilder start, end;
    start.addFill(FillStyle::solid(rgb(0)));
    end.addFill(FillStyle::solid(rgb(0)));
    start.fill(1).rect(0, 0, px(30), px(30)).moveTo(px(40), 0).lineTo(px(50), px(10));
    end.fill(1).rect(0, 0, px(40), px(40)).moveTo(px(40), 0).lineTo(px(50), px(10));
    DefineMorphShape m;
    m.id = 1;
    m.fills = {MorphFillStyle::solid(rgb(0xFF0000), rgb(0x00FF00))};
    m.start = start.build().records;
    m.end = movesAndEdges(end.build().records);
    Tag tag = defineMorphShape(m);
    tag.body.erase(tag.body.end() - 4, tag.body.end());
    movie.add(tag);
    Place p = place(1, 1);
    p.ratio = 16000;
    movie.add(placeObject2(p)).showFrame();
    return movie.bytes();
}

TEST(Robustness, HostileMoviesDrawOrAreRefused) {
    const struct {
        const char* name;
        std::vector<uint8_t> (*movie)();
    } cases[] = {
        {"self-placing sprites", selfPlacingSprites},
        {"self-containing button", selfContainingButton},
        {"thousands of masks", thousandsOfMasks},
        {"absurd scales", absurdScales},
        {"dangling references", danglingReferences},
        {"mismatched morph", mismatchedMorph},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            playAndDraw(c.movie());
        } catch (const swf::Error& e) {
            SUCCEED() << e.what();
        }
    }
}

TEST(Robustness, RegressionInputsNoLongerFault) {
    // A missing or empty folder would replay nothing and pass.
    ASSERT_TRUE(std::filesystem::is_directory(MIVO_RENDER_REGRESSIONS)) << MIVO_RENDER_REGRESSIONS;
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MIVO_RENDER_REGRESSIONS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".swf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        try {
            playAndDraw(bytes);
        } catch (const swf::Error&) {
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no regression inputs in " << MIVO_RENDER_REGRESSIONS;
}

}  // namespace
