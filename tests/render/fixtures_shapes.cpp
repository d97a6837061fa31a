#include <utility>

#include "fixtures.h"
#include "swfwriter/display.h"
#include "swfwriter/morph_shape.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace fixtures {

using namespace swfw;

namespace {

// 200 x 150 pixels, light grey, one frame unless the fixture adds more.
Movie smallMovie(uint8_t version = 8, int widthPx = 200, int heightPx = 150) {
    Movie movie(version, Rect{0, px(widthPx), 0, px(heightPx)}, 12);
    movie.add(setBackgroundColor(rgb(0xE8E8E8)));
    return movie;
}

Tag shapeTag(uint16_t id, const ShapeBuilder& b, int version = 3, bool nonzero = false) {
    DefineShape d;
    d.id = id;
    d.version = version;
    d.shape = b.build();
    d.fillWindingRule = nonzero;
    return defineShape(d);
}

Gradient stops(std::initializer_list<GradientStop> list, SpreadMode spread = SpreadMode::Pad,
               InterpolationMode mode = InterpolationMode::Normal) {
    Gradient g;
    g.stops = list;
    g.spread = spread;
    g.interpolation = mode;
    return g;
}

}  // namespace

Bytes solidFills() {
    Movie movie = smallMovie();
    // A frame with a square hole: two contours of one fill.
    ShapeBuilder hole;
    hole.fill(hole.addFill(FillStyle::solid(rgb(0xD03030))));
    hole.rect(px(10), px(10), px(80), px(60)).rect(px(30), px(25), px(40), px(30));
    movie.add(shapeTag(1, hole));

    // Two colours meeting along one edge that carries both: blue left of
    // the middle, green right of it, outlined clockwise on screen.
    ShapeBuilder split;
    const uint32_t blue = split.addFill(FillStyle::solid(rgb(0x3050D0)));
    const uint32_t green = split.addFill(FillStyle::solid(rgb(0x30A040)));
    const int x0 = px(110), x1 = px(150), x2 = px(190), y0 = px(10), y1 = px(70);
    split.fill0(0).fill1(blue).moveTo(x0, y0).lineTo(x1, y0);
    split.fill1(green).lineTo(x2, y0).lineTo(x2, y1).lineTo(x1, y1);
    split.fill1(blue).lineTo(x0, y1).lineTo(x0, y0);
    split.fill0(green).fill1(blue).moveTo(x1, y0).curveTo(px(165), px(40), x1, y1);
    movie.add(shapeTag(2, split));

    // Curves and a translucent disc over a star.
    ShapeBuilder star;
    star.fill(star.addFill(FillStyle::solid(rgb(0xF0B020))));
    star.star(px(50), px(110), px(35), px(15), 5);
    movie.add(shapeTag(3, star, 1));
    ShapeBuilder disc;
    disc.fill(disc.addFill(FillStyle::solid(rgba(0x2040C0, 128))));
    disc.circle(px(70), px(110), px(25));
    movie.add(shapeTag(4, disc));

    // Two overlapping squares drawn the same way round: nonzero winding (a
    // DefineShape4 flag) fills the overlap, even-odd leaves it empty.
    for (int i = 0; i < 2; ++i) {
        ShapeBuilder twice;
        twice.fill(twice.addFill(FillStyle::solid(rgb(0x8030A0))));
        const int x = px(110 + 45 * i);
        twice.rect(x, px(85), px(25), px(25)).rect(x + px(12), px(97), px(25), px(25));
        movie.add(shapeTag(static_cast<uint16_t>(5 + i), twice, 4, i == 0));
    }
    for (uint16_t id = 1; id <= 6; ++id) movie.add(placeObject2(place(id, id)));
    movie.showFrame();
    return movie.bytes();
}

