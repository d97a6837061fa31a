#include <algorithm>

#include "swf/shape.h"

namespace swf {

std::optional<Rect> recordBounds(const Shape& shape) {
    // In doubles: a long run of edges may sum past what twips hold.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty = true;
    double x = 0, y = 0;
    auto add = [&] {
        x0 = empty ? x : std::min(x0, x);
        x1 = empty ? x : std::max(x1, x);
        y0 = empty ? y : std::min(y0, y);
        y1 = empty ? y : std::max(y1, y);
        empty = false;
    };
    for (const ShapeRecord& record : shape.records) {
        if (auto* change = std::get_if<StyleChange>(&record)) {
            if (change->moveTo) {
                x = change->moveTo->x;
                y = change->moveTo->y;
            }
        } else if (auto* line = std::get_if<StraightEdge>(&record)) {
            add();
            x += line->dx;
            y += line->dy;
            add();
        } else if (auto* curve = std::get_if<CurvedEdge>(&record)) {
            add();
            x += curve->controlDx;
            y += curve->controlDy;
            add();
            x += curve->anchorDx;
            y += curve->anchorDy;
            add();
        }
    }
    if (empty) return std::nullopt;
    static constexpr double kMost = 1e9;
    auto twips = [](double v) { return Twips(std::clamp(v, -kMost, kMost)); };
    return Rect{twips(x0), twips(x1), twips(y0), twips(y1)};
}

}  // namespace swf
