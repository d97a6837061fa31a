// Fixtures of what SWF 8 added to the display list: blend modes, filters
// and bitmap caching.
#include <utility>

#include "fixtures.h"
#include "swfwriter/bitmap.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace fixtures {

using namespace swfw;

namespace {

constexpr double kPi = 3.14159265358979323846;

Movie stage(int widthPx, int heightPx) {
    Movie movie(8, Rect{0, px(widthPx), 0, px(heightPx)}, 12);
    movie.add(setBackgroundColor(rgb(0xE8E8E8)));
    return movie;
}

Gradient ramp(std::initializer_list<GradientStop> list) {
    Gradient g;
    g.stops = list;
    return g;
}

// Six vertical bars (black to white through colours) under a band that
// fades from transparent to opaque blue: every blend mode meets dark,
// light, saturated and translucent backdrops.
void addBackdrop(Movie& movie, uint16_t id, int widthPx, int heightPx) {
    ShapeBuilder b;
    const uint32_t bars[6] = {0x000000, 0xD02020, 0x20A040, 0x2040D0, 0x808080, 0xFFFFFF};
    for (int i = 0; i < 6; ++i) {
        b.fill(b.addFill(FillStyle::solid(rgb(bars[i]))));
        b.rect(px(widthPx * i / 6), 0, px(widthPx / 6 + 1), px(heightPx));
    }
    b.fill(
        b.addFill(FillStyle::linear(gradientBox(px(widthPx), px(20), px(widthPx / 2), px(10)),
                                    ramp({{0, rgba(0x2040D0, 0)}, {255, rgba(0x2040D0, 255)}}))));
    b.rect(0, 0, px(widthPx), px(20));
    movie.add(defineShape3(id, b));
}

}  // namespace

Bytes blendModes() {
    // Fourteen cells, one per mode from normal (1) to hardlight (14), in a
    // 7 x 2 grid; each holds an orange disc and, overlapping it, a
    // translucent cyan square, both with the cell's mode.
    const int w = 280, h = 120;
    Movie movie = stage(w, h);
    addBackdrop(movie, 1, w, h);
    ShapeBuilder disc;
    disc.fill(disc.addFill(FillStyle::solid(rgb(0xF08020)))).circle(0, 0, px(14));
    movie.add(defineShape3(2, disc));
    ShapeBuilder square;
    square.fill(square.addFill(FillStyle::solid(rgba(0x20E0E0, 160)))).rect(0, 0, px(18), px(18));
    movie.add(defineShape3(3, square));
    // Alpha and erase need a layer to act on: a sprite with the layer mode
    // holding a white square, and the disc with the mode above it.
    for (uint8_t mode : {uint8_t(11), uint8_t(12)}) {
        Timeline t;
        ShapeBuilder white;
        white.fill(white.addFill(FillStyle::solid(rgb(0xFFFFFF))))
            .rect(px(-16), px(-16), px(32), px(32));
        const uint16_t whiteId = mode == 11 ? 4 : 5;
        movie.add(defineShape3(whiteId, white));
        t.add(placeObject2(place(whiteId, 1)));
        ShapeBuilder fade;
        fade.fill(fade.addFill(FillStyle::radial(
                      gradientBox(px(30), px(30), 0, 0),
                      ramp({{0, rgba(0xF08020, 255)}, {255, rgba(0xF08020, 0)}}))))
            .circle(0, 0, px(15));
        const uint16_t fadeId = mode == 11 ? 6 : 7;
        movie.add(defineShape3(fadeId, fade));
        Place p = place(fadeId, 2, Matrix::translate(px(6), px(6)));
        p.blendMode = mode;
        t.add(placeObject3(p)).showFrame();
        movie.add(defineSprite(mode == 11 ? 8 : 9, t));
    }
    movie.add(placeObject2(place(1, 1)));
    uint16_t depth = 2;
    for (uint8_t mode = 1; mode <= 14; ++mode) {
        const int col = (mode - 1) % 7, row = (mode - 1) / 7;
        const int cx = px(20 + 40 * col), cy = px(30 + 60 * row);
        if (mode == 11 || mode == 12) {
            Place layer = place(mode == 11 ? 8 : 9, depth++, Matrix::translate(cx, cy));
            layer.blendMode = 2;
            movie.add(placeObject3(layer));
            continue;
        }
        Place d = place(2, depth++, Matrix::translate(cx, cy));
        d.blendMode = mode;
        movie.add(placeObject3(d));
        Place s = place(3, depth++, Matrix::translate(cx - px(2), cy));
        s.blendMode = mode;
        movie.add(placeObject3(s));
    }
    // An alpha-mode disc straight on the stage has no layer to act on and
    // draws nothing (bottom right corner).
    Place lone = place(2, depth++, Matrix::translate(px(w - 15), px(h - 15)));
    lone.blendMode = 11;
    movie.add(placeObject3(lone));
    movie.showFrame();
    return movie.bytes();
}