Bytes gradients() {
    Movie movie = smallMovie();
    const GradientStop red{0, rgb(0xE02020)}, yellow{128, rgb(0xF0E040)}, blue{255, rgb(0x2040E0)};
    struct Cell {
        FillStyle fill;
    };
    const int w = px(60), h = px(60);
    auto box = [&](int col, int row) { return std::pair{px(5 + 65 * col), px(10 + 70 * row)}; };
    auto cell = [&](int col, int row, int boxW, int boxH, double degrees = 0) {
        auto [x, y] = box(col, row);
        return gradientBox(boxW, boxH, x + w / 2, y + h / 2, degrees);
    };
    const FillStyle fills[6] = {
        FillStyle::linear(cell(0, 0, w, h, 45), stops({red, yellow, blue})),
        FillStyle::radial(cell(1, 0, w, h), stops({yellow, blue})),
        FillStyle::focal(cell(2, 0, w, h),
                         [&] {
                             Gradient g = stops({{0, rgb(0xFFFFFF)}, {255, rgb(0x104080)}});
                             g.focalPoint = 0.7;
                             return g;
                         }()),
        FillStyle::linear(cell(0, 1, w / 3, h), stops({red, blue}, SpreadMode::Reflect)),
        FillStyle::radial(cell(1, 1, w / 2, h / 2), stops({yellow, blue}, SpreadMode::Repeat)),
        // The same red to blue in linear RGB: brighter in the middle.
        FillStyle::linear(cell(2, 1, w, h),
                          stops({red, blue}, SpreadMode::Pad, InterpolationMode::Linear)),
    };
    for (int i = 0; i < 6; ++i) {
        ShapeBuilder b;
        b.fill(b.addFill(fills[i]));
        auto [x, y] = box(i % 3, i / 3);
        b.rect(x, y, w, h);
        movie.add(shapeTag(static_cast<uint16_t>(i + 1), b, 4));
        movie.add(placeObject2(place(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1))));
    }
    movie.showFrame();
    return movie.bytes();
}

Bytes strokes() {
    Movie movie = smallMovie();
    const Rgba ink = rgb(0x202060);
    ShapeBuilder b;
    // Caps: none, round, square on three thick horizontal lines.
    const CapStyle caps[3] = {CapStyle::None, CapStyle::Round, CapStyle::Square};
    for (int i = 0; i < 3; ++i) {
        LineStyle s;
        s.width = static_cast<uint16_t>(px(10));
        s.color = ink;
        s.startCap = s.endCap = caps[i];
        b.line(b.addLine(s)).moveTo(px(20), px(15 + 18 * i)).lineTo(px(80), px(15 + 18 * i));
    }
    // Joins: round, bevel, miter (limit 3: the sharp middle tip is beveled).
    const JoinStyle joins[3] = {JoinStyle::Round, JoinStyle::Bevel, JoinStyle::Miter};
    for (int i = 0; i < 3; ++i) {
        LineStyle s;
        s.width = static_cast<uint16_t>(px(8));
        s.color = rgb(0xB03020);
        s.join = joins[i];
        const int x = px(105 + 32 * i);
        b.line(b.addLine(s))
            .moveTo(x, px(60))
            .lineTo(x + px(10), px(15))
            .lineTo(x + px(16), px(60));
        b.moveTo(x, px(75)).lineTo(x + px(12), px(68)).lineTo(x + px(24), px(75));
    }
    // A hairline rectangle: one pixel wide whatever the scale.
    LineStyle hair;
    hair.width = 0;
    hair.color = rgb(0x000000);
    b.line(b.addLine(hair)).rect(px(20), px(90), px(60), px(40));
    // A closed curve with a gradient-filled stroke.
    LineStyle painted;
    painted.width = static_cast<uint16_t>(px(6));
    painted.fill = FillStyle::linear(gradientBox(px(60), px(40), px(140), px(110)),
                                     stops({{0, rgb(0x20A020)}, {255, rgb(0x2020C0)}}));
    b.line(b.addLine(painted)).ellipse(px(140), px(110), px(28), px(18));
    movie.add(shapeTag(1, b, 4));
    movie.add(placeObject2(place(1, 1)));

    // One thin line placed three times wider: scaled, and with no-scale set.
    for (int i = 0; i < 2; ++i) {
        ShapeBuilder line;
        LineStyle s;
        s.width = static_cast<uint16_t>(px(2));
        s.color = rgb(0x008080);
        s.noHScale = s.noVScale = i == 1;
        line.line(line.addLine(s)).moveTo(0, 0).lineTo(px(8), px(8));
        movie.add(shapeTag(static_cast<uint16_t>(2 + i), line, 4));
        movie.add(placeObject2(place(static_cast<uint16_t>(2 + i), static_cast<uint16_t>(2 + i),
                                     Matrix::scale(3, 3, px(30 + 25 * i), px(100)))));
    }
    movie.showFrame();
    return movie.bytes();
}

