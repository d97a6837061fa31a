#include "render/outline_paths.h"

#include <cmath>

namespace render {

namespace {

raster::Point map(const raster::Affine& m, Vec2 p) {
    return {static_cast<float>(m.applyX(p.x, p.y)), static_cast<float>(m.applyY(p.x, p.y))};
}

void appendEdge(raster::Path& path, const Edge& edge, const raster::Affine& m) {
    raster::Point to = map(m, edge.to);
    if (edge.curved) {
        raster::Point c = map(m, edge.control);
        path.quadTo(c.x, c.y, to.x, to.y);
    } else {
        path.lineTo(to.x, to.y);
    }
}

}  // namespace

void appendEdges(raster::Path& path, const std::vector<Edge>& edges, const raster::Affine& m) {
    const Edge* previous = nullptr;
    for (const Edge& edge : edges) {
        if (!previous || !(previous->to == edge.from)) {
            raster::Point from = map(m, edge.from);
            path.moveTo(from.x, from.y);
        }
        appendEdge(path, edge, m);
        previous = &edge;
    }
}

void appendSubpaths(raster::Path& path, const std::vector<StrokeSubpath>& subpaths,
                    const raster::Affine& m) {
    for (const StrokeSubpath& subpath : subpaths) {
        if (subpath.edges.empty()) continue;
        raster::Point from = map(m, subpath.edges.front().from);
        path.moveTo(from.x, from.y);
        for (const Edge& edge : subpath.edges) appendEdge(path, edge, m);
        if (subpath.closed) path.close();
    }
}

raster::Stroke strokeFor(const swf::LineStyle& style, const raster::Affine& m) {
    // How much the transform stretches lengths along each axis, and overall.
    const double scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    const double scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (style.noHscale && style.noVscale)
        scale = 1.0 / swf::kTwipsPerPixel;
    else if (style.noHscale)
        scale = scaleY;
    else if (style.noVscale)
        scale = scaleX;

    // Hairlines (width 0) and strokes thinner than a pixel come out one
    // pixel wide and at full strength, as the Flash Player draws them: the
    // stroker widens anything under a pixel.
    raster::Stroke stroke;
    stroke.width = static_cast<float>(style.width * scale);
    if (!std::isfinite(stroke.width)) stroke.width = 0;
    auto cap = [](swf::CapStyle c) {
        return c == swf::CapStyle::None     ? raster::Cap::None
               : c == swf::CapStyle::Square ? raster::Cap::Square
                                            : raster::Cap::Round;
    };
    stroke.startCap = cap(style.startCap);
    stroke.endCap = cap(style.endCap);
    stroke.join = style.join == swf::JoinStyle::Bevel   ? raster::Join::Bevel
                  : style.join == swf::JoinStyle::Miter ? raster::Join::Miter
                                                        : raster::Join::Round;
    stroke.miterLimit = static_cast<float>(style.miterLimit / 256.0);
    if (stroke.miterLimit < 1) stroke.miterLimit = 1;
    return stroke;
}

raster::Path rectPath(const swf::Rect& rect, const raster::Affine& m) {
    raster::Path path;
    path.moveTo(float(rect.xMin), float(rect.yMin));
    path.lineTo(float(rect.xMax), float(rect.yMin));
    path.lineTo(float(rect.xMax), float(rect.yMax));
    path.lineTo(float(rect.xMin), float(rect.yMax));
    path.close();
    path.transform(m);
    return path;
}

}  // namespace render
