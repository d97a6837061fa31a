// Scan conversion by exact area coverage, in three steps with a file each:
// the path becomes clipped lines (edge_list.h), the lines add their areas to
// cells a band of rows at a time (cell_band.h), and each row's cells are
// summed into coverage for a blitter (row_sweep.h). Working in bands keeps
// the cells in cache; a bit vector of touched cells lets the sweeps jump
// over the untouched ones, as in Blend2D. Solid colours are composited
// straight from the cells; other blitters get coverage runs.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/int_rect.h"
#include "raster/internal/cell_band.h"
#include "raster/internal/edge_list.h"
#include "raster/internal/raster_only.h"
#include "raster/path.h"

namespace raster {

// Receives the coverage of one fill, row by row, left to right.
class Blitter {
public:
    virtual ~Blitter() = default;
    // len pixels from (x, y) all covered by `alpha` (1..255).
    virtual void span(int x, int y, int len, uint8_t alpha) = 0;
    // len pixels from (x, y) with a coverage each (0..255).
    virtual void mask(int x, int y, int len, const uint8_t* alphas) = 0;
};

class Rasterizer {
public:
    // Scan converts `path` clipped to `clip` and sends the coverage of the
    // rows of `area` (within clip) to `out`. Only the rows depend on area, so
    // coverage comes out the same whatever rows are asked for; out must
    // clip the columns itself. Paths with non-finite coordinates produce
    // nothing.
    void fill(const Path& path, FillRule rule, AntiAlias aa, IntRect clip, IntRect area,
              Blitter& out);

    // fill() in two steps, for a path drawn in several areas: the lines are
    // found once. reach is pathReach(path, clip), which callers have often
    // found already. prepare() returns false when the path draws nothing.
    bool prepare(const Path& path, IntRect reach);
    void sweepArea(FillRule rule, AntiAlias aa, IntRect area, Blitter& out);

private:
    // Out is Blitter, or SolidBlitter, whose sweep composites from the cells.
    // Rows [rowFrom, rowTo) of the local box are swept; only cells
    // [firstCell, neededCells) can show.
    template <class Out>
    void sweep(FillRule rule, AntiAlias aa, int rowFrom, int rowTo, int firstCell, int neededCells,
               Out& out);
    void bucketLinesByBand(int bands);

    EdgeList edges_;
    CellBand band_;
    std::vector<uint32_t> order_;  // line indices bucketed by starting band
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> bucketNext_;
    std::vector<uint32_t> active_;
};

}  // namespace raster
