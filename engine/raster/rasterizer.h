// Scan conversion by exact area coverage.
//
// Each line adds its signed area to the cells of the rows it crosses, the way
// the stb_truetype v2 rasterizer and font-rs do (Raph Levien, "Inside the
// fastest font renderer in the world", 2016): a running sum along a row then
// gives each pixel's coverage. As in Blend2D, touched cells are marked in a bit
// vector (a bit per group of four) so that the sweep jumps over untouched
// cells, which all share the running sum and become constant-coverage spans;
// rows are processed in bands so that the cells stay in cache. Solid colours
// are composited straight from the cells; other blitters get coverage runs.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/mask.h"
#include "raster/path.h"

namespace raster {

class SolidBlitter;

// Receives the coverage of one fill, row by row, left to right.
class Blitter {
public:
    virtual ~Blitter() = default;
    // len pixels from (x, y) all covered by `alpha` (1..255).
    virtual void span(int x, int y, int len, uint8_t alpha) = 0;
    // len pixels from (x, y) with a coverage each (0..255).
    virtual void mask(int x, int y, int len, const uint8_t* alphas) = 0;
};

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class Rasterizer {
public:
    // Scan converts `path` clipped to `clip` and sends the coverage to `out`.
    // Paths with non-finite coordinates produce nothing.
    void fill(const Path& path, FillRule rule, AntiAlias aa, IntRect clip, Blitter& out);

private:
    struct Line {
        float x0, y0, x1, y1;  // y0 < y1, in the local box
        float dir;             // +1 when the original edge ran downwards
    };

    bool collectLines(const Path& path, IntRect clip);
    void addQuad(double x0, double y0, double cx, double cy, double x1, double y1, int depth = 0);
    void addLine(double x0, double y0, double x1, double y1);
    void addClippedLine(double x0, double y0, double x1, double y1);
    void pushLine(double x0, double y0, double x1, double y1);

    // Out is Blitter, or a final blitter class so that the calls per span
    // are direct on the hot path.
    template <class Out>
    void sweep(FillRule rule, AntiAlias aa, Out& out);
    void rasterizeExact(const Line& line, int bandTop, int bandBottom);
    void rasterizeCentres(const Line& line, int bandTop, int bandBottom);
    template <FillRule Rule, class Out>
    void sweepRow(int row, Out& out);
    template <FillRule Rule>
    void sweepRowSolid(int row, SolidBlitter& out);

    // The local box: the clip rectangle shrunk to the path's bounds.
    int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
    std::vector<Line> lines_;
    std::vector<uint32_t> order_;  // line indices bucketed by starting band
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> bucketNext_;
    std::vector<uint32_t> active_;
    std::vector<float> cells_;    // kBandRows rows of cellStride_ cells
    std::vector<uint64_t> bits_;  // kBandRows rows of bitStride_ words
    int cellStride_ = 0;
    int bitStride_ = 0;
    int bandTop_ = 0;
};

}  // namespace raster
