#include "render/sliced_outline.h"

#include <algorithm>

namespace render {

namespace {

struct Extent {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty = true;
    void add(Vec2 p) {
        x0 = empty ? p.x : std::min(x0, p.x);
        x1 = empty ? p.x : std::max(x1, p.x);
        y0 = empty ? p.y : std::min(y0, p.y);
        y1 = empty ? p.y : std::max(y1, p.y);
        empty = false;
    }
    void add(const Edge& e) {
        add(e.from);
        add(e.to);
        if (e.curved) add(e.control);
    }
};

// Along one axis, the affine step taking [from0, from1] to [to0, to1]; a
// side of no length only moves.
void stretch(double from0, double from1, double to0, double to1, double& scale, double& shift) {
    scale = from1 > from0 ? (to1 - to0) / (from1 - from0) : 1;
    shift = to0 - scale * from0;
}

void restyle(swf::FillStyle& fill, const swf::Matrix& m) {
    fill.gradient.matrix = m * fill.gradient.matrix;
    fill.bitmapMatrix = m * fill.bitmapMatrix;
}

}  // namespace

ShapeOutline slicedOutline(const ShapeOutline& outline, const swf::Matrix& placement,
                           const swf::ScalingGridMap& grid) {
    const swf::Matrix& m = placement;
    auto place = [&](Vec2 p) {
        return Vec2{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
    };
    auto slice = [&](Vec2 p) { return Vec2{grid.sliceX(p.x), grid.sliceY(p.y)}; };
    auto move = [&](Edge e, Extent& before, Extent& after) {
        e = {place(e.from), place(e.control), place(e.to), e.curved};
        before.add(e);
        e = {slice(e.from), slice(e.control), slice(e.to), e.curved};
        after.add(e);
        return e;
    };
    ShapeOutline out = outline;
    Extent before, after;
    for (StyleGroup& group : out.groups) {
        for (auto& edges : group.fills)
            for (Edge& e : edges) e = move(e, before, after);
        for (auto& subpaths : group.lines)
            for (StrokeSubpath& subpath : subpaths)
                for (Edge& e : subpath.edges) e = move(e, before, after);
    }
    if (before.empty) return out;
    double sx, tx, sy, ty;
    stretch(before.x0, before.x1, after.x0, after.x1, sx, tx);
    stretch(before.y0, before.y1, after.y0, after.y1, sy, ty);
    const swf::Matrix fills = swf::Matrix{sx, 0, 0, sy, tx, ty} * m;
    for (StyleGroup& group : out.groups) {
        for (swf::FillStyle& fill : group.styles.fills) restyle(fill, fills);
        for (swf::LineStyle& line : group.styles.lines)
            if (line.fill) restyle(*line.fill, fills);
    }
    return out;
}

}  // namespace render
