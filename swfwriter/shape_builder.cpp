#include "swfwriter/shape_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "swfwriter/error.h"

namespace swfw {

namespace {

int32_t roundTwips(double v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

std::vector<FillStyle>& ShapeBuilder::currentFills() {
    if (newStylesRecord_) {
        return std::get<StyleChange>(shape_.records[*newStylesRecord_]).newStyles->fills;
    }
    if (pending_ && pending_->newStyles) return pending_->newStyles->fills;
    return shape_.fills;
}

std::vector<LineStyle>& ShapeBuilder::currentLines() {
    if (newStylesRecord_) {
        return std::get<StyleChange>(shape_.records[*newStylesRecord_]).newStyles->lines;
    }
    if (pending_ && pending_->newStyles) return pending_->newStyles->lines;
    return shape_.lines;
}

uint32_t ShapeBuilder::addFill(FillStyle fill) {
    auto& fills = currentFills();
    fills.push_back(std::move(fill));
    return static_cast<uint32_t>(fills.size());
}

uint32_t ShapeBuilder::addLine(LineStyle line) {
    auto& lines = currentLines();
    lines.push_back(std::move(line));
    return static_cast<uint32_t>(lines.size());
}

StyleChange& ShapeBuilder::pendingChange() {
    if (!pending_) pending_.emplace();
    return *pending_;
}

void ShapeBuilder::flushChange() {
    if (!pending_) return;
    const bool holdsNewStyles = pending_->newStyles.has_value();
    shape_.records.emplace_back(std::move(*pending_));
    pending_.reset();
    if (holdsNewStyles) newStylesRecord_ = shape_.records.size() - 1;
}

ShapeBuilder& ShapeBuilder::fill0(uint32_t index) {
    if (index > currentFills().size()) throw Error("fill style index beyond the styles added");
    pendingChange().fill0 = index;
    return *this;
}

ShapeBuilder& ShapeBuilder::fill1(uint32_t index) {
    if (index > currentFills().size()) throw Error("fill style index beyond the styles added");
    pendingChange().fill1 = index;
    return *this;
}

ShapeBuilder& ShapeBuilder::line(uint32_t index) {
    if (index > currentLines().size()) throw Error("line style index beyond the styles added");
    pendingChange().line = index;
    return *this;
}

ShapeBuilder& ShapeBuilder::newStyles() {
    flushChange();
    pendingChange().newStyles.emplace();
    newStylesRecord_.reset();
    // The new arrays start empty, so every side and the line are reset.
    pending_->fill0 = 0;
    pending_->fill1 = 0;
    pending_->line = 0;
    return *this;
}

ShapeBuilder& ShapeBuilder::moveTo(int32_t x, int32_t y) {
    pendingChange().moveTo = Point{x, y};
    flushChange();
    pen_ = start_ = {x, y};
    return *this;
}

ShapeBuilder& ShapeBuilder::lineTo(int32_t x, int32_t y) {
    flushChange();
    shape_.records.emplace_back(StraightEdge{x - pen_.x, y - pen_.y});
    pen_ = {x, y};
    return *this;
}

ShapeBuilder& ShapeBuilder::curveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y) {
    flushChange();
    shape_.records.emplace_back(
        CurvedEdge{controlX - pen_.x, controlY - pen_.y, x - controlX, y - controlY});
    pen_ = {x, y};
    return *this;
}

ShapeBuilder& ShapeBuilder::close() {
    if (pen_ != start_) lineTo(start_.x, start_.y);
    return *this;
}

ShapeBuilder& ShapeBuilder::rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    return close();
}

ShapeBuilder& ShapeBuilder::roundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t radius) {
    if (radius <= 0) return rect(x, y, width, height);
    const int32_t r = std::min({radius, width / 2, height / 2});
    // Each corner is one quadratic curve whose control point is the corner.
    moveTo(x + r, y);
    lineTo(x + width - r, y);
    curveTo(x + width, y, x + width, y + r);
    lineTo(x + width, y + height - r);
    curveTo(x + width, y + height, x + width - r, y + height);
    lineTo(x + r, y + height);
    curveTo(x, y + height, x, y + height - r);
    lineTo(x, y + r);
    curveTo(x, y, x + r, y);
    return *this;
}

ShapeBuilder& ShapeBuilder::ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    // Eight arcs of 45 degrees; the control point lies on the tangents' meeting
    // point, at radius / cos(22.5 degrees).
    const double step = std::numbers::pi / 4;
    const double k = 1.0 / std::cos(step / 2);
    moveTo(cx + rx, cy);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        const int32_t ex = i == 8 ? cx + rx : cx + roundTwips(rx * std::cos(end));
        const int32_t ey = i == 8 ? cy : cy + roundTwips(ry * std::sin(end));
        curveTo(cx + roundTwips(rx * k * std::cos(mid)), cy + roundTwips(ry * k * std::sin(mid)),
                ex, ey);
    }
    return *this;
}

ShapeBuilder& ShapeBuilder::star(int32_t cx, int32_t cy, int32_t outer, int32_t inner, int points) {
    if (points < 2) throw Error("a star needs at least two points");
    const double step = std::numbers::pi / points;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = -std::numbers::pi / 2 + i * step;
        const double r = i % 2 == 0 ? outer : inner;
        const int32_t x = cx + roundTwips(r * std::cos(angle));
        const int32_t y = cy + roundTwips(r * std::sin(angle));
        if (i == 0) {
            moveTo(x, y);
        } else {
            lineTo(x, y);
        }
    }
    return close();
}

Tag defineShape3(uint16_t id, const ShapeBuilder& builder) {
    DefineShape d;
    d.id = id;
    d.version = 3;
    d.shape = builder.build();
    return defineShape(d);
}

}  // namespace swfw
