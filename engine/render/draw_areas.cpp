#include "render/draw_areas.h"

#include <cstdint>

namespace render {

namespace {

// More rectangles than this are joined where they overlap, as one would
// join them by hand: sorting out the best cuts costs time growing with the
// cube of their number.
constexpr size_t kMostSorted = 64;

int64_t areaOf(const raster::IntRect& r) {
    return r.empty() ? 0 : int64_t(r.x1 - r.x0) * int64_t(r.y1 - r.y0);
}

// Whether the box of a and b covers little besides them (an eighth more):
// each area costs every path over it a pass of its rows.
bool worthJoining(const raster::IntRect& a, const raster::IntRect& b) {
    const int64_t covered = areaOf(a) + areaOf(b) - areaOf(raster::intersection(a, b));
    const int64_t extra = areaOf(raster::unite(a, b)) - covered;
    return extra * 8 <= covered;
}

// Joins the rectangles that overlap until none do.
std::vector<raster::IntRect> joinOverlapping(std::vector<raster::IntRect> rects) {
    std::vector<raster::IntRect> out;
    for (raster::IntRect r : rects) {
        // A union can reach rectangles that r alone missed: look again.
        for (size_t i = 0; i < out.size();) {
            if (raster::intersection(out[i], r).empty()) {
                ++i;
                continue;
            }
            r = raster::unite(r, out[i]);
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        }
        out.push_back(r);
    }
    return out;
}

// Joins pairs worth joining until no pair is.
void joinCheapPairs(std::vector<raster::IntRect>& rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size();) {
                if (!worthJoining(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                rects[i] = raster::unite(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                j = i + 1;
            }
        }
    }
}

// Appends the parts of r outside cut: the rows above and below it, and the
// columns left and right of it in its rows.
void appendOutside(const raster::IntRect& r, const raster::IntRect& cut,
                   std::vector<raster::IntRect>& out) {
    const int y0 = std::max(r.y0, cut.y0), y1 = std::min(r.y1, cut.y1);
    const raster::IntRect parts[] = {{r.x0, r.y0, r.x1, y0},
                                     {r.x0, y1, r.x1, r.y1},
                                     {r.x0, y0, std::max(r.x0, cut.x0), y1},
                                     {std::min(r.x1, cut.x1), y0, r.x1, y1}};
    for (const raster::IntRect& part : parts)
        if (!part.empty()) out.push_back(part);
}

// Cuts each rectangle into the parts that the ones before it leave.
std::vector<raster::IntRect> cutOverlaps(const std::vector<raster::IntRect>& rects) {
    std::vector<raster::IntRect> out, pieces, next;
    for (const raster::IntRect& r : rects) {
        pieces.assign(1, r);
        for (const raster::IntRect& kept : out) {
            next.clear();
            for (const raster::IntRect& piece : pieces) {
                if (raster::intersection(piece, kept).empty())
                    next.push_back(piece);
                else
                    appendOutside(piece, kept, next);
            }
            pieces.swap(next);
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

raster::IntRect boxOf(const std::vector<raster::IntRect>& rects) {
    raster::IntRect box;
    for (const raster::IntRect& r : rects) box = raster::unite(box, r);
    return box;
}

}  // namespace

std::vector<raster::IntRect> drawAreasFor(const std::vector<raster::IntRect>& changed,
                                          size_t maxAreas) {
    std::vector<raster::IntRect> rects;
    for (const raster::IntRect& r : changed)
        if (!r.empty()) rects.push_back(r);
    if (rects.size() <= kMostSorted) {
        joinCheapPairs(rects);
        std::vector<raster::IntRect> cut = cutOverlaps(rects);
        if (cut.size() <= maxAreas) return cut;
    }
    std::vector<raster::IntRect> joined = joinOverlapping(std::move(rects));
    if (joined.size() <= maxAreas) return joined;
    return {boxOf(joined)};
}

}  // namespace render
