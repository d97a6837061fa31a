// Shapes turned from SWF's edge records into geometry a rasterizer can take:
// one bag of edges per fill style and a list of open or closed subpaths per
// line style, kept in twips in the character's own space.
//
// SWF edges carry two fills, one on either side. An edge is added as it is to
// the bag of the fill on its right (fill style 1) and reversed to the bag of
// the fill on its left (fill style 0), so that every fill's bag closes into
// loops of one orientation and can be filled on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "swf/shape.h"

namespace render {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Vec2&) const = default;
};

// A straight (curved == false, control unused) or quadratic edge.
struct Edge {
    Vec2 from;
    Vec2 control;
    Vec2 to;
    bool curved = false;

    Edge reversed() const { return {to, control, from, curved}; }
};

// Consecutive edges drawn with one line style.
struct StrokeSubpath {
    std::vector<Edge> edges;
    bool closed = false;  // ends where it starts: joined, not capped
};

// Shapes that swap their style arrays (DefineShape2 and later) draw in
// groups: each group's fills, then its lines, then the next group.
struct StyleGroup {
    swf::ShapeStyles styles;
    std::vector<std::vector<Edge>> fills;           // by fill style index - 1
    std::vector<std::vector<StrokeSubpath>> lines;  // by line style index - 1
};

struct ShapeOutline {
    std::vector<StyleGroup> groups;
    bool nonzero = false;  // DefineShape4's winding rule flag; even-odd otherwise
};

// Records with absolute coordinates in (possibly fractional) twips: what both
// plain shapes and interpolated morph shapes reduce to.
struct MoveTo {
    Vec2 to;
};
struct LineTo {
    Vec2 to;
};
struct CurveTo {
    Vec2 control;
    Vec2 to;
};
struct SelectStyles {
    std::optional<uint32_t> fill0;
    std::optional<uint32_t> fill1;
    std::optional<uint32_t> line;
    std::optional<swf::ShapeStyles> newStyles;
};
using OutlineRecord = std::variant<MoveTo, LineTo, CurveTo, SelectStyles>;

// Turns relative edge records into absolute outline records.
std::vector<OutlineRecord> absoluteRecords(const std::vector<swf::ShapeRecord>& records);

// Builds the outline. Style indices outside the styles in force are ignored
// (their edges go nowhere) so that a malformed shape still draws the rest.
ShapeOutline buildOutline(const swf::ShapeStyles& initialStyles,
                          const std::vector<OutlineRecord>& records, bool nonzero);

ShapeOutline outlineOfShape(const swf::Shape& shape);

// The twips rectangle holding every edge of the outline, control points
// included, and its strokes (half the widest line each side, miter joins by
// their limit); none for an outline without edges.
std::optional<swf::Rect> outlineBounds(const ShapeOutline& outline);

}  // namespace render
