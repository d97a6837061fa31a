// Strokes as a union of simple pieces: a quadrilateral per flattened segment,
// a join piece at each corner and a cap piece at each open end. Every piece
// is emitted with the same orientation, so filling the result with the
// non-zero rule covers their union without any boolean geometry.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/internal/curve_flattening.h"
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
// Miter limit for the corners between a curve's own flattened segments:
// they turn gently, and a cusp falls back to a bevel.
constexpr double kCurveMiterLimit = 4;

// Round pieces are built from quadratic arcs of at most this angle's
// cosine apart (11.25 degrees): each stays within a thousandth of the radius
// of the true circle, and their chords within 2% of it, so that small dots and
// joins keep their area.
constexpr double kArcStepCos = 0.98078528040323043;

Vec unit(Vec v) {
    return v * (1 / std::sqrt(dot(v, v)));
}

using Corner = PathStroker::Corner;
using Subpath = PathStroker::Subpath;

class Stroker {
public:
    Stroker(const Stroke& s, std::vector<Corner>& corners, std::vector<Subpath>& subpaths,
            Path& out)
        : stroke_(s), corners_(corners), subpaths_(subpaths), out_(out) {
        const double w = std::isfinite(s.width) && s.width >= 1 ? s.width : 1.0;
        half_ = w / 2;
        flatness_ = half_ > 2 ? kFlatness * 2 / half_ : kFlatness;
        miterLimit_ = std::isfinite(s.miterLimit) && s.miterLimit >= 1 ? s.miterLimit : 1.0;
    }

