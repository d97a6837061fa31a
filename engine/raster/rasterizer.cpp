#include "raster/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "raster/blitters.h"
#include "raster/composite.h"
#include "raster/sse2_kernels.h"

namespace raster {

namespace {

// Takes the lowest run of set bits out of b: where it starts and how long it is.
struct BitRun {
    int first;
    int length;
};
inline BitRun takeRun(uint64_t& b) {
    const int s = std::countr_zero(b);
    const uint64_t shifted = b >> s;
    const int len = ~shifted == 0 ? 64 - s : std::countr_one(shifted);
    b = s + len >= 64 ? 0 : b & ~(((uint64_t(1) << len) - 1) << s);
    return {s, len};
}

// Rows per band: the cells of a band stay in cache while it is swept.
constexpr int kBandRows = 32;
// Largest distance, in pixels, between a curve and its flattened lines.
constexpr double kFlatness = 0.2;
// Curves needing more lines than this are halved first; the halvings are
// bounded so that absurd coordinates cannot run away.
constexpr int kMaxCurveSegments = 256;
constexpr int kMaxCurveSplits = 48;
// Untouched cells between two runs of touched ones join the runs when there
// are at most this many: one coverage run costs less than three calls.
constexpr int kMergeGap = 16;
// Solid fills sum gaps of untouched cells with the cells around them only
// when they are this short: four pixels of span cost less than summing them.
constexpr int kSolidMergeGap = 4;
// Longest run of per-pixel coverage handed on at once; a multiple of four.
constexpr int kMaxRun = 256;

int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // also catches NaN
    if (v > hi) return hi;
    return int(v);
}

// A cell's running sum (the signed area wound up to it) as 8-bit coverage.
template <FillRule Rule>
inline uint8_t alphaOf(float cover) {
    return composite::coverageAlpha(cover, Rule == FillRule::EvenOdd);
}

// Cells per bit of the touched-cell vector: a group of four is summed and
// composited together anyway, and fewer bits are quicker to set and scan.
constexpr int kCellsPerBit = 4;
constexpr int kCellsPerBitShift = 2;
static_assert(kCellsPerBit == 1 << kCellsPerBitShift);

// Sets the bit of the group holding one cell.
inline void markCell(uint64_t* bits, int cell) {
    const int group = cell >> kCellsPerBitShift;  // cells are never negative
    bits[group >> 6] |= uint64_t(1) << (group & 63);
}

// Sets the bits of the groups holding cells first..last.
inline void markCells(uint64_t* bits, int firstCell, int lastCell) {
    const int first = firstCell >> kCellsPerBitShift, last = lastCell >> kCellsPerBitShift;
    const int w0 = first >> 6, w1 = last >> 6;
    const uint64_t head = ~uint64_t(0) << (first & 63);
    const uint64_t tail = ~uint64_t(0) >> (63 - (last & 63));
    if (w0 == w1) {
        bits[w0] |= head & tail;
        return;
    }
    bits[w0] |= head;
    for (int w = w0 + 1; w < w1; ++w) bits[w] = ~uint64_t(0);
    bits[w1] |= tail;
}

// Adds a piece of line inside one row, from x = xa to x = xb (either order)
// with signed height h, to the row's cells.
//
// A piece crossing one pixel column from x = p to x = q (both inside the
// column) covers h * (1 - f) of that pixel, f = (p + q) / 2 - column, and all
// of h in every pixel to its right. Cell i holds coverage(i) - coverage(i - 1),
// so the piece adds h * (1 - f) to its column's cell and h * f to the next one.
inline void accumulate(float* cells, uint64_t* bits, float xa, float xb, float height) {
    if (xa > xb) std::swap(xa, xb);
    const int i0 = int(xa), i1 = int(xb);
    if (i0 == i1) {
        const float f = (xa + xb) * 0.5f - float(i0);
        cells[i0] += height - height * f;
        cells[i0 + 1] += height * f;
        markCell(bits, i0);
        // Cell i0 + 1 shares i0's group unless i0 ends one.
        if ((i0 & (kCellsPerBit - 1)) == kCellsPerBit - 1) markCell(bits, i0 + 1);
        return;
    }
    // Across several columns the height splits in proportion to the width
    // crossed in each.
    const float perX = height / (xb - xa);
    const float w0 = float(i0 + 1) - xa;  // first column: from xa to its right side
    const float h0 = perX * w0;
    cells[i0] += h0 * (w0 * 0.5f);
    cells[i0 + 1] += h0 - h0 * (w0 * 0.5f);
    float used = h0;
    const float half = perX * 0.5f;  // whole columns: f = 1/2
    for (int i = i0 + 1; i < i1; ++i) {
        cells[i] += half;
        cells[i + 1] += half;
        used += perX;
    }
    // The last column takes what is left, so that each row's cells add up to
    // the height and the running sum returns to zero after a closed shape.
    const float h1 = height - used;
    const float w1 = xb - float(i1);
    cells[i1] += h1 - h1 * (w1 * 0.5f);
    cells[i1 + 1] += h1 * (w1 * 0.5f);
    markCells(bits, i0, i1 + 1);
}

}  // namespace

