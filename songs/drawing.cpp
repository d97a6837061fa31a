#include "songs/drawing.h"

#include <cmath>

namespace songs {

using swfw::px;

Drawing& Drawing::paint(swfw::FillStyle style) {
    builder_.fill(builder_.addFill(std::move(style))).line(0);
    return *this;
}

Drawing& Drawing::stroke(swfw::Rgba color, double widthPx) {
    swfw::LineStyle line;
    line.width = static_cast<uint16_t>(px(widthPx));
    line.color = color;
    builder_.fill(0).line(builder_.addLine(line));
    return *this;
}

Drawing& Drawing::moveTo(double x, double y) {
    builder_.moveTo(px(x), px(y));
    return *this;
}

Drawing& Drawing::lineTo(double x, double y) {
    builder_.lineTo(px(x), px(y));
    return *this;
}

Drawing& Drawing::curveTo(double cx, double cy, double x, double y) {
    builder_.curveTo(px(cx), px(cy), px(x), px(y));
    return *this;
}

Drawing& Drawing::close() {
    builder_.close();
    return *this;
}

Drawing& Drawing::rect(double x, double y, double w, double h) {
    builder_.rect(px(x), px(y), px(w), px(h));
    return *this;
}

Drawing& Drawing::roundRect(double x, double y, double w, double h, double r) {
    builder_.roundRect(px(x), px(y), px(w), px(h), px(r));
    return *this;
}

Drawing& Drawing::ellipse(double cx, double cy, double rx, double ry) {
    builder_.ellipse(px(cx), px(cy), px(rx), px(ry));
    return *this;
}

Drawing& Drawing::star(double cx, double cy, double outer, double inner, int points) {
    builder_.star(px(cx), px(cy), px(outer), px(inner), points);
    return *this;
}

uint16_t Drawing::define(Scene& scene) const {
    swfw::DefineShape d;
    d.id = scene.newId();
    d.version = 3;
    d.shape = builder_.build();
    scene.define(swfw::defineShape(d));
    return d.id;
}

swfw::FillStyle radial(double cx, double cy, double rx, double ry,
                       std::initializer_list<swfw::GradientStop> stops) {
    swfw::Gradient g;
    g.stops = stops;
    return swfw::FillStyle::radial(swfw::gradientBox(px(2 * rx), px(2 * ry), px(cx), px(cy)), g);
}

swfw::FillStyle vertical(double y0, double y1, std::initializer_list<swfw::GradientStop> stops) {
    swfw::Gradient g;
    g.stops = stops;
    // The gradient runs along x; turned a quarter clockwise it runs down.
    const double height = y1 - y0;
    return swfw::FillStyle::linear(
        swfw::gradientBox(px(height), px(height), 0, px(y0 + height / 2), 90), g);
}

swfw::Rgba mix(swfw::Rgba color, swfw::Rgba other, double t) {
    auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * t));
    };
    return {channel(color.r, other.r), channel(color.g, other.g), channel(color.b, other.b),
            color.a};
}

}  // namespace songs
