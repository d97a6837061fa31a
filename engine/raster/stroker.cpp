// Strokes as a union of simple pieces: a quadrilateral per flattened segment,
// a join piece at each corner and a cap piece at each open end. Every piece
// is emitted with the same orientation, so filling the result with the
// non-zero rule covers their union without any boolean geometry.
#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/stroke.h"

namespace raster {

namespace {

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

// Curves are flattened to within this many pixels before offsetting.
constexpr double kFlatness = 0.1;
constexpr int kMaxCurveSegments = 256;
// Miter limit for the corners between a curve's own flattened segments:
// they turn gently, and a cusp falls back to a bevel.
constexpr double kCurveMiterLimit = 4;

// cos(k * 11.25 degrees) for k = 0..8; sin(k * 11.25) = cos((8 - k) * 11.25).
constexpr double kCos[9] = {1.0,
                            0.98078528040323043,
                            0.92387953251128674,
                            0.83146961230254524,
                            0.70710678118654752,
                            0.55557023301960218,
                            0.38268343236508977,
                            0.19509032201612825,
                            0.0};
// 1 / cos(11.25 degrees): how far out a circle's quadratic control points sit.
constexpr double kControlScale = 1.0195911582083184;

// The unit vector at k * 11.25 degrees, k = 0..31.
Vec unitAt(int k) {
    Vec v{kCos[k % 8], kCos[8 - k % 8]};
    for (int q = 0; q < k / 8; ++q) v = {-v.y, v.x};
    return v;
}

struct Polyline {
    std::vector<Vec> points;
    std::vector<bool> curveCorner;  // true where a corner lies inside a curve
    bool closed = false;
    bool drawn = false;  // had a line or curve, even of zero length
};

class Stroker {
public:
    explicit Stroker(const Stroke& s) : stroke_(s) {
        const double w = std::isfinite(s.width) && s.width >= 1 ? s.width : 1.0;
        half_ = w / 2;
        flatness_ = half_ > 2 ? kFlatness * 2 / half_ : kFlatness;
        miterLimit_ = std::isfinite(s.miterLimit) && s.miterLimit >= 1 ? s.miterLimit : 1.0;
    }

    Path run(const Path& path) {
        collect(path);
        for (Polyline& line : lines_) strokePolyline(line);
        return out_;
    }

private:
    void collect(const Path& path) {
        const std::vector<Point>& pts = path.points();
        for (const Point& p : pts) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // nothing sensible to draw
        }
        size_t k = 0;
        for (Verb verb : path.verbs()) {
            switch (verb) {
                case Verb::Move:
                    lines_.push_back({});
                    add({pts[k].x, pts[k].y}, false);
                    k += 1;
                    break;
                case Verb::Line:
                    lines_.back().drawn = true;
                    add({pts[k].x, pts[k].y}, false);
                    k += 1;
                    break;
                case Verb::Quad:
                    lines_.back().drawn = true;
                    addQuad({pts[k].x, pts[k].y}, {pts[k + 1].x, pts[k + 1].y});
                    k += 2;
                    break;
                case Verb::Close:
                    lines_.back().closed = true;
                    break;
            }
        }
    }

    // Appends a point, dropping repeats that would have no direction.
    void add(Vec p, bool insideCurve) {
        Polyline& line = lines_.back();
        if (!line.points.empty()) {
            const Vec d = p - line.points.back();
            if (dot(d, d) < 1e-12) return;
        }
        line.points.push_back(p);
        line.curveCorner.push_back(insideCurve);
    }

    void addQuad(Vec c, Vec end) {
        const Vec start = lines_.back().points.back();
        const Vec dd = start - c * 2 + end;
        const double steps = std::ceil(std::sqrt(std::sqrt(dot(dd, dd)) / (4 * flatness_)));
        const int n = steps < 1 ? 1 : (steps > kMaxCurveSegments ? kMaxCurveSegments : int(steps));
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, mt = 1 - t;
            add(start * (mt * mt) + c * (2 * mt * t) + end * (t * t), true);
        }
        add(end, false);
    }