    void run(const Path& path) {
        corners_.clear();
        subpaths_.clear();
        out_.clear();
        collect(path);
        for (const Subpath& line : subpaths_) strokePolyline(line);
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
                    subpaths_.push_back({corners_.size(), corners_.size()});
                    add({pts[k].x, pts[k].y}, false);
                    k += 1;
                    break;
                case Verb::Line:
                    subpaths_.back().drawn = true;
                    add({pts[k].x, pts[k].y}, false);
                    k += 1;
                    break;
                case Verb::Quad:
                    subpaths_.back().drawn = true;
                    addQuad({pts[k].x, pts[k].y}, {pts[k + 1].x, pts[k + 1].y});
                    k += 2;
                    break;
                case Verb::Close:
                    subpaths_.back().closed = true;
                    break;
            }
        }
    }

    // Appends a point, dropping repeats that would have no direction.
    void add(Vec p, bool insideCurve) {
        Subpath& line = subpaths_.back();
        if (line.end > line.begin) {
            const Vec d = p - at(line.end - 1);
            if (dot(d, d) < 1e-12) return;
        }
        corners_.push_back({p.x, p.y, insideCurve});
        line.end = corners_.size();
    }

    void addQuad(Vec c, Vec end) {
        const Vec start = at(subpaths_.back().end - 1);
        const QuadCurve q{start.x, start.y, c.x, c.y, end.x, end.y};
        q.flatten(q.stepsWithin(flatness_), [&](double x, double y, bool insideCurve) {
            add({x, y}, insideCurve);
        });
    }

    Vec at(size_t i) const { return {corners_[i].x, corners_[i].y}; }

    void strokePolyline(const Subpath& line) {
        const size_t first = line.begin;
        size_t n = line.end - line.begin;
        const auto p = [&](size_t i) { return at(first + i); };
        if (line.closed && n > 1) {
            const Vec d = p(n - 1) - p(0);
            if (dot(d, d) < 1e-12) --n;
        }
        if (n == 1) {
            // A subpath of zero length: its caps make a dot.
            if (line.drawn) cap(p(0), {1, 0}, stroke_.endCap, true);
            return;
        }
        if (n == 0) return;
        const size_t segments = line.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) segment(p(i), p((i + 1) % n));
        for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1); ++i)
            corner(p((i + n - 1) % n), p(i), p((i + 1) % n), corners_[first + i].insideCurve);
        if (!line.closed) {
            cap(p(0), direction(p(1), p(0)), stroke_.startCap, false);
            cap(p(n - 1), direction(p(n - 2), p(n - 1)), stroke_.endCap, false);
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
        // The gap between the two segments' outlines opens on the outer side.
        const double side = turn > 0 ? -1 : 1;
        const Vec n0 = normal(d0) * (half_ * side), n1 = normal(d1) * (half_ * side);
        if (join == Join::Round) {
            // Only the wedge that fills the gap: a whole disc would overlap
            // the segments, and overlaps add up in partly covered pixels.
            const Vec sum = n0 + n1;
            const Vec mid = dot(sum, sum) > 1e-12 * half_ * half_ ? unit(sum) : d0;
            fan(at, unit(n0), mid, unit(n1));
            return;
        }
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
                if (dot) {
                    circle(p);
                } else {
                    // Half a disc beyond the end; the segment covers the rest.
                    fan(p, normal(dir), dir, normal(dir) * -1);
                }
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

    // A disc of radius half_ around c, in the positive orientation that
    // polygon() also uses.
    void circle(Vec c) {
        const Vec east{1, 0}, south{0, 1}, west{-1, 0}, north{0, -1};
        out_.moveTo(float(c.x + half_), float(c.y));
        arc(c, east, south);
        arc(c, south, west);
        arc(c, west, north);
        arc(c, north, east);
        out_.close();
    }

    // The sector of radius half_ around c from unit vector `from` through
    // `mid` to `to`, each half at most a quarter turn.
    void fan(Vec c, Vec from, Vec mid, Vec to) {
        if (cross(from, mid) < 0) std::swap(from, to);  // keep the positive orientation
        out_.moveTo(float(c.x), float(c.y));
        const Vec start = c + from * half_;
        out_.lineTo(float(start.x), float(start.y));
        arc(c, from, mid);
        arc(c, mid, to);
        out_.close();
    }

    // Quadratic arcs around c from unit vector a to unit vector b, at most a
    // quarter turn apart, halved until each is short enough. Only sqrt is
    // used, so every build makes the same points.
    void arc(Vec c, Vec a, Vec b) {
        const double cosAB = dot(a, b);
        if (cosAB < kArcStepCos) {
            const Vec m = unit(a + b);
            arc(c, a, m);
            arc(c, m, b);
            return;
        }
        // The tangents at a and b meet at (a + b) / (1 + cos).
        const Vec control = c + (a + b) * (half_ / (1 + cosAB));
        const Vec end = c + b * half_;
        out_.quadTo(float(control.x), float(control.y), float(end.x), float(end.y));
    }

    void polygon(std::initializer_list<Vec> pts) {
        std::array<Vec, 4> v{};  // every piece has three or four corners
        const size_t n = std::min(pts.size(), v.size());
        std::copy_n(pts.begin(), n, v.begin());
        double area = 0;
        for (size_t i = 0; i < n; ++i) area += cross(v[i], v[(i + 1) % n]);
        if (area == 0) return;
        if (area < 0) std::reverse(v.begin(), v.begin() + n);
        out_.moveTo(float(v[0].x), float(v[0].y));
        for (size_t i = 1; i < n; ++i) out_.lineTo(float(v[i].x), float(v[i].y));
        out_.close();
    }

    Stroke stroke_;
    double half_ = 0.5;
    double flatness_ = kFlatness;
    double miterLimit_ = 3;
    std::vector<Corner>& corners_;
    std::vector<Subpath>& subpaths_;
    Path& out_;
};

}  // namespace

void PathStroker::stroke(const Path& path, const Stroke& stroke, Path& out) {
    Stroker(stroke, corners_, subpaths_, out).run(path);
}

Path strokeToPath(const Path& path, const Stroke& stroke) {
    Path out;
    PathStroker().stroke(path, stroke, out);
    return out;
}

}  // namespace raster
