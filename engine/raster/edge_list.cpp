#include "raster/internal/edge_list.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

// Largest distance, in pixels, between a curve and its flattened lines.
constexpr double kFlatness = 0.2;
// Curves needing more lines than kMaxCurveSegments are halved first; the
// halvings are bounded so that absurd coordinates cannot run away.
constexpr int kMaxCurveSplits = 48;

int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // also catches NaN
    if (v > hi) return hi;
    return int(v);
}

}  // namespace

IntRect pathReach(const Path& path, IntRect clip) {
    const std::vector<Point>& pts = path.points();
    if (clip.empty() || pts.empty()) return {};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const IntRect r{clampToInt(std::floor(double(minX)), clip.x0, clip.x1),
                    clampToInt(std::floor(double(minY)), clip.y0, clip.y1),
                    clampToInt(std::ceil(double(maxX)), clip.x0, clip.x1),
                    clampToInt(std::ceil(double(maxY)), clip.y0, clip.y1)};
    return r.empty() ? IntRect{} : r;
}

bool EdgeList::build(const Path& path, IntRect reach) {
    lines_.clear();
    if (reach.empty()) return false;
    box_ = {reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0};
    const std::vector<Point>& pts = path.points();

    const double ox = box_.originX, oy = box_.originY;
    double startX = 0, startY = 0, curX = 0, curY = 0;
    size_t k = 0;
    for (Verb verb : path.verbs()) {
        switch (verb) {
            case Verb::Move:
                startX = curX = pts[k].x - ox;
                startY = curY = pts[k].y - oy;
                k += 1;
                break;
            case Verb::Line: {
                const double x = pts[k].x - ox, y = pts[k].y - oy;
                addLine(curX, curY, x, y);
                curX = x;
                curY = y;
                k += 1;
                break;
            }
            case Verb::Quad: {
                const double x = pts[k + 1].x - ox, y = pts[k + 1].y - oy;
                addQuad({curX, curY, pts[k].x - ox, pts[k].y - oy, x, y});
                curX = x;
                curY = y;
                k += 2;
                break;
            }
            case Verb::Close:
                addLine(curX, curY, startX, startY);
                curX = startX;
                curY = startY;
                break;
        }
    }
    return !lines_.empty();
}

void EdgeList::addQuad(const QuadCurve& q, int depth) {
    const double w = box_.width, h = box_.height;
    // Curves wholly above, below or right of the box change no pixel.
    if (std::max({q.y0, q.cy, q.y1}) <= 0 || std::min({q.y0, q.cy, q.y1}) >= h) return;
    if (std::min({q.x0, q.cx, q.x1}) >= w) return;
    // Wholly left of the box only the net height crossed in each row counts,
    // and a line between the end points crosses the same.
    if (std::max({q.x0, q.cx, q.x1}) <= 0) {
        addLine(q.x0, q.y0, q.x1, q.y1);
        return;
    }
    const double steps = q.stepsWithin(kFlatness);
    if (steps > kMaxCurveSegments && depth < kMaxCurveSplits) {
        // A curve far larger than the box: halve it (de Casteljau) so that
        // the halves wholly outside are dropped above and only the part
        // over the box is flattened, as finely as ever.
        const double ax = (q.x0 + q.cx) * 0.5, ay = (q.y0 + q.cy) * 0.5;
        const double bx = (q.cx + q.x1) * 0.5, by = (q.cy + q.y1) * 0.5;
        const double mx = (ax + bx) * 0.5, my = (ay + by) * 0.5;
        addQuad({q.x0, q.y0, ax, ay, mx, my}, depth + 1);
        addQuad({mx, my, bx, by, q.x1, q.y1}, depth + 1);
        return;
    }
    double px = q.x0, py = q.y0;
    q.flatten(steps, [&](double x, double y, bool) {
        addLine(px, py, x, y);
        px = x;
        py = y;
    });
}

void EdgeList::addLine(double x0, double y0, double x1, double y1) {
    const double h = box_.height;
    if (y0 == y1) return;  // horizontal lines cover no area
    if ((y0 <= 0 && y1 <= 0) || (y0 >= h && y1 >= h)) return;
    // Cut the line to the box's rows, interpolating on the original line.
    // Most lines lie within the rows (the box is the path's bounds), and
    // the division is left to those that do not.
    if (y0 < 0 || y0 > h || y1 < 0 || y1 > h) {
        const double ox0 = x0, oy0 = y0, slope = (x1 - x0) / (y1 - y0);
        auto xAt = [&](double y) { return ox0 + (y - oy0) * slope; };
        if (y0 < 0) x0 = xAt(0), y0 = 0;
        if (y0 > h) x0 = xAt(h), y0 = h;
        if (y1 < 0) x1 = xAt(0), y1 = 0;
        if (y1 > h) x1 = xAt(h), y1 = h;
    }
    addClippedLine(x0, y0, x1, y1);
}

void EdgeList::addClippedLine(double x0, double y0, double x1, double y1) {
    const double w = box_.width;
    if (x0 >= w && x1 >= w) return;  // right of the box: changes no pixel
    if (x0 <= 0 && x1 <= 0) {
        // Left of the box: every pixel is right of it, so a vertical line on
        // the box's left side covers the same.
        pushLine(0, y0, 0, y1);
        return;
    }
    if (x0 >= 0 && x1 >= 0 && x0 <= w && x1 <= w) {
        pushLine(x0, y0, x1, y1);  // within the columns, as most lines are
        return;
    }
    const double ox0 = x0, oy0 = y0, slope = (y1 - y0) / (x1 - x0);
    auto yAt = [&](double x) { return oy0 + (x - ox0) * slope; };
    if (x0 < 0 || x1 < 0) {
        const double yc = yAt(0);
        if (x0 < 0) {
            pushLine(0, y0, 0, yc);
            x0 = 0, y0 = yc;
        } else {
            pushLine(0, yc, 0, y1);
            x1 = 0, y1 = yc;
        }
    }
    if (x0 > w || x1 > w) {
        const double yc = yAt(w);
        if (x0 > w) {
            x0 = w, y0 = yc;
        } else {
            x1 = w, y1 = yc;
        }
    }
    pushLine(x0, y0, x1, y1);
}

void EdgeList::pushLine(double x0, double y0, double x1, double y1) {
    const double w = box_.width, h = box_.height;
    // Rounding in the cuts above may step a hair outside the box. (min and
    // max, not branches: most values lie inside, but which end a branch
    // would take is hard to guess.)
    auto clampD = [](double v, double hi) { return std::min(std::max(v, 0.0), hi); };
    const float fx0 = float(clampD(x0, w)), fy0 = float(clampD(y0, h));
    const float fx1 = float(clampD(x1, w)), fy1 = float(clampD(y1, h));
    if (fy0 == fy1) return;
    if (fy0 < fy1) {
        lines_.push_back({fx0, fy0, fx1, fy1, 1.0f});
    } else {
        lines_.push_back({fx1, fy1, fx0, fy0, -1.0f});
    }
}

}  // namespace raster
