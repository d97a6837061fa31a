// A pen over swfwriter's ShapeBuilder in pixels, where every filled part gets
// a fill style of its own: parts of one shape may overlap, and the even-odd
// rule only punches holes where a single fill style overlaps itself.
#pragma once

#include <cstdint>

#include "songs/scene.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"

namespace songs {

class Drawing {
public:
    // Starts a filled part.
    Drawing& fill(swfw::Rgba color) { return paint(swfw::FillStyle::solid(color)); }
    Drawing& paint(swfw::FillStyle style);
    // Starts an unfilled stroke.
    Drawing& stroke(swfw::Rgba color, double widthPx);

    Drawing& moveTo(double x, double y);
    Drawing& lineTo(double x, double y);
    Drawing& curveTo(double cx, double cy, double x, double y);
    Drawing& close();
    Drawing& rect(double x, double y, double w, double h);
    Drawing& roundRect(double x, double y, double w, double h, double r);
    Drawing& ellipse(double cx, double cy, double rx, double ry);
    Drawing& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    Drawing& star(double cx, double cy, double outer, double inner, int points);

    const swfw::Shape& shape() const { return builder_.shape(); }
    // Defines the shape as DefineShape3 (colours with alpha); returns its id.
    uint16_t define(Scene& scene) const;

private:
    swfw::ShapeBuilder builder_;
};

// A radial gradient filling the box around (cx, cy) of radii rx, ry pixels.
swfw::FillStyle radial(double cx, double cy, double rx, double ry,
                       std::initializer_list<swfw::GradientStop> stops);
// A linear gradient from top to bottom over the box from y0 to y1 pixels.
swfw::FillStyle vertical(double y0, double y1, std::initializer_list<swfw::GradientStop> stops);

// The colour mixed towards `other` by t (0 keeps it).
swfw::Rgba mix(swfw::Rgba color, swfw::Rgba other, double t);
inline swfw::Rgba withAlpha(swfw::Rgba c, uint8_t alpha) {
    c.a = alpha;
    return c;
}
inline swfw::Rgba lighter(swfw::Rgba c, double t) {
    return mix(c, swfw::rgb(0xFFFFFF), t);
}
inline swfw::Rgba darker(swfw::Rgba c, double t) {
    return mix(c, swfw::rgb(0x000000), t);
}

}  // namespace songs
