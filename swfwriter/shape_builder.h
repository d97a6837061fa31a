// Builds a Shape from a pen: moveTo, lineTo and curveTo in absolute twips,
// with the fill on the left (fill 0) and right (fill 1) of the edges and the
// line style chosen as the path goes. Style choices take effect from the next
// edge and are written into the record of the next move (or a record of their
// own when no move comes first).
#pragma once

#include <cstdint>
#include <optional>

#include "swfwriter/shape.h"

namespace swfw {

class ShapeBuilder {
public:
    // Adds a style to the shape's initial arrays; returns its 1-based index.
    uint32_t addFill(FillStyle fill);
    uint32_t addLine(LineStyle line);

    // 0 clears the side or the line.
    ShapeBuilder& fill0(uint32_t index);
    ShapeBuilder& fill1(uint32_t index);
    ShapeBuilder& line(uint32_t index);
    // A closed path drawn in either direction shows this fill inside it:
    // fill 1 set, fill 0 cleared.
    ShapeBuilder& fill(uint32_t index) { return fill0(0).fill1(index); }

    ShapeBuilder& moveTo(int32_t x, int32_t y);
    ShapeBuilder& lineTo(int32_t x, int32_t y);
    ShapeBuilder& curveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y);
    // Back to the point of the last move, when the pen is elsewhere.
    ShapeBuilder& close();

    // Closed outlines, each starting with a move.
    ShapeBuilder& rect(int32_t x, int32_t y, int32_t width, int32_t height);
    ShapeBuilder& roundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t radius);
    // An ellipse from eight quadratic curves.
    ShapeBuilder& ellipse(int32_t centreX, int32_t centreY, int32_t radiusX, int32_t radiusY);
    ShapeBuilder& circle(int32_t centreX, int32_t centreY, int32_t radius) {
        return ellipse(centreX, centreY, radius, radius);
    }
    // A star of `points` tips, the first pointing up.
    ShapeBuilder& star(int32_t centreX, int32_t centreY, int32_t outerRadius, int32_t innerRadius,
                       int points);

    // Starts a new set of styles (DefineShape2 and later): later indices refer
    // to the new arrays. Returns nothing; use addFill/addLine afterwards.
    ShapeBuilder& newStyles();

    Point pen() const { return pen_; }
    const Shape& shape() const { return shape_; }
    Shape build() const { return shape_; }

private:
    StyleChange& pendingChange();
    void flushChange();
    std::vector<FillStyle>& currentFills();
    std::vector<LineStyle>& currentLines();

    Shape shape_;
    std::optional<StyleChange> pending_;
    std::optional<size_t> newStylesRecord_;  // record holding the current new styles
    Point pen_;
    Point start_;
};

// The common case of a test or a benchmark: the built shape as DefineShape3
// (colours with alpha) under this character id.
Tag defineShape3(uint16_t id, const ShapeBuilder& builder);

}  // namespace swfw
