#include "render/shape_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

// The state of the pen while walking a shape's records.
class OutlineBuilder {
public:
    OutlineBuilder(const swf::ShapeStyles& styles, bool nonzero) {
        outline_.nonzero = nonzero;
        startGroup(styles);
    }

    void apply(const OutlineRecord& record) {
        if (auto* move = std::get_if<MoveTo>(&record)) {
            endStroke();
            pen_ = move->to;
        } else if (auto* line = std::get_if<LineTo>(&record)) {
            addEdge({pen_, {}, line->to, false});
        } else if (auto* curve = std::get_if<CurveTo>(&record)) {
            addEdge({pen_, curve->control, curve->to, true});
        } else {
            select(std::get<SelectStyles>(record));
        }
    }

    ShapeOutline finish() {
        endStroke();
        return std::move(outline_);
    }

private:
    void startGroup(const swf::ShapeStyles& styles) {
        StyleGroup group;
        group.styles = styles;
        group.fills.resize(styles.fills.size());
        group.lines.resize(styles.lines.size());
        outline_.groups.push_back(std::move(group));
        fill0_ = fill1_ = line_ = 0;
    }

    void select(const SelectStyles& change) {
        if (change.newStyles) {
            // New style arrays begin a new drawing group; the pen stays put
            // and every style selection resets to "none".
            endStroke();
            startGroup(*change.newStyles);
        }
        if (change.fill0) fill0_ = *change.fill0;
        if (change.fill1) fill1_ = *change.fill1;
        if (change.line && *change.line != line_) {
            endStroke();
            line_ = *change.line;
        }
    }

    void addEdge(const Edge& edge) {
        StyleGroup& group = outline_.groups.back();
        // The same style on both sides cancels out: the edge is inside the fill.
        if (fill0_ != fill1_) {
            if (fill0_ != 0 && fill0_ <= group.fills.size())
                group.fills[fill0_ - 1].push_back(edge.reversed());
            if (fill1_ != 0 && fill1_ <= group.fills.size())
                group.fills[fill1_ - 1].push_back(edge);
        }
        if (line_ != 0 && line_ <= group.lines.size()) {
            if (!stroking_) {
                group.lines[line_ - 1].push_back({});
                stroking_ = true;
            }
            group.lines[line_ - 1].back().edges.push_back(edge);
        }
        pen_ = edge.to;
    }

    void endStroke() {
        if (!stroking_) return;
        stroking_ = false;
        StyleGroup& group = outline_.groups.back();
        StrokeSubpath& subpath = group.lines[line_ - 1].back();
        const swf::LineStyle& style = group.styles.lines[line_ - 1];
        subpath.closed = !style.noClose && subpath.edges.front().from == subpath.edges.back().to;
    }

    ShapeOutline outline_;
    Vec2 pen_;
    uint32_t fill0_ = 0;
    uint32_t fill1_ = 0;
    uint32_t line_ = 0;
    bool stroking_ = false;
};

}  // namespace

std::vector<OutlineRecord> absoluteRecords(const std::vector<swf::ShapeRecord>& records) {
    std::vector<OutlineRecord> out;
    out.reserve(records.size());
    // Sums in 64 bits: a hostile file can add up more than 32 bits of deltas.
    int64_t x = 0, y = 0;
    auto at = [&] { return Vec2{static_cast<double>(x), static_cast<double>(y)}; };
    for (const swf::ShapeRecord& record : records) {
        if (auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->fill0 || change->fill1 || change->line || change->newStyles)
                out.push_back(
                    SelectStyles{change->fill0, change->fill1, change->line, change->newStyles});
            if (change->moveTo) {
                x = change->moveTo->x;
                y = change->moveTo->y;
                out.push_back(MoveTo{at()});
            }
        } else if (auto* line = std::get_if<swf::StraightEdge>(&record)) {
            x += line->dx;
            y += line->dy;
            out.push_back(LineTo{at()});
        } else {
            const auto& curve = std::get<swf::CurvedEdge>(record);
            x += curve.controlDx;
            y += curve.controlDy;
            Vec2 control = at();
            x += curve.anchorDx;
            y += curve.anchorDy;
            out.push_back(CurveTo{control, at()});
        }
    }
    return out;
}

ShapeOutline buildOutline(const swf::ShapeStyles& initialStyles,
                          const std::vector<OutlineRecord>& records, bool nonzero) {
    OutlineBuilder builder(initialStyles, nonzero);
    for (const OutlineRecord& record : records) builder.apply(record);
    return builder.finish();
}

ShapeOutline outlineOfShape(const swf::Shape& shape) {
    return buildOutline(shape.styles, absoluteRecords(shape.records), shape.usesFillWindingRule);
}

std::optional<swf::Rect> outlineBounds(const ShapeOutline& outline) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto addPoint = [&](const Vec2& p, double reach) {
        x0 = std::min(x0, p.x - reach);
        y0 = std::min(y0, p.y - reach);
        x1 = std::max(x1, p.x + reach);
        y1 = std::max(y1, p.y + reach);
    };
    auto add = [&](const Edge& e, double reach) {
        addPoint(e.from, reach);
        addPoint(e.to, reach);
        if (e.curved) addPoint(e.control, reach);
    };
    for (const StyleGroup& group : outline.groups) {
        for (const auto& bag : group.fills)
            for (const Edge& e : bag) add(e, 0);
        for (size_t i = 0; i < group.lines.size() && i < group.styles.lines.size(); ++i) {
            const swf::LineStyle& style = group.styles.lines[i];
            const double miter = style.join == swf::JoinStyle::Miter
                                     ? std::max(1.0, swf::toDouble(style.miterLimit))
                                     : 1.0;
            const double reach = style.width / 2.0 * miter;
            for (const StrokeSubpath& stroke : group.lines[i])
                for (const Edge& e : stroke.edges) add(e, reach);
        }
    }
    if (!(x1 >= x0 && y1 >= y0)) return std::nullopt;
    // Twips are whole: round outwards, within their range.
    auto twips = [](double v) {
        return swf::Twips(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
    };
    return swf::Rect{twips(std::floor(x0)), twips(std::ceil(x1)), twips(std::floor(y0)),
                     twips(std::ceil(y1))};
}

}  // namespace render
