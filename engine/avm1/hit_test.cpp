#include "avm1/hit_test.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <variant>

#include "swf/scaling_grid.h"

namespace avm1 {

namespace {

// Trees deeper than this (only broken files make them) hit nothing below.
constexpr int kMaxDepth = 32;
// Curves are followed as this many straight pieces: plenty for a pointer.
constexpr int kCurvePieces = 8;

bool inRect(const swf::Rect& r, double x, double y) {
    return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

// The point in the space that m maps from; none when m flattens everything.
std::optional<std::pair<double, double>> inverse(const swf::Matrix& m, double x, double y) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) return std::nullopt;
    const double dx = x - m.tx, dy = y - m.ty;
    return std::pair{(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det};
}

// Counts the crossings of a ray from (x, y) towards +x with the edges that
// have a fill on one side only: the border of the union of the fills.
struct Crossings {
    double x, y;
    int count = 0;
    void edge(double x0, double y0, double x1, double y1) {
        if ((y0 > y) == (y1 > y)) return;
        const double at = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
        if (x < at) ++count;
    }
};

bool containsAtDepth(const swf::Movie& movie, uint16_t id, double x, double y, int depth);
bool shapeHit(const swf::Shape& shape, double x, double y);

// A point of a clip's space in the space its content is drawn in, through
// its scroll rectangle; none when the rectangle leaves it out.
std::optional<std::pair<double, double>> throughScroll(const swf::TimelineInstance& clip, double x,
                                                       double y) {
    if (!clip.scrollRect) return std::pair{x, y};
    const swf::Rect& r = *clip.scrollRect;
    if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) return std::nullopt;
    return std::pair{x + r.xMin, y + r.yMin};
}

bool clipContains(const swf::Movie& movie, const swf::TimelineInstance& clip, double x, double y,
                  int depth);

// grid: the nine-slice grid of the clip holding the list, whose shapes lie
// where it took them.
bool listContains(const swf::Movie& movie, const swf::DisplayList& list, double x, double y,
                  int depth, const swf::ScalingGridMap* grid) {
    for (const auto& [d, object] : list) {
        if (!object.visible || object.clipDepth != 0) continue;
        double px = x, py = y;
        if (grid && !object.sprite && !object.field && !object.bitmap) {
            const swf::Character* c = movie.character(object.characterId);
            if (c && (std::holds_alternative<swf::Shape>(*c) ||
                      std::holds_alternative<swf::MorphShape>(*c)))
                std::tie(px, py) = grid->contentPoint(x, y);
        }
        auto local = inverse(object.matrix, px, py);
        if (!local) continue;
        if (object.sprite) {
            if (clipContains(movie, *object.sprite, local->first, local->second, depth + 1))
                return true;
        } else if (object.bitmap) {
            const swf::Bitmap& image = object.bitmap->image;
            if (local->first >= 0 && local->second >= 0 && local->first < image.width * 20.0 &&
                local->second < image.height * 20.0)
                return true;
        } else if (containsAtDepth(movie, object.characterId, local->first, local->second,
                                   depth + 1)) {
            return true;
        }
    }
    return false;
}

// p in the clip's own space.
bool clipContains(const swf::Movie& movie, const swf::TimelineInstance& clip, double x, double y,
                  int depth) {
    const auto local = throughScroll(clip, x, y);
    if (!local) return false;
    std::optional<swf::ScalingGridMap> grid;
    if (clip.owner()) grid = swf::scalingGridOf(movie, clip, clip.owner()->matrix);
    const auto [sx, sy] = grid ? grid->contentPoint(local->first, local->second) : *local;
    if (clip.drawing && shapeHit(clip.drawing->shape, sx, sy)) return true;
    return depth <= kMaxDepth && listContains(movie, clip.displayList(), local->first,
                                              local->second, depth, grid ? &*grid : nullptr);
}

bool containsAtDepth(const swf::Movie& movie, uint16_t id, double x, double y, int depth) {
    const swf::Character* c = movie.character(id);
    if (!c || depth > kMaxDepth) return false;
    if (auto* shape = std::get_if<swf::Shape>(c)) return shapeContains(*shape, x, y);
    if (auto* morph = std::get_if<swf::MorphShape>(c)) return inRect(morph->startBounds, x, y);
    if (auto* text = std::get_if<swf::Text>(c)) return inRect(text->bounds, x, y);
    if (auto* field = std::get_if<swf::EditText>(c)) return inRect(field->bounds, x, y);
    if (auto* bitmap = std::get_if<swf::Bitmap>(c))
        return x >= 0 && y >= 0 && x < bitmap->width * 20.0 && y < bitmap->height * 20.0;
    if (auto* button = std::get_if<swf::Button>(c)) {
        for (const swf::ButtonRecord& r : button->records) {
            if (!r.stateHitTest) continue;
            auto local = inverse(r.matrix, x, y);
            if (local &&
                containsAtDepth(movie, r.characterId, local->first, local->second, depth + 1))
                return true;
        }
        return false;
    }
    if (auto* sprite = std::get_if<swf::Sprite>(c)) {
        // A sprite inside a button's hit state is not playing: its first
        // frame is what counts.
        if (sprite->timeline.frames.empty()) return false;
        for (const swf::ControlTag& tag : sprite->timeline.frames.front().tags) {
            auto* place = std::get_if<swf::PlaceObject>(&tag);
            if (!place || !place->characterId || place->clipDepth) continue;
            auto local = inverse(place->matrix.value_or(swf::Matrix{}), x, y);
            if (local &&
                containsAtDepth(movie, *place->characterId, local->first, local->second, depth + 1))
                return true;
        }
    }
    return false;
}

// Whether (x, y) is within `reach` of the segment from (x0, y0) to (x1, y1).
bool nearSegment(double x, double y, double x0, double y0, double x1, double y1, double reach) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
    return ex * ex + ey * ey <= reach * reach;
}