namespace {

// A 4 x 3 grid of 70-pixel cells, each showing a star with its own filters.
Bytes filterGrid(const std::vector<std::vector<Filter>>& cells, bool onBars = false) {
    const int w = 280, h = 210;
    Movie movie = stage(w, h);
    if (onBars) {
        addBackdrop(movie, 1, w, h);
        movie.add(placeObject2(place(1, 1)));
    }
    ShapeBuilder star;
    star.fill(star.addFill(FillStyle::linear(gradientBox(px(40), px(40), 0, 0, 90),
                                             ramp({{0, rgb(0xF0C030)}, {255, rgb(0xD04020)}}))));
    star.star(0, 0, px(22), px(10), 5);
    movie.add(defineShape3(2, star));
    uint16_t depth = 2;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int col = int(i % 4), row = int(i / 4);
        Place p = place(2, depth++, Matrix::translate(px(35 + 70 * col), px(35 + 70 * row)));
        p.filters = cells[i];
        movie.add(placeObject3(p));
    }
    movie.showFrame();
    return movie.bytes();
}

Filter shadow(bool inner, bool knockout, bool hide, unsigned passes = 1) {
    DropShadowFilter f;
    f.color = rgba(0x000000, 200);
    f.params.blurX = f.params.blurY = 6;
    f.params.distance = 6;
    f.inner = inner;
    f.params.knockout = knockout;
    f.hideObject = hide;
    f.params.passes = passes;
    return f;
}

Filter glow(bool inner, bool knockout, double strength = 2) {
    GlowFilter f;
    f.color = rgb(0x2060F0);
    f.params.blurX = f.params.blurY = 10;
    f.params.strength = strength;
    f.inner = inner;
    f.params.knockout = knockout;
    f.params.passes = 2;
    return f;
}

Filter bevel(BevelType type, bool knockout) {
    BevelFilter f;
    f.type = type;
    f.params.knockout = knockout;
    f.params.blurX = f.params.blurY = 5;
    f.params.distance = 4;
    f.params.strength = 1.5;
    f.params.passes = 2;
    return f;
}

}  // namespace

Bytes shadowFilters() {
    return filterGrid({
        {shadow(false, false, false)},     // plain shadow
        {shadow(false, false, false, 3)},  // quality 3
        {shadow(true, false, false)},      // inner
        {shadow(false, true, false)},      // knockout
        {shadow(false, false, true)},      // hide object
        {DropShadowFilter{rgba(0x800000, 255), {0, 0, kPi, 8, 1, false, 0}, false, false}},
        {glow(false, false)},                               // outer glow
        {glow(true, false)},                                // inner glow
        {glow(false, true)},                                // knockout glow
        {glow(false, false, 0.5)},                          // weak glow
        {shadow(false, false, false), glow(false, false)},  // in list order
        {glow(false, false), shadow(false, false, false)},
    });
}

Bytes bevelFilters() {
    GradientFilter gradientGlow;
    gradientGlow.stops = {{0, rgba(0xFFFFFF, 0)}, {128, rgba(0x20C0F0, 200)}, {255, rgb(0xF020A0)}};
    gradientGlow.params.blurX = gradientGlow.params.blurY = 12;
    gradientGlow.params.distance = 0;
    gradientGlow.params.strength = 1.5;
    gradientGlow.params.passes = 2;
    GradientFilter innerGlow = gradientGlow;
    innerGlow.type = BevelType::Inner;
    GradientFilter gradientBevel;
    gradientBevel.bevel = true;
    gradientBevel.stops = {{0, rgb(0xFFFFFF)}, {128, rgba(0xFF0000, 0)}, {255, rgb(0x000000)}};
    gradientBevel.params.blurX = gradientBevel.params.blurY = 5;
    gradientBevel.params.strength = 1.5;
    gradientBevel.type = BevelType::Inner;
    gradientBevel.params.passes = 2;
    GradientFilter fullBevel = gradientBevel;
    fullBevel.type = BevelType::Full;
    BevelFilter coloured = std::get<BevelFilter>(bevel(BevelType::Inner, false));
    coloured.highlight = rgb(0xF0F080);
    coloured.shadow = rgba(0x402080, 160);
    coloured.params.angle = 3 * kPi / 2;
    return filterGrid(
        {
            {bevel(BevelType::Inner, false)},
            {bevel(BevelType::Outer, false)},
            {bevel(BevelType::Full, false)},
            {bevel(BevelType::Inner, true)},
            {bevel(BevelType::Outer, true)},
            {coloured},
            {gradientGlow},
            {innerGlow},
            {gradientBevel},
            {fullBevel},
            {bevel(BevelType::Inner, false), shadow(false, false, false)},
            {},
        },
        true);
}