void Rasterizer::fill(const Path& path, FillRule rule, AntiAlias aa, IntRect clip, Blitter& out) {
    if (clip.empty() || !collectLines(path, clip)) return;
    if (auto* solid = dynamic_cast<SolidBlitter*>(&out)) {
        sweep(rule, aa, *solid);
    } else {
        sweep(rule, aa, out);
    }
}

bool Rasterizer::collectLines(const Path& path, IntRect clip) {
    lines_.clear();
    const std::vector<Point>& pts = path.points();
    if (pts.empty()) return false;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Control points bound their curves, so the points' box bounds the path.
    originX_ = clampToInt(std::floor(double(minX)), clip.x0, clip.x1);
    originY_ = clampToInt(std::floor(double(minY)), clip.y0, clip.y1);
    width_ = clampToInt(std::ceil(double(maxX)), clip.x0, clip.x1) - originX_;
    height_ = clampToInt(std::ceil(double(maxY)), clip.y0, clip.y1) - originY_;
    if (width_ <= 0 || height_ <= 0) return false;

    const double ox = originX_, oy = originY_;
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
                addQuad(curX, curY, pts[k].x - ox, pts[k].y - oy, x, y);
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

void Rasterizer::addQuad(double x0, double y0, double cx, double cy, double x1, double y1,
                         int depth) {
    const double w = width_, h = height_;
    // Curves wholly above, below or right of the box change no pixel.
    if (std::max({y0, cy, y1}) <= 0 || std::min({y0, cy, y1}) >= h) return;
    if (std::min({x0, cx, x1}) >= w) return;
    // Wholly left of the box only the net height crossed in each row counts,
    // and a line between the end points crosses the same.
    if (std::max({x0, cx, x1}) <= 0) {
        addLine(x0, y0, x1, y1);
        return;
    }
    // A quadratic's second derivative is constant, 2 * (p0 - 2 p1 + p2); n
    // equal steps in t stay within |p0 - 2 p1 + p2| / (4 n^2) of the curve.
    const double ddx = x0 - 2 * cx + x1, ddy = y0 - 2 * cy + y1;
    const double dd = std::sqrt(ddx * ddx + ddy * ddy);
    const double steps = std::ceil(std::sqrt(dd / (4 * kFlatness)));
    if (steps > kMaxCurveSegments && depth < kMaxCurveSplits) {
        // A curve far larger than the box: halve it (de Casteljau) so that
        // the halves wholly outside are dropped above and only the part
        // over the box is flattened, as finely as ever.
        const double ax = (x0 + cx) * 0.5, ay = (y0 + cy) * 0.5;
        const double bx = (cx + x1) * 0.5, by = (cy + y1) * 0.5;
        const double mx = (ax + bx) * 0.5, my = (ay + by) * 0.5;
        addQuad(x0, y0, ax, ay, mx, my, depth + 1);
        addQuad(mx, my, bx, by, x1, y1, depth + 1);
        return;
    }
    const int n = steps < 1 ? 1 : (steps > kMaxCurveSegments ? kMaxCurveSegments : int(steps));
    double px = x0, py = y0;
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, mt = 1 - t;
        const double x = mt * mt * x0 + 2 * mt * t * cx + t * t * x1;
        const double y = mt * mt * y0 + 2 * mt * t * cy + t * t * y1;
        addLine(px, py, x, y);
        px = x;
        py = y;
    }
    addLine(px, py, x1, y1);
}