    void strokePolyline(Polyline& line) {
        std::vector<Vec>& p = line.points;
        if (line.closed && p.size() > 1) {
            const Vec d = p.back() - p.front();
            if (dot(d, d) < 1e-12) p.pop_back();
        }
        if (p.size() == 1) {
            // A subpath of zero length: its caps make a dot.
            if (line.drawn) cap(p[0], {1, 0}, stroke_.endCap, true);
            return;
        }
        if (p.empty()) return;
        const size_t n = p.size();
        const size_t segments = line.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) segment(p[i], p[(i + 1) % n]);
        for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1); ++i) {
            const Vec prev = p[(i + n - 1) % n], next = p[(i + 1) % n];
            corner(prev, p[i], next, line.curveCorner[i]);
        }
        if (!line.closed) {
            cap(p[0], direction(p[1], p[0]), stroke_.startCap, false);
            cap(p[n - 1], direction(p[n - 2], p[n - 1]), stroke_.endCap, false);
        }
    }

    static Vec direction(Vec from, Vec to) {
        const Vec d = to - from;
        const double len = std::sqrt(dot(d, d));
        return d * (1 / len);
    }

    static Vec normal(Vec dir) { return {-dir.y, dir.x}; }

    void segment(Vec a, Vec b) {
        const Vec n = normal(direction(a, b)) * half_;
        polygon({a + n, b + n, b - n, a - n});
    }

    void corner(Vec prev, Vec at, Vec next, bool insideCurve) {
        const Vec d0 = direction(prev, at), d1 = direction(at, next);
        const double turn = cross(d0, d1);
        if (turn == 0 && dot(d0, d1) > 0) return;  // straight on
        const Join join = insideCurve ? Join::Miter : stroke_.join;
        if (join == Join::Round) {
            circle(at);
            return;
        }
        // The gap between the two segments' outlines opens on the outer side.
        const double side = turn > 0 ? -1 : 1;
        const Vec n0 = normal(d0) * (half_ * side), n1 = normal(d1) * (half_ * side);
        if (join == Join::Miter) {
            // The outlines meet at at + m, m = (n0 + n1) / (1 + cos(turn)).
            const double c = dot(d0, d1);
            const double limit = insideCurve ? kCurveMiterLimit : miterLimit_;
            if (1 + c > 1e-9) {
                const Vec m = (n0 + n1) * (1 / (1 + c));
                if (dot(m, m) <= limit * limit * half_ * half_) {
                    polygon({at, at + n0, at + m, at + n1});
                    return;
                }
            }
        }
        polygon({at, at + n0, at + n1});
    }

    // dir points away from the stroke, out of the end at p.
    void cap(Vec p, Vec dir, Cap kind, bool dot) {
        switch (kind) {
            case Cap::None:
                return;
            case Cap::Round:
                circle(p);
                return;
            case Cap::Square: {
                const Vec n = normal(dir) * half_, ext = dir * half_;
                // A dot is a whole square; an end only grows outwards.
                const Vec back = dot ? p - ext : p;
                polygon({back + n, p + ext + n, p + ext - n, back - n});
                return;
            }
        }
    }

    // A circle of radius half_ from 16 quadratic arcs, emitted in the
    // positive orientation that polygon() also uses.
    void circle(Vec c) {
        out_.moveTo(float(c.x + half_), float(c.y));
        for (int k = 1; k < 32; k += 2) {
            const Vec control = c + unitAt(k) * (half_ * kControlScale);
            const Vec end = c + unitAt((k + 1) % 32) * half_;
            out_.quadTo(float(control.x), float(control.y), float(end.x), float(end.y));
        }
        out_.close();
    }

    void polygon(std::initializer_list<Vec> pts) {
        std::vector<Vec> v(pts);
        double area = 0;
        for (size_t i = 0; i < v.size(); ++i) area += cross(v[i], v[(i + 1) % v.size()]);
        if (area == 0) return;
        if (area < 0) std::reverse(v.begin(), v.end());
        out_.moveTo(float(v[0].x), float(v[0].y));
        for (size_t i = 1; i < v.size(); ++i) out_.lineTo(float(v[i].x), float(v[i].y));
        out_.close();
    }

    Stroke stroke_;
    double half_ = 0.5;
    double flatness_ = kFlatness;
    double miterLimit_ = 3;
    std::vector<Polyline> lines_;
    Path out_;
};

}  // namespace

Path strokeToPath(const Path& path, const Stroke& stroke) {
    return Stroker(stroke).run(path);
}

}  // namespace raster
