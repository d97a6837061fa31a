// The last step of scan conversion: a row of cells summed left to right into
// coverage and handed on. Touched cells each get their own coverage; the
// untouched ones between them all share the running sum and become spans.
#pragma once

#include <cstdint>

#include "raster/internal/composite.h"
#include "raster/internal/raster_only.h"
#include "raster/path.h"

namespace raster {

class Blitter;
class SolidBlitter;

// One row of a band, and where it lies in device pixels. The sweep leaves
// its cells and bits zero.
struct SweepRow {
    float* cells;
    uint64_t* bits;
    int bitWords;
    int originX;    // device x of cell 0
    int y;          // device row
    int width;      // pixels of the local box; later cells only carry the sum
    int first;      // cells before first cannot show: the draw area starts there
    int needed;     // cells from needed on cannot show: the draw area ends there
    int cellCount;  // cells the row holds; a sweep may read and clear them all
};

// The row below `row` in its band.
inline SweepRow nextRow(SweepRow row) {
    row.cells += row.cellCount;
    row.bits += row.bitWords;
    row.y += 1;
    return row;
}

// A cell's running sum (the signed area wound up to it) as 8-bit coverage.
template <FillRule Rule>
inline uint8_t alphaOf(float cover) {
    return composite::coverageAlpha(cover, Rule == FillRule::EvenOdd);
}

// Sends the row's coverage to out as spans and runs of per-pixel coverage.
template <FillRule Rule>
void sweepCoverageRow(const SweepRow& row, Blitter& out);

// Composites out's colour straight from the cells of `rows` rows from `row`
// on, four pixels at a time (eight with AVX2): no coverage bytes in between.
// rowsBelow: rows of the box after the first one.
using SolidRowSweep = void (*)(const SweepRow& row, int rows, SolidBlitter& out, int rowsBelow);
// The solid row sweep for `rule` in the kernel set fills run now
// (kernel_set.h); asked once per fill, not per row.
SolidRowSweep solidRowSweep(FillRule rule);

}  // namespace raster