Bytes imageFilters() {
    ConvolutionFilter sharpen;
    sharpen.matrix = {0, -1, 0, -1, 5, -1, 0, -1, 0};
    ConvolutionFilter edges;
    edges.matrix = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
    edges.bias = 128;
    edges.preserveAlpha = false;
    edges.clamp = false;
    edges.defaultColor = rgba(0x00FF00, 255);
    ConvolutionFilter emboss;
    emboss.columns = 3;
    emboss.rows = 1;
    emboss.matrix = {-2, 1, 1};
    emboss.divisor = 0;  // acts as 1
    ColorMatrixFilter grey;
    for (int row = 0; row < 3; ++row) {
        grey.matrix[size_t(row) * 5 + 0] = 0.3f;
        grey.matrix[size_t(row) * 5 + 1] = 0.59f;
        grey.matrix[size_t(row) * 5 + 2] = 0.11f;
        grey.matrix[size_t(row) * 5 + 3] = 0;
    }
    ColorMatrixFilter swapAndFade;
    swapAndFade.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0};
    ColorMatrixFilter offsets;
    offsets.matrix = {1, 0, 0, 0, 60, 0, 1, 0, 0, -60, 0, 0, 1, 0, 0, 0, 0, 0, 1, 40};
    return filterGrid(
        {
            {BlurFilter{4, 4, 1}},
            {BlurFilter{4, 4, 3}},
            {BlurFilter{16, 0, 2}},
            {BlurFilter{2.5, 9.5, 1}},
            {sharpen},
            {edges},
            {emboss},
            {BlurFilter{8, 8, 0}},  // quality 0: no blur
            {grey},
            {swapAndFade},
            {offsets},
            {grey, BlurFilter{6, 6, 2}},
        },
        true);
}

Bytes buttonEffects() {
    // A DefineButton2 whose up state has a glowing body and, over it, a
    // difference-mode arrow; beside it a cached, rotated sprite of the same.
    const int w = 200, h = 120;
    Movie movie = stage(w, h);
    addBackdrop(movie, 1, w, h);
    movie.add(placeObject2(place(1, 1)));
    ShapeBuilder body;
    body.fill(body.addFill(FillStyle::solid(rgb(0x30A050))))
        .roundRect(0, 0, px(70), px(40), px(10));
    movie.add(defineShape3(2, body));
    ShapeBuilder arrow;
    arrow.fill(arrow.addFill(FillStyle::solid(rgb(0xFFFFFF))));
    arrow.moveTo(px(25), px(8)).lineTo(px(50), px(20)).lineTo(px(25), px(32)).close();
    movie.add(defineShape3(3, arrow));
    DefineButton2 b;
    b.id = 4;
    GlowFilter g;
    g.color = rgb(0xFFE020);
    g.params.blurX = g.params.blurY = 8;
    g.params.passes = 2;
    b.records = {{.up = true, .hitTest = true, .characterId = 2, .depth = 1, .filters = {g}},
                 {.up = true, .characterId = 3, .depth = 2, .blendMode = 7}};
    movie.add(defineButton2(b));
    Timeline t;
    t.add(placeObject2(place(2, 1)));
    t.add(placeObject2(place(3, 2))).showFrame();
    movie.add(defineSprite(5, t));
    movie.add(placeObject2(place(4, 2, Matrix::translate(px(15), px(40)))));
    Place cached = place(5, 3, Matrix::rotate(20, 1, px(120), px(30)));
    cached.cacheAsBitmap = true;
    cached.cxform = CxForm::alpha(0.6);
    movie.add(placeObject3(cached));
    movie.showFrame();
    return movie.bytes();
}

}  // namespace fixtures