// What a shape paints covers the point: its fills, and its strokes too, as
// the Flash Player has them for hit areas and hitTest. The drawing API
// keeps no bounds: only the edges decide.
bool shapeHit(const swf::Shape& shape, double x, double y) {
    Crossings crossings{x, y};
    double px = 0, py = 0;
    bool leftFilled = false, rightFilled = false;
    const swf::ShapeStyles* styles = &shape.styles;
    double halfStroke = 0;  // of the line style in force; 0 for none
    bool stroked = false;
    auto edge = [&](double x0, double y0, double x1, double y1, bool border) {
        if (border) crossings.edge(x0, y0, x1, y1);
        if (halfStroke > 0 && !stroked) stroked = nearSegment(x, y, x0, y0, x1, y1, halfStroke);
    };
    for (const swf::ShapeRecord& record : shape.records) {
        if (auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->newStyles) {
                leftFilled = rightFilled = false;
                styles = &*change->newStyles;
                halfStroke = 0;
            }
            if (change->line) {
                const uint32_t index = *change->line;
                // A hairline is a pixel wide.
                halfStroke =
                    index > 0 && index <= styles->lines.size()
                        ? std::max<double>(styles->lines[index - 1].width, swf::kTwipsPerPixel) / 2
                        : 0;
            }
            if (change->moveTo) {
                px = change->moveTo->x;
                py = change->moveTo->y;
            }
            if (change->fill0) leftFilled = *change->fill0 != 0;
            if (change->fill1) rightFilled = *change->fill1 != 0;
            continue;
        }
        const bool border = leftFilled != rightFilled;
        if (auto* line = std::get_if<swf::StraightEdge>(&record)) {
            const double nx = px + line->dx, ny = py + line->dy;
            edge(px, py, nx, ny, border);
            px = nx;
            py = ny;
        } else if (auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            const double cx = px + curve->controlDx, cy = py + curve->controlDy;
            const double ex = cx + curve->anchorDx, ey = cy + curve->anchorDy;
            if (border || halfStroke > 0) {
                double lx = px, ly = py;
                for (int i = 1; i <= kCurvePieces; ++i) {
                    const double t = double(i) / kCurvePieces, u = 1 - t;
                    const double qx = u * u * px + 2 * u * t * cx + t * t * ex;
                    const double qy = u * u * py + 2 * u * t * cy + t * t * ey;
                    edge(lx, ly, qx, qy, border);
                    lx = qx;
                    ly = qy;
                }
            }
            px = ex;
            py = ey;
        }
    }
    return stroked || crossings.count % 2 == 1;
}

}  // namespace

bool shapeContains(const swf::Shape& shape, double x, double y) {
    return inRect(shape.bounds, x, y) && shapeHit(shape, x, y);
}

bool characterContains(const swf::Movie& movie, uint16_t id, double x, double y) {
    return containsAtDepth(movie, id, x, y, 0);
}

bool instanceContains(const swf::Movie& movie, const swf::TimelineInstance& instance, double x,
                      double y) {
    return clipContains(movie, instance, x, y, 0);
}

}  // namespace avm1