Bytes morphs() {
    Movie movie = smallMovie();
    // A red square with a straight top becomes a blue, wider shape whose top
    // bulges up; its outline thickens from 1 to 6 pixels.
    ShapeBuilder start, end;
    // The builders only check the indices; the morph tag has its own styles.
    for (ShapeBuilder* b : {&start, &end}) {
        b->addFill(FillStyle::solid(rgb(0)));
        b->addLine(LineStyle{});
    }
    start.fill(1)
        .line(1)
        .moveTo(0, 0)
        .lineTo(px(30), 0)
        .lineTo(px(30), px(30))
        .lineTo(0, px(30))
        .curveTo(0, px(15), 0, 0);
    end.fill(1)
        .line(1)
        .moveTo(px(-5), px(10))
        .lineTo(px(35), px(10))
        .lineTo(px(30), px(40))
        .lineTo(0, px(40))
        .curveTo(px(-20), px(0), px(-5), px(10));
    for (int version = 1; version <= 2; ++version) {
        DefineMorphShape m;
        m.id = static_cast<uint16_t>(version);
        m.version = version;
        m.fills = {MorphFillStyle::solid(rgb(0xE03030), rgba(0x3030E0, 160))};
        MorphLineStyle line;
        line.startWidth = static_cast<uint16_t>(px(1));
        line.endWidth = static_cast<uint16_t>(px(6));
        line.startColor = rgb(0x000000);
        line.endColor = rgb(0x30A030);
        if (version == 2) line.join = JoinStyle::Bevel;
        m.lines = {line};
        m.start = start.build().records;
        m.end = movesAndEdges(end.build().records);
        movie.add(defineMorphShape(m));
    }
    const uint16_t ratios[4] = {0, 16384, 32768, 65535};
    for (int i = 0; i < 8; ++i) {
        Place p = place(static_cast<uint16_t>(1 + i / 4), static_cast<uint16_t>(1 + i),
                        Matrix::translate(px(20 + 45 * (i % 4)), px(20 + 70 * (i / 4))));
        p.ratio = ratios[i % 4];
        movie.add(placeObject2(p));
    }
    movie.showFrame();
    return movie.bytes();
}

Bytes masks() {
    Movie movie = smallMovie();
    ShapeBuilder stripes;
    stripes.fill(stripes.addFill(FillStyle::solid(rgb(0x206020))));
    for (int i = 0; i < 10; ++i) stripes.rect(px(10 + 18 * i), px(10), px(9), px(130));
    movie.add(shapeTag(1, stripes));
    ShapeBuilder lens;
    // The mask's colour and alpha do not matter, only its coverage.
    lens.fill(lens.addFill(FillStyle::solid(rgba(0xFF0000, 40))));
    lens.circle(px(80), px(75), px(55)).rect(px(150), px(40), px(40), px(70));
    movie.add(shapeTag(2, lens));
    ShapeBuilder above;
    above.fill(above.addFill(FillStyle::solid(rgb(0xD08020))));
    above.rect(px(60), px(60), px(120), px(20));
    movie.add(shapeTag(3, above));
    Place clip = place(2, 1);
    clip.clipDepth = 2;
    movie.add(placeObject2(clip)).add(placeObject2(place(1, 2))).add(placeObject2(place(3, 3)));
    movie.showFrame();
    return movie.bytes();
}

Bytes nestedMasks() {
    Movie movie = smallMovie();
    ShapeBuilder stripes;
    stripes.fill(stripes.addFill(FillStyle::solid(rgb(0x2050A0))));
    for (int i = 0; i < 8; ++i) stripes.rect(0, px(8 * i), px(80), px(4));
    movie.add(shapeTag(1, stripes));
    ShapeBuilder disc;
    disc.fill(disc.addFill(FillStyle::solid(rgb(0x000000)))).circle(px(40), px(32), px(30));
    movie.add(shapeTag(2, disc));
    ShapeBuilder bar;
    bar.fill(bar.addFill(FillStyle::solid(rgb(0xE0A020)))).rect(px(30), 0, px(20), px(64));
    movie.add(shapeTag(3, bar));
    // Sprite 4: a disc clipping the stripes and the bar, the bar also above
    // the clip's reach, shifted.
    Timeline inner;
    Place clip = place(2, 1);
    clip.clipDepth = 3;
    inner.add(placeObject2(clip)).add(placeObject2(place(1, 2))).add(placeObject2(place(3, 3)));
    inner.add(placeObject2(place(3, 4, Matrix::translate(px(40), px(20))))).showFrame();
    movie.add(defineSprite(4, inner));
    // Sprite 5: two discs that together clip, as one clip layer.
    Timeline pair;
    pair.add(placeObject2(place(2, 1, Matrix::scale(0.5, 0.5))));
    pair.add(placeObject2(place(2, 2, Matrix::scale(0.5, 0.5, px(40), px(32))))).showFrame();
    movie.add(defineSprite(5, pair));
    // Inside a clipped sprite, placed turned within a root clip layer.
    Place rootClip = place(3, 1, Matrix::scale(3, 1.5, px(-80), px(5)));
    rootClip.clipDepth = 2;
    movie.add(placeObject2(rootClip));
    movie.add(placeObject2(place(4, 2, Matrix::rotate(15, 1.2, px(20), px(5)))));
    Place spriteClip = place(5, 3, Matrix::translate(px(110), px(70)));
    spriteClip.clipDepth = 4;
    movie.add(placeObject2(spriteClip))
        .add(placeObject2(place(1, 4, Matrix::translate(px(110), px(70)))));
    movie.showFrame();
    return movie.bytes();
}

