// Shapes as stored by DefineShape 1-4 and the glyphs of fonts: fill and line
// styles plus a list of edge records drawn from the origin.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "swf/types.h"

namespace swf {

enum class SpreadMode : uint8_t { Pad, Reflect, Repeat };
enum class InterpolationMode : uint8_t { Rgb, LinearRgb };

struct GradientStop {
    uint8_t ratio = 0;  // 0..255 along the gradient square
    Rgba color;
    bool operator==(const GradientStop&) const = default;
};

// Gradients live in a square from -16384 to 16384 twips mapped by matrix.
struct Gradient {
    Matrix matrix;
    SpreadMode spread = SpreadMode::Pad;
    InterpolationMode interpolation = InterpolationMode::Rgb;
    std::vector<GradientStop> stops;
    bool operator==(const Gradient&) const = default;
};

enum class FillKind : uint8_t {
    Solid,
    LinearGradient,
    RadialGradient,
    FocalGradient,
    Bitmap,
};

// One record for every kind of fill: only the fields of its kind matter.
struct FillStyle {
    FillKind kind = FillKind::Solid;
    Rgba color;                // Solid
    Gradient gradient;         // the three gradient kinds
    Fixed8 focalPoint = 0;     // FocalGradient: -1.0..1.0 along the x axis
    uint16_t bitmapId = 0;     // Bitmap; 0xFFFF means "no bitmap"
    Matrix bitmapMatrix;       // Bitmap: maps bitmap pixels to shape twips
    bool bitmapRepeat = true;  // repeating, otherwise clipped (edge pixels spread)
    bool bitmapSmooth = true;  // smoothed, otherwise nearest pixel
    bool operator==(const FillStyle&) const = default;
};

enum class CapStyle : uint8_t { Round, None, Square };
enum class JoinStyle : uint8_t { Round, Bevel, Miter };

// LINESTYLE and LINESTYLE2 in one record; LINESTYLE leaves the defaults.
struct LineStyle {
    uint16_t width = 0;  // twips; 0 is a hairline of one pixel
    Rgba color;
    CapStyle startCap = CapStyle::Round;
    CapStyle endCap = CapStyle::Round;
    JoinStyle join = JoinStyle::Round;
    Fixed8 miterLimit = 3 * 256;  // only for JoinStyle::Miter
    bool noHscale = false;
    bool noVscale = false;
    bool pixelHinting = false;
    bool noClose = false;
    std::optional<FillStyle> fill;  // the stroke is painted with this fill instead of color
    bool operator==(const LineStyle&) const = default;
};

struct ShapeStyles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const ShapeStyles&) const = default;
};

// Style indices are 1-based into the styles in force; 0 means "none".
struct StyleChange {
    std::optional<Point> moveTo;  // absolute, from the shape's origin
    std::optional<uint32_t> fill0;
    std::optional<uint32_t> fill1;
    std::optional<uint32_t> line;
    std::optional<ShapeStyles> newStyles;  // replaces the styles in force
    bool operator==(const StyleChange&) const = default;
};

struct StraightEdge {
    Twips dx = 0;
    Twips dy = 0;
    bool operator==(const StraightEdge&) const = default;
};

struct CurvedEdge {
    Twips controlDx = 0;  // from the current point to the control point
    Twips controlDy = 0;
    Twips anchorDx = 0;  // from the control point to the end point
    Twips anchorDy = 0;
    bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

struct Shape {
    uint16_t id = 0;
    uint8_t version = 1;  // DefineShape1..4
    Rect bounds;
    Rect edgeBounds;  // DefineShape4; equals bounds before
    bool usesFillWindingRule = false;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    ShapeStyles styles;
    std::vector<ShapeRecord> records;
    bool operator==(const Shape&) const = default;
};

// The bounds of what a shape's records cover, control points included (the
// drawing API's shapes keep no bounds of their own); none without edges.
std::optional<Rect> recordBounds(const Shape& shape);

// DefineMorphShape 1-2: one set of styles with a start and an end value each,
// and two edge lists with matching structure.
struct MorphFillStyle {
    FillStyle start;
    FillStyle end;
    bool operator==(const MorphFillStyle&) const = default;
};

struct MorphLineStyle {
    LineStyle start;  // caps, joins and flags are shared: only start holds them
    LineStyle end;
    bool operator==(const MorphLineStyle&) const = default;
};

struct MorphShape {
    uint16_t id = 0;
    uint8_t version = 1;
    Rect startBounds;
    Rect endBounds;
    Rect startEdgeBounds;
    Rect endEdgeBounds;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
    std::vector<ShapeRecord> startRecords;
    std::vector<ShapeRecord> endRecords;  // no style changes other than moves
    bool operator==(const MorphShape&) const = default;
};

}  // namespace swf
