#include "swf/scaling_grid.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

// Grows a box by rectangles drawn through matrices.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void add(const Rect& r, const Matrix& m) {
        for (auto [x, y] : {std::pair<double, double>{r.xMin, r.yMin},
                            {r.xMax, r.yMin},
                            {r.xMin, r.yMax},
                            {r.xMax, r.yMax}}) {
            const double px = m.a * x + m.c * y + m.tx, py = m.b * x + m.d * y + m.ty;
            x0 = empty ? px : std::min(x0, px);
            x1 = empty ? px : std::max(x1, px);
            y0 = empty ? py : std::min(y0, py);
            y1 = empty ? py : std::max(y1, py);
            empty = false;
        }
    }
    std::optional<Rect> rect() const {
        if (empty) return std::nullopt;
        return Rect{Twips(std::floor(x0)), Twips(std::ceil(x1)), Twips(std::floor(y0)),
                    Twips(std::ceil(y1))};
    }
};

// The bounds of a character the grid slices: shapes and morph shapes.
std::optional<Rect> shapeBounds(const Movie& movie, uint16_t id) {
    const Character* c = movie.character(id);
    if (!c) return std::nullopt;
    if (auto* shape = std::get_if<Shape>(c)) return shape->bounds;
    if (auto* morph = std::get_if<MorphShape>(c)) return morph->startBounds;
    return std::nullopt;
}

}  // namespace

std::optional<ScalingGridMap::Axis> ScalingGridMap::axis(double lo, double hi, double g0, double g1,
                                                         double scale) {
    if (!(hi > lo) || !(g1 >= g0) || !std::isfinite(scale) || scale == 0) return std::nullopt;
    Axis a;
    a.lo = lo;
    a.hi = hi;
    a.g0 = std::clamp(g0, lo, hi);
    a.g1 = std::clamp(g1, a.g0, hi);
    a.scale = std::abs(scale);
    const double size = a.scale * (hi - lo);
    const double corners = (a.g0 - lo) + (hi - a.g1);
    if (corners > size) {
        // Too small for the corners: the centre is gone, the corners share
        // what is left.
        a.corner = size / corners;
        a.centre = 0;
    } else {
        a.corner = 1;
        a.centre = a.g1 > a.g0 ? (size - corners) / (a.g1 - a.g0) : 0;
    }
    return a;
}

double ScalingGridMap::Axis::slice(double v) const {
    if (v <= g0) return scale * lo + (v - lo) * corner;
    if (v >= g1) return scale * hi - (hi - v) * corner;
    return scale * lo + (g0 - lo) * corner + (v - g0) * centre;
}

double ScalingGridMap::Axis::unslice(double u) const {
    const double left = scale * lo + (g0 - lo) * corner;
    const double right = scale * hi - (hi - g1) * corner;
    if (u <= left) return corner > 0 ? lo + (u - scale * lo) / corner : lo;
    if (u >= right) return corner > 0 ? hi - (scale * hi - u) / corner : hi;
    return centre > 0 ? g0 + (u - left) / centre : g0;
}

std::optional<ScalingGridMap> ScalingGridMap::make(const Rect& content, const Rect& grid,
                                                   const Matrix& own) {
    if (own.b != 0 || own.c != 0) return std::nullopt;
    auto x = axis(content.xMin, content.xMax, grid.xMin, grid.xMax, own.a);
    auto y = axis(content.yMin, content.yMax, grid.yMin, grid.yMax, own.d);
    if (!x || !y) return std::nullopt;
    ScalingGridMap map;
    map.x_ = *x;
    map.y_ = *y;
    return map;
}

std::optional<Rect> slicedContentBounds(const Movie& movie, const TimelineInstance& instance) {
    Box box;
    if (instance.drawing)
        if (auto r = recordBounds(instance.drawing->shape)) box.add(*r, {});
    for (const auto& [depth, object] : instance.displayList()) {
        if (!object.visible || object.clipDepth != 0 || object.sprite || object.field ||
            object.bitmap)
            continue;
        if (auto r = shapeBounds(movie, object.characterId)) box.add(*r, object.matrix);
    }
    return box.rect();
}

std::optional<Rect> slicedContentBounds(const Movie& movie, const Button& button,
                                        ButtonState state) {
    Box box;
    for (const ButtonRecord& record : button.records)
        if (record.shownIn(state))
            if (auto r = shapeBounds(movie, record.characterId)) box.add(*r, record.matrix);
    return box.rect();
}

std::optional<ScalingGridMap> scalingGridOf(const Movie& movie, const TimelineInstance& instance,
                                            const Matrix& own) {
    if (!instance.scale9Grid) return std::nullopt;
    const std::optional<Rect> content = slicedContentBounds(movie, instance);
    if (!content) return std::nullopt;
    return ScalingGridMap::make(*content, *instance.scale9Grid, own);
}

}  // namespace swf
