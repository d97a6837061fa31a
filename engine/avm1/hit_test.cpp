#include "avm1/hit_test.h"

#include <optional>
#include <variant>

namespace avm1 {

namespace {

// Trees deeper than this (only broken files make them) hit nothing below.
constexpr int kMaxDepth = 32;
// Curves are followed as this many straight pieces: plenty for a pointer.
constexpr int kCurvePieces = 8;

bool in_rect(const swf::Rect& r, double x, double y) {
    return x >= r.x_min && x <= r.x_max && y >= r.y_min && y <= r.y_max;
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

bool contains_at_depth(const swf::Movie& movie, uint16_t id, double x, double y, int depth);
bool fill_contains(const swf::Shape& shape, double x, double y);

bool list_contains(const swf::Movie& movie, const swf::DisplayList& list, double x, double y,
                   int depth) {
    for (const auto& [d, object] : list) {
        if (!object.visible || object.clip_depth != 0) continue;
        auto local = inverse(object.matrix, x, y);
        if (!local) continue;
        if (object.sprite) {
            if (object.sprite->drawing &&
                fill_contains(object.sprite->drawing->shape, local->first, local->second))
                return true;
            if (depth < kMaxDepth && list_contains(movie, object.sprite->display_list(),
                                                   local->first, local->second, depth + 1))
                return true;
        } else if (contains_at_depth(movie, object.character_id, local->first, local->second,
                                     depth + 1)) {
            return true;
        }
    }
    return false;
}

bool contains_at_depth(const swf::Movie& movie, uint16_t id, double x, double y, int depth) {
    const swf::Character* c = movie.character(id);
    if (!c || depth > kMaxDepth) return false;
    if (auto* shape = std::get_if<swf::Shape>(c)) return shape_contains(*shape, x, y);
    if (auto* morph = std::get_if<swf::MorphShape>(c)) return in_rect(morph->start_bounds, x, y);
    if (auto* text = std::get_if<swf::Text>(c)) return in_rect(text->bounds, x, y);
    if (auto* field = std::get_if<swf::EditText>(c)) return in_rect(field->bounds, x, y);
    if (auto* bitmap = std::get_if<swf::Bitmap>(c))
        return x >= 0 && y >= 0 && x < bitmap->width * 20.0 && y < bitmap->height * 20.0;
    if (auto* button = std::get_if<swf::Button>(c)) {
        for (const swf::ButtonRecord& r : button->records) {
            if (!r.state_hit_test) continue;
            auto local = inverse(r.matrix, x, y);
            if (local &&
                contains_at_depth(movie, r.character_id, local->first, local->second, depth + 1))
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
            if (!place || !place->character_id || place->clip_depth) continue;
            auto local = inverse(place->matrix.value_or(swf::Matrix{}), x, y);
            if (local && contains_at_depth(movie, *place->character_id, local->first, local->second,
                                           depth + 1))
                return true;
        }
    }
    return false;
}

// The drawing API keeps no bounds: only the edges decide.
bool fill_contains(const swf::Shape& shape, double x, double y) {
    Crossings crossings{x, y};
    double px = 0, py = 0;
    bool left_filled = false, right_filled = false;
    for (const swf::ShapeRecord& record : shape.records) {
        if (auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->new_styles) left_filled = right_filled = false;
            if (change->move_to) {
                px = change->move_to->x;
                py = change->move_to->y;
            }
            if (change->fill0) left_filled = *change->fill0 != 0;
            if (change->fill1) right_filled = *change->fill1 != 0;
            continue;
        }
        const bool border = left_filled != right_filled;
        if (auto* line = std::get_if<swf::StraightEdge>(&record)) {
            const double nx = px + line->dx, ny = py + line->dy;
            if (border) crossings.edge(px, py, nx, ny);
            px = nx;
            py = ny;
        } else if (auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            const double cx = px + curve->control_dx, cy = py + curve->control_dy;
            const double ex = cx + curve->anchor_dx, ey = cy + curve->anchor_dy;
            if (border) {
                double lx = px, ly = py;
                for (int i = 1; i <= kCurvePieces; ++i) {
                    const double t = double(i) / kCurvePieces, u = 1 - t;
                    const double qx = u * u * px + 2 * u * t * cx + t * t * ex;
                    const double qy = u * u * py + 2 * u * t * cy + t * t * ey;
                    crossings.edge(lx, ly, qx, qy);
                    lx = qx;
                    ly = qy;
                }
            }
            px = ex;
            py = ey;
        }
    }
    return crossings.count % 2 == 1;
}

}  // namespace

bool shape_contains(const swf::Shape& shape, double x, double y) {
    return in_rect(shape.bounds, x, y) && fill_contains(shape, x, y);
}

bool character_contains(const swf::Movie& movie, uint16_t id, double x, double y) {
    return contains_at_depth(movie, id, x, y, 0);
}

bool instance_contains(const swf::Movie& movie, const swf::TimelineInstance& instance, double x,
                       double y) {
    if (instance.drawing && fill_contains(instance.drawing->shape, x, y)) return true;
    return list_contains(movie, instance.display_list(), x, y, 0);
}

}  // namespace avm1
