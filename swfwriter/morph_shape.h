// DefineMorphShape and DefineMorphShape2: a shape given at its start and end,
// drawn at any ratio between them. Both shapes have the same edges in the
// same order; the end shape carries only moves and edges.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "swfwriter/shape.h"
#include "swfwriter/tag.h"

namespace swfw {

struct MorphGradientStop {
    uint8_t startRatio = 0;
    Rgba startColor{};
    uint8_t endRatio = 0;
    Rgba endColor{};
};

// Solid, linear or radial gradient, or bitmap fills (focal gradients have no
// morph form).
struct MorphFillStyle {
    FillType type = FillType::Solid;
    Rgba startColor{}, endColor{};
    Matrix startMatrix{}, endMatrix{};
    std::vector<MorphGradientStop> stops{};  // 1 to 8
    uint16_t bitmapId = 0;

    static MorphFillStyle solid(Rgba start, Rgba end) {
        MorphFillStyle f;
        f.startColor = start;
        f.endColor = end;
        return f;
    }
};

struct MorphLineStyle {
    uint16_t startWidth = 20, endWidth = 20;
    Rgba startColor{}, endColor{};
    // DefineMorphShape2 only, as in LineStyle.
    CapStyle startCap = CapStyle::Round;
    CapStyle endCap = CapStyle::Round;
    JoinStyle join = JoinStyle::Round;
    double miterLimit = 3;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    std::optional<MorphFillStyle> fill{};
};

struct DefineMorphShape {
    uint16_t id = 0;
    int version = 1;  // 1 or 2
    std::vector<MorphFillStyle> fills{};
    std::vector<MorphLineStyle> lines{};
    std::vector<ShapeRecord> start{};  // styles, moves and edges
    std::vector<ShapeRecord> end{};    // moves and edges only
    // Computed from the records when absent.
    std::optional<Rect> startBounds{}, endBounds{}, startEdgeBounds{}, endEdgeBounds{};
};

// The moves and edges of a shape's records, the style changes dropped: what
// the end shape of a morph holds when it is drawn with the same pen calls.
std::vector<ShapeRecord> movesAndEdges(const std::vector<ShapeRecord>& records);

Tag defineMorphShape(const DefineMorphShape& d);

}  // namespace swfw