void Rasterizer::addLine(double x0, double y0, double x1, double y1) {
    const double h = height_;
    if (y0 == y1) return;  // horizontal lines cover no area
    if ((y0 <= 0 && y1 <= 0) || (y0 >= h && y1 >= h)) return;
    // Cut the line to the box's rows, interpolating on the original line.
    const double ox0 = x0, oy0 = y0, slope = (x1 - x0) / (y1 - y0);
    auto xAt = [&](double y) { return ox0 + (y - oy0) * slope; };
    if (y0 < 0) x0 = xAt(0), y0 = 0;
    if (y0 > h) x0 = xAt(h), y0 = h;
    if (y1 < 0) x1 = xAt(0), y1 = 0;
    if (y1 > h) x1 = xAt(h), y1 = h;
    addClippedLine(x0, y0, x1, y1);
}

void Rasterizer::addClippedLine(double x0, double y0, double x1, double y1) {
    const double w = width_;
    if (x0 >= w && x1 >= w) return;  // right of the box: changes no pixel
    if (x0 <= 0 && x1 <= 0) {
        // Left of the box: every pixel is right of it, so a vertical line on
        // the box's left side covers the same.
        pushLine(0, y0, 0, y1);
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

void Rasterizer::pushLine(double x0, double y0, double x1, double y1) {
    const double w = width_, h = height_;
    // Rounding in the cuts above may step a hair outside the box.
    auto clampD = [](double v, double hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    Line line;
    float fx0 = float(clampD(x0, w)), fy0 = float(clampD(y0, h));
    float fx1 = float(clampD(x1, w)), fy1 = float(clampD(y1, h));
    if (fy0 == fy1) return;
    if (fy0 < fy1) {
        line = {fx0, fy0, fx1, fy1, 1.0f};
    } else {
        line = {fx1, fy1, fx0, fy0, -1.0f};
    }
    lines_.push_back(line);
}

template <class Out>
void Rasterizer::sweep(FillRule rule, AntiAlias aa, Out& out) {
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    // Bucket the lines by the band they start in; a counting sort keeps their
    // order, so cells always add up in the same order on every machine.
    bucketStart_.assign(size_t(bands) + 1, 0);
    for (const Line& line : lines_) bucketStart_[size_t(line.y0) / kBandRows + 1] += 1;
    for (int b = 0; b < bands; ++b) bucketStart_[b + 1] += bucketStart_[b];
    order_.resize(lines_.size());
    bucketNext_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (uint32_t i = 0; i < lines_.size(); ++i) {
        order_[bucketNext_[size_t(lines_[i].y0) / kBandRows]++] = i;
    }

    // A line on the right edge touches cell width + 1; rows hold whole groups.
    cellStride_ = (width_ + 2 + kCellsPerBit - 1) / kCellsPerBit * kCellsPerBit;
    bitStride_ = (cellStride_ / kCellsPerBit + 63) / 64;
    const size_t cellCount = size_t(kBandRows) * size_t(cellStride_);
    const size_t bitCount = size_t(kBandRows) * size_t(bitStride_);
    // The sweep leaves every cell and bit zero, so growing is the only reset.
    if (cells_.size() < cellCount) cells_.resize(cellCount, 0.0f);
    if (bits_.size() < bitCount) bits_.resize(bitCount, 0);

    active_.clear();
    for (int b = 0; b < bands; ++b) {
        bandTop_ = b * kBandRows;
        const int bandBottom = std::min(height_, bandTop_ + kBandRows);
        for (uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i)
            active_.push_back(order_[i]);
        for (uint32_t index : active_) {
            if (aa == AntiAlias::Exact) {
                rasterizeExact(lines_[index], bandTop_, bandBottom);
            } else {
                rasterizeCentres(lines_[index], bandTop_, bandBottom);
            }
        }
        for (int row = 0; row < bandBottom - bandTop_; ++row) {
            if (rule == FillRule::EvenOdd) {
                sweepRow<FillRule::EvenOdd>(row, out);
            } else {
                sweepRow<FillRule::NonZero>(row, out);
            }
        }
        std::erase_if(active_, [&](uint32_t i) { return lines_[i].y1 <= float(bandBottom); });
    }
}

void Rasterizer::rasterizeExact(const Line& line, int bandTop, int bandBottom) {
    const float ya = std::max(line.y0, float(bandTop));
    const float yb = std::min(line.y1, float(bandBottom));
    if (!(ya < yb)) return;
    const float slope = (line.x1 - line.x0) / (line.y1 - line.y0);
    const float w = float(width_);
    // Where the line is at height y; the ends are exact, and rounding can
    // never step outside the box's columns.
    auto xAt = [&](float y) {
        if (y == line.y0) return line.x0;
        if (y == line.y1) return line.x1;
        return std::clamp(line.x0 + (y - line.y0) * slope, 0.0f, w);
    };
    int r = int(ya);
    float* cells = &cells_[size_t(r - bandTop) * size_t(cellStride_)];
    uint64_t* bits = &bits_[size_t(r - bandTop) * size_t(bitStride_)];
    float top = ya, xTop = xAt(ya);
    for (;;) {
        // The part of the line inside row r; only the last one can end on
        // the line's own end.
        const bool last = yb <= float(r + 1);
        const float bottom = last ? yb : float(r + 1);
        const float xBottom =
            last ? xAt(bottom) : std::clamp(line.x0 + (bottom - line.y0) * slope, 0.0f, w);
        accumulate(cells, bits, xTop, xBottom, (bottom - top) * line.dir);
        if (last) break;
        top = bottom;
        xTop = xBottom;
        ++r;
        cells += cellStride_;
        bits += bitStride_;
    }
}

void Rasterizer::rasterizeCentres(const Line& line, int bandTop, int bandBottom) {
    // A row counts the line when the line crosses the row's centre; the
    // half-open test [y0, y1) counts a vertex shared by two lines once.
    const float slope = (line.x1 - line.x0) / (line.y1 - line.y0);
    const float w = float(width_);
    int r = std::max(bandTop, int(std::ceil(line.y0 - 0.5f)));
    for (; r < bandBottom && float(r) + 0.5f < line.y1; ++r) {
        const float centre = float(r) + 0.5f;
        const float x = std::clamp(line.x0 + (centre - line.y0) * slope, 0.0f, w);
        // The first pixel whose centre lies right of (or on) the crossing.
        const int i = int(std::ceil(x - 0.5f));
        const int local = r - bandTop;
        cells_[size_t(local) * size_t(cellStride_) + size_t(i)] += line.dir;
        markCells(&bits_[size_t(local) * size_t(bitStride_)], i, i);
    }
}

namespace {

// Per-pixel coverage collected along a row, handed on in runs.
template <class Out>
class CoverageRun {
public:
    CoverageRun(Out& out, int originX, int y, int width)
        : out_(out), originX_(originX), y_(y), width_(width) {}

    bool empty() const { return len_ == 0; }
    int end() const { return start_ + len_; }
    bool hasRoomFor(int n) const { return len_ + n <= kMaxRun; }

    void begin(int start) {
        start_ = start;
        len_ = 0;
        any_ = 0;
    }

    // Room for n more values, written by the caller, who also ORs them
    // into any().
    uint8_t* append(int n) {
        uint8_t* p = alphas_ + len_;
        len_ += n;
        return p;
    }
    void noteAny(uint8_t any) { any_ |= any; }
    void fill(uint8_t a, int n) {
        std::memset(append(n), a, size_t(n));
        any_ |= a;
    }
    // Ends the run before a span of coverage `a` at most `room` long: takes up
    // to three of its pixels so that the run is a whole number of fours, which
    // the compositing kernels handle fastest, sends it, and returns how many
    // pixels it took.
    int close(uint8_t a, int room) {
        const int pad = std::min((4 - len_ % 4) % 4, room);
        if (pad > 0) fill(a, pad);
        flush();
        return pad;
    }
    // Sends the run, cut at the box's right side (the cells past it only
    // carry the running sum).
    void flush() {
        const int n = std::min(end(), width_) - start_;
        if (any_ != 0 && n > 0) out_.mask(originX_ + start_, y_, n, alphas_);
        len_ = 0;
    }

private:
    Out& out_;
    int originX_, y_, width_;
    int start_ = 0, len_ = 0;
    uint8_t any_ = 0;
    uint8_t alphas_[kMaxRun];
};

}  // namespace

#if defined(__SSE2__)
using composite::sse2::solidCellsInline;
constexpr auto solidSpan = composite::sse2::solidSpanInline;
#else
constexpr auto solidCellsInline = composite::solidCells;
constexpr auto solidSpan = composite::solidSpan;
#endif

// Solid fills composite straight from the cells, four pixels at a time: no
// coverage bytes in between, and short gaps of untouched cells (which are
// zero) simply go along.
template <FillRule Rule>
void Rasterizer::sweepRowSolid(int row, SolidBlitter& out) {
    float* cells = &cells_[size_t(row) * size_t(cellStride_)];
    uint64_t* bits = &bits_[size_t(row) * size_t(bitStride_)];
    const int y = originY_ + bandTop_ + row;
    uint32_t* dst = out.pixelsAt(originX_, y);
    const bool evenOdd = Rule == FillRule::EvenOdd;
    float cover = 0;
    int x = 0;  // the first cell not yet summed
    int firstCell = width_, lastCell = -1;
    for (int word = 0; word < bitStride_; ++word) {
        uint64_t b = bits[word];
        if (b == 0) continue;
        bits[word] = 0;
        while (b != 0) {
            const BitRun r = takeRun(b);
            const int start = (word * 64 + r.first) * kCellsPerBit;
            const int end = start + r.length * kCellsPerBit;
            if (end <= x) continue;  // summed already with the previous four
            if (start - x > kSolidMergeGap) {
                // A long gap shares one coverage: a span.
                const uint8_t a = alphaOf<Rule>(cover);
                const int spanEnd = std::min(start, width_);
                if (a != 0 && spanEnd > x) solidSpan(dst + x, spanEnd - x, out.color(), a);
                x = start;
            }
            firstCell = std::min(firstCell, x);
            const int groups = (end - x + 3) >> 2;  // end > x
            // Cells past the box's right side only carry the running sum.
            const int pixels = std::max(width_ - x, 0);
            cover = solidCellsInline(pixels > 0 ? dst + x : dst, pixels, groups, out.color(),
                                     cells + x, cover, evenOdd);
            x += groups * 4;
            lastCell = end - 1;
        }
    }
    if (x < width_) {
        const uint8_t a = alphaOf<Rule>(cover);
        if (a != 0) solidSpan(dst + x, width_ - x, out.color(), a);
    }
    // Each row's first touch of a target larger than the cache misses it; a
    // shape's edges move little from row to row, so asking now for the
    // pixels between this row's edges a few rows down hides most of that.
    constexpr int kRowsAhead = 2;
    if (firstCell < width_ && firstCell <= lastCell && bandTop_ + row + kRowsAhead < height_) {
        out.prefetch(originX_ + firstCell, originX_ + std::min(lastCell, width_ - 1),
                     y + kRowsAhead);
    }
}

template <FillRule Rule, class Out>
void Rasterizer::sweepRow(int row, Out& out) {
    if constexpr (std::is_same_v<Out, SolidBlitter>) {
        sweepRowSolid<Rule>(row, out);
        return;
    }
    float* cells = &cells_[size_t(row) * size_t(cellStride_)];
    uint64_t* bits = &bits_[size_t(row) * size_t(bitStride_)];
    const int y = originY_ + bandTop_ + row;
    CoverageRun<Out> run(out, originX_, y, width_);
    float cover = 0;
    int x = 0;  // the first cell not yet summed
    for (int word = 0; word < bitStride_; ++word) {
        uint64_t b = bits[word];
        if (b == 0) continue;
        bits[word] = 0;
        while (b != 0) {
            // A run of touched cells: each pixel's coverage differs.
            const BitRun r = takeRun(b);
            const int start = (word * 64 + r.first) * kCellsPerBit;
            const int cellCount = r.length * kCellsPerBit;
            // The untouched cells before it all share the running coverage:
            // a short gap joins the pending run, a long one is a span.
            const int gap = start - x;
            if (gap > 0) {
                const uint8_t a = alphaOf<Rule>(cover);
                if (!run.empty() && gap <= kMergeGap && run.hasRoomFor(gap + cellCount)) {
                    run.fill(a, gap);
                } else {
                    const int from = run.empty() ? x : x + run.close(a, gap);
                    const int end = std::min(start, width_);
                    if (a != 0 && end > from) out.span(originX_ + from, y, end - from, a);
                }
            } else if (!run.empty() && !run.hasRoomFor(cellCount)) {
                run.flush();
            }
            if (run.empty()) run.begin(start);
            uint8_t* alphas = run.append(cellCount);
            uint8_t any = 0;
            // Runs start and end on whole groups of four.
            for (int k = 0; k < cellCount; k += 4) {
                float sums[4];
                composite::groupSums(cells + start + k, cover, sums);
                cover = sums[3];
                for (int j = 0; j < 4; ++j) {
                    cells[start + k + j] = 0;
                    alphas[k + j] = alphaOf<Rule>(sums[j]);
                    any |= alphas[k + j];
                }
            }
            run.noteAny(any);
            x = start + cellCount;
        }
    }
    if (x < width_) {
        const uint8_t a = alphaOf<Rule>(cover);
        const int from = run.empty() ? x : x + run.close(a, width_ - x);
        if (a != 0 && width_ > from) out.span(originX_ + from, y, width_ - from, a);
    } else if (!run.empty()) {
        run.flush();
    }
}

}  // namespace raster