namespace fixtures {

Bytes formatEdgeCases() {
    const int w = 240, h = 160;
    Movie movie = stage(w, h);
    uint16_t id = 1, depth = 1;
    auto add = [&](const ShapeBuilder& b, int version = 4) {
        DefineShape d;
        d.id = id;
        d.version = version;
        d.shape = b.build();
        movie.add(defineShape(d));
        movie.add(placeObject2(place(id, depth++)));
        ++id;
    };
    // Gradients: equal ratios (a hard step), decreasing ratios (the late
    // stop is held at the ratio before it), fifteen stops (SWF 8).
    const std::vector<Gradient> gradients = {
        ramp(
            {{0, rgb(0xD02020)}, {128, rgb(0xD02020)}, {128, rgb(0x2020D0)}, {255, rgb(0x2020D0)}}),
        ramp({{0, rgb(0xD02020)}, {200, rgb(0x20D020)}, {60, rgb(0x2020D0)}, {255, rgb(0xF0F0F0)}}),
        [] {
            Gradient g;
            for (int i = 0; i < 15; ++i)
                g.stops.push_back({uint8_t(i * 255 / 14), i % 2 ? rgb(0x202020) : rgb(0xF0C020)});
            return g;
        }(),
    };
    for (size_t i = 0; i < gradients.size(); ++i) {
        ShapeBuilder b;
        const int y = px(10 + 25 * int(i));
        b.fill(b.addFill(
            FillStyle::linear(gradientBox(px(100), px(20), px(60), y + px(10)), gradients[i])));
        b.rect(px(10), y, px(100), px(20));
        add(b);
    }
    // Strokes of 0 (hairline), 0.3, 0.7, 1 and 2.5 pixels: the thin ones all
    // one pixel wide and solid.
    const int widths[5] = {0, 6, 14, 20, 50};
    for (int i = 0; i < 5; ++i) {
        ShapeBuilder b;
        LineStyle s;
        s.width = uint16_t(widths[i]);
        s.color = rgb(0x203060);
        b.line(b.addLine(s)).moveTo(px(130), px(12 + 8 * i)).lineTo(px(230), px(18 + 8 * i));
        add(b);
    }
    // A colour transform adding to alpha: a quarter-opaque square made
    // fully opaque, and an opaque one made half transparent by a negative add.
    for (int i = 0; i < 2; ++i) {
        ShapeBuilder b;
        b.fill(b.addFill(FillStyle::solid(rgba(0x30A050, i == 0 ? 64 : 255))));
        b.rect(0, 0, px(30), px(30));
        DefineShape d;
        d.id = id;
        d.version = 3;
        d.shape = b.build();
        movie.add(defineShape(d));
        Place p = place(id, depth++, Matrix::translate(px(10 + 40 * i), px(90)));
        CxForm cx;
        cx.addA = i == 0 ? 192 : -128;
        p.cxform = cx;
        movie.add(placeObject2(p));
        ++id;
    }
    // A 2 x 2 bitmap drawn 30 pixels wide: smoothed, not smoothed.
    Image checker{2, 2, {255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 255}};
    const uint16_t bitmapId = 100;
    movie.add(defineBitsLossless(bitmapId, checker));
    for (int i = 0; i < 2; ++i) {
        ShapeBuilder b;
        const int x = px(100 + 40 * i), y = px(90);
        b.fill(b.addFill(
            FillStyle::bitmap(bitmapId, bitmapBox(2, 2, px(30), px(30), x, y), false, i == 0)));
        b.rect(x, y, px(30), px(30));
        add(b);
    }
    // A bitmap too large for any player (10000 x 10000 pixels) is left out,
    // and so is the fill that shows it; the frame around it still draws.
    Encoder huge;
    huge.u16(101);
    huge.u8(5);
    huge.u16(10000);
    huge.u16(10000);
    huge.bytes(std::vector<uint8_t>{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    movie.add(Tag{kDefineBitsLossless2, huge.take(), true});
    ShapeBuilder framed;
    LineStyle edge;
    edge.width = 40;
    edge.color = rgb(0xC03030);
    framed.line(framed.addLine(edge));
    framed.fill(framed.addFill(
        FillStyle::bitmap(101, bitmapBox(10000, 10000, px(40), px(30), px(185), px(90)))));
    framed.rect(px(185), px(90), px(40), px(30));
    add(framed);
    movie.showFrame();
    return movie.bytes();
}

}  // namespace fixtures
