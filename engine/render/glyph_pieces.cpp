#include "render/glyph_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {
namespace {

void include(GlyphBox& box, double x, double y) {
    if (box.empty) {
        box = {x, y, x, y, false};
        return;
    }
    box.x0 = std::min(box.x0, x);
    box.y0 = std::min(box.y0, y);
    box.x1 = std::max(box.x1, x);
    box.y1 = std::max(box.y1, y);
}

int clampedPixel(double v) {
    constexpr double kLimit = double(std::numeric_limits<int>::max() / 2);
    return int(std::clamp(v, -kLimit, kLimit));
}

bool overlap(const raster::IntRect& a, const raster::IntRect& b) {
    return !raster::intersection(a, b).empty();
}

}  // namespace

GlyphBox glyphBoxOf(const ShapeOutline& outline) {
    GlyphBox box;
    for (const StyleGroup& group : outline.groups) {
        for (const std::vector<Edge>& edges : group.fills) {
            for (const Edge& e : edges) {
                include(box, e.from.x, e.from.y);
                include(box, e.to.x, e.to.y);
                if (e.curved) include(box, e.control.x, e.control.y);
            }
        }
    }
    return box;
}

GlyphBox glyphBoxOf(const raster::Path& path) {
    GlyphBox box;
    for (const raster::Point& p : path.points()) include(box, p.x, p.y);
    return box;
}

raster::IntRect glyphReach(const GlyphBox& box, const raster::Affine& m) {
    if (box.empty) return {};
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    for (double x : {box.x0, box.x1}) {
        for (double y : {box.y0, box.y1}) {
            const double dx = m.applyX(x, y), dy = m.applyY(x, y);
            x0 = std::min(x0, dx);
            y0 = std::min(y0, dy);
            x1 = std::max(x1, dx);
            y1 = std::max(y1, dy);
        }
    }
    // A transform that is not finite draws nothing, and neither does the piece.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return {};
    return {clampedPixel(std::floor(x0)) - 1, clampedPixel(std::floor(y0)) - 1,
            clampedPixel(std::ceil(x1)) + 1, clampedPixel(std::ceil(y1)) + 1};
}

void groupGlyphs(std::span<const raster::IntRect> reaches, GlyphPieces& pieces) {
    pieces.reaches.clear();
    pieces.pieceOf.assign(reaches.size(), GlyphPieces::kNone);
    for (size_t i = 0; i < reaches.size(); ++i) {
        if (reaches[i].empty()) continue;
        // The glyph joins the piece it meets, most often the last one; every
        // other piece the grown piece meets then joins it too.
        uint32_t into = GlyphPieces::kNone;
        raster::IntRect reach = reaches[i];
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t p = pieces.reaches.size(); p-- > 0;) {
                if (p == into || !overlap(pieces.reaches[p], reach)) continue;
                reach = raster::unite(reach, pieces.reaches[p]);
                if (into == GlyphPieces::kNone) {
                    into = uint32_t(p);
                } else {
                    std::replace(pieces.pieceOf.begin(), pieces.pieceOf.begin() + std::ptrdiff_t(i),
                                 uint32_t(p), into);
                    pieces.reaches[p] = {};
                }
                pieces.reaches[into] = reach;
                grew = true;
            }
        }
        if (into == GlyphPieces::kNone) {
            into = uint32_t(pieces.reaches.size());
            pieces.reaches.push_back(reach);
        }
        pieces.pieceOf[i] = into;
    }
}

}  // namespace render
