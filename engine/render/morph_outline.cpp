/*
 * Blends each style of the morph with its partner at the far end, then pairs the edges of the two
 * shapes to make one list of outline records. The walker reads the start records in order and
 * advances through the end records beside them, keeping a pen for each side because edges are
 * stored as offsets. Blending happens on absolute points, after both pens have moved. The blended
 * styles and the walker's records then go together to buildOutline.
 */
#include "render/morph_outline.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

Vec2 lerp(Vec2 a, Vec2 b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
    // Rounds to nearest before narrowing: 10 and 20 at 0.25 give 12.5, stored as 13.
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}

swf::Rgba lerp(swf::Rgba a, swf::Rgba b, double t) {
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t),
            lerpByte(a.a, b.a, t)};
}

swf::Matrix lerp(const swf::Matrix& a, const swf::Matrix& b, double t) {
    return {lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
            lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
}

swf::Gradient lerp(const swf::Gradient& a, const swf::Gradient& b, double t) {
    // Whatever is not blended below keeps the start gradient's value.
    swf::Gradient out = a;
    out.matrix = lerp(a.matrix, b.matrix, t);
    // Both ends have the same number of stops in a well-formed file; extra
    // stops on either side are dropped.
    out.stops.resize(std::min(a.stops.size(), b.stops.size()));
    for (size_t i = 0; i < out.stops.size(); ++i) {
        out.stops[i].ratio = lerpByte(a.stops[i].ratio, b.stops[i].ratio, t);
        out.stops[i].color = lerp(a.stops[i].color, b.stops[i].color, t);
    }
    return out;
}

swf::FillStyle lerp(const swf::FillStyle& a, const swf::FillStyle& b, double t) {
    swf::FillStyle out = a;
    out.color = lerp(a.color, b.color, t);
    out.gradient = lerp(a.gradient, b.gradient, t);
    out.focalPoint = static_cast<swf::Fixed8>(std::lround(lerp(a.focalPoint, b.focalPoint, t)));
    out.bitmapMatrix = lerp(a.bitmapMatrix, b.bitmapMatrix, t);
    return out;
}

swf::LineStyle lerp(const swf::LineStyle& a, const swf::LineStyle& b, double t) {
    swf::LineStyle out = a;
    out.width =
        static_cast<uint16_t>(std::clamp(std::lround(lerp(a.width, b.width, t)), 0L, 65535L));
    out.color = lerp(a.color, b.color, t);
    // With a fill on one side only there is nothing to blend, so the start line's own fill, or its
    // lack of one, stays.
    if (a.fill && b.fill) out.fill = lerp(*a.fill, *b.fill, t);
    return out;
}

// An edge of one side of the morph in absolute coordinates, always as a
// quadratic so that a straight edge can pair with a curved one.
struct QuadEdge {
    Vec2 control;
    Vec2 to;
    // Lets a pair that is straight on both sides come out as a line instead of a curve.
    bool curved;
};

class MorphWalker {
public:
    MorphWalker(const swf::MorphShape& morph, double t) : morph_(morph), t_(t) {}

    std::vector<OutlineRecord> run() {
        const auto& start = morph_.startRecords;
        const auto& end = morph_.endRecords;
        // Index of the next end record not yet consumed; it never goes back.
        size_t j = 0;
        for (const swf::ShapeRecord& record : start) {
            if (auto* change = std::get_if<swf::StyleChange>(&record)) {
                bool moved = false;
                if (j < end.size()) {
                    // Takes at most one end style change here, and none if an edge comes next.
                    // Only its move counts: the styles selected come from the start record.
                    if (auto* endChange = std::get_if<swf::StyleChange>(&end[j])) {
                        moved |= moveEnd(*endChange);
                        ++j;
                    }
                }
                if (change->fill0 || change->fill1 || change->line)
                    out_.push_back(SelectStyles{change->fill0, change->fill1, change->line, {}});
                if (change->moveTo) {
                    startPen_ = point(*change->moveTo);
                    moved = true;
                }
                // Waits until both pens are updated, since a move on either side shifts the
                // blended point.
                if (moved) out_.push_back(MoveTo{lerp(startPen_, endPen_, t_)});
                continue;
            }
            // The end shape may move on its own between edges.
            while (j < end.size()) {
                auto* endChange = std::get_if<swf::StyleChange>(&end[j]);
                if (!endChange) break;
                // With the start pen at (0,0), an end pen moved to (100,0) gives a move to (25,0)
                // at 0.25.
                if (moveEnd(*endChange)) out_.push_back(MoveTo{lerp(startPen_, endPen_, t_)});
                ++j;
            }
            if (j >= end.size()) break;  // the end shape ran out of edges: malformed
            QuadEdge a = step(record, startPen_);
            // The loop above has skipped the style changes, so this record pairs edge with edge.
            QuadEdge b = step(end[j++], endPen_);
            if (!a.curved && !b.curved)
                out_.push_back(LineTo{lerp(a.to, b.to, t_)});
            else
                out_.push_back(CurveTo{lerp(a.control, b.control, t_), lerp(a.to, b.to, t_)});
        }
        // Hands over the member's contents and leaves the pens where they ended, so a walker
        // serves for one run.
        return std::move(out_);
    }

private:
    static Vec2 point(swf::Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

    bool moveEnd(const swf::StyleChange& change) {
        if (!change.moveTo) return false;
        endPen_ = point(*change.moveTo);
        return true;
    }

    // Advances pen over one edge record.
    static QuadEdge step(const swf::ShapeRecord& record, Vec2& pen) {
        QuadEdge edge{};
        if (auto* line = std::get_if<swf::StraightEdge>(&record)) {
            Vec2 to{pen.x + line->dx, pen.y + line->dy};
            // A straight edge is the quadratic whose control sits halfway.
            edge = {lerp(pen, to, 0.5), to, false};
        } else if (auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // The control is relative to the pen, the anchor to the control: from (10,10), offsets
            // (5,0) and (5,5) give control (15,10) and end (20,15).
            Vec2 control{pen.x + curve->controlDx, pen.y + curve->controlDy};
            edge = {control, {control.x + curve->anchorDx, control.y + curve->anchorDy}, true};
        } else {
            // Any other record becomes an edge of no length, leaving the pen in place.
            edge = {pen, pen, false};
        }
        pen = edge.to;
        return edge;
    }

    // Held by reference, so the morph must outlive the walker.
    const swf::MorphShape& morph_;
    double t_;
    Vec2 startPen_;
    Vec2 endPen_;
    std::vector<OutlineRecord> out_;
};

}  // namespace

ShapeOutline outlineOfMorph(const swf::MorphShape& morph, uint16_t ratio) {
    // The floating divisor keeps the fraction: 13107 gives 0.2, where integer division would give
    // 0.
    double t = ratio / 65535.0;
    swf::ShapeStyles styles;
    // Styles keep their order, because the records select them by position.
    for (const auto& fill : morph.fills) styles.fills.push_back(lerp(fill.start, fill.end, t));
    for (const auto& line : morph.lines) styles.lines.push_back(lerp(line.start, line.end, t));
    return buildOutline(styles, MorphWalker(morph, t).run(), false);
}

}  // namespace render