Bytes colorTransforms() {
    Movie movie = smallMovie();
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::linear(gradientBox(px(40), px(40), px(20), px(20)),
                                       stops({{0, rgb(0x20C020)}, {255, rgb(0x2020C0)}}))));
    b.rect(0, 0, px(40), px(40));
    movie.add(shapeTag(1, b));
    CxForm tint = CxForm::tint(rgb(0x800000));
    CxForm half = CxForm::alpha(0.5);
    CxForm invert;
    invert.multR = invert.multG = invert.multB = -256;
    invert.addR = invert.addG = invert.addB = 255;
    const CxForm forms[4] = {CxForm{}, tint, half, invert};
    for (int i = 0; i < 4; ++i) {
        Place p = place(1, static_cast<uint16_t>(1 + i), Matrix::translate(px(5 + 48 * i), px(10)));
        p.cxform = forms[i];
        movie.add(placeObject2(p));
    }
    // A sprite at half alpha holding the square tinted: both apply.
    Timeline inner;
    Place tinted = place(1, 1);
    tinted.cxform = tint;
    inner.add(placeObject2(tinted)).showFrame();
    movie.add(defineSprite(2, inner));
    Place outer = place(2, 5, Matrix::scale(2, 2, px(60), px(65)));
    outer.cxform = half;
    movie.add(placeObject2(outer));
    movie.showFrame();
    return movie.bytes();
}

Bytes scaleStage() {
    // 200 x 100, its origin off zero, so the stage's own offset matters.
    Movie movie(8, Rect{px(50), px(250), px(20), px(120)}, 12);
    movie.add(setBackgroundColor(rgb(0xFFF0C0)));
    ShapeBuilder b;
    LineStyle edge;
    edge.width = static_cast<uint16_t>(px(4));
    edge.color = rgb(0x404040);
    b.line(b.addLine(edge)).rect(px(52), px(22), px(196), px(96));
    b.line(0).fill(b.addFill(FillStyle::solid(rgb(0xC02040)))).circle(px(150), px(70), px(40));
    movie.add(shapeTag(1, b)).add(placeObject2(place(1, 1))).showFrame();
    return movie.bytes();
}

Bytes nestedSprites() {
    Movie movie = smallMovie();
    ShapeBuilder square;
    square.fill(square.addFill(FillStyle::solid(rgb(0x3060C0)))).rect(0, 0, px(20), px(20));
    movie.add(shapeTag(1, square));
    ShapeBuilder dot;
    dot.fill(dot.addFill(FillStyle::solid(rgb(0xE04020)))).circle(0, 0, px(6));
    movie.add(shapeTag(2, dot));
    // Sprite 3: the dot steps right one frame at a time, four frames.
    Timeline walker;
    walker.add(placeObject2(place(2, 1, Matrix::translate(0, 0)))).showFrame();
    for (int f = 1; f < 4; ++f)
        walker.add(placeObject2(modify(1, Matrix::translate(px(15 * f), 0)))).showFrame();
    movie.add(defineSprite(3, walker));
    // Sprite 4: a square turning 30 degrees a frame, with the walker on it;
    // three frames, so it loops on a different beat than the walker.
    Timeline turner;
    turner.add(placeObject2(place(1, 1)))
        .add(placeObject2(place(3, 2, Matrix::translate(px(10), px(30)))));
    turner.showFrame();
    for (int f = 1; f < 3; ++f)
        turner.add(placeObject2(modify(1, Matrix::rotate(30.0 * f)))).showFrame();
    movie.add(defineSprite(4, turner));
    // Two instances placed one frame apart show different frames of the
    // same sprite.
    movie.add(placeObject2(place(4, 1, Matrix::translate(px(30), px(30))))).showFrame();
    movie.add(placeObject2(place(4, 2, Matrix::scale(1.5, 1.5, px(120), px(40))))).showFrame();
    movie.showFrame().showFrame();
    return movie.bytes();
}

}  // namespace fixtures
