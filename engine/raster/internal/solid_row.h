// The solid-fill row sweep, written once over its two pixel kernels so that
// the baseline build and the AVX2 build of it (kernel_set.h) follow the same
// steps and differ only in how many pixels a kernel takes at a time.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/internal/blitters.h"
#include "raster/internal/raster_only.h"
#include "raster/internal/row_sweep.h"
#include "raster/internal/touched_cells.h"

namespace raster {

// Solid fills sum gaps of untouched cells with the cells around them only
// when they are this short: four pixels of span cost less than summing them.
constexpr int kSolidMergeGap = 4;

// Each row's first touch of a target larger than the cache misses it; a
// shape's edges move little from row to row, so asking for the pixels
// between this row's edges this many rows down hides most of that.
constexpr int kRowsAhead = 2;

// Kernels gives
//   span(dst, n, color, alpha): composite::solidSpan,
//   cells(dst, pixels, groups, color, cells, cover, evenOdd): composite::solidCells, and
//   kGroupsPerTurn: the groups of four cells that cells() takes at a time.
// Short gaps of untouched cells (which are zero) simply go along with the
// touched ones around them.
template <FillRule Rule, class Kernels>
inline void sweepSolidRowWith(const SweepRow& row, SolidBlitter& out, int rowsBelow) {
    // Copies: the compiler cannot tell that stores to the pixels leave these be.
    float* cells = row.cells;
    const int width = row.width, cellCount = row.cellCount;
    const uint32_t color = out.color();
    uint32_t* dst = out.pixelsAt(row.originX, row.y);
    const bool evenOdd = Rule == FillRule::EvenOdd;
    if (out.prefetchesRows() && rowsBelow >= kRowsAhead) {
        // Asked before the row is drawn, from its bits, so that the loop
        // below keeps no note of where its cells were.
        const CellRange touched = touchedCells(row.bits, row.bitWords);
        if (touched.first < width && touched.first <= touched.last) {
            out.prefetch(row.originX + touched.first,
                         row.originX + std::min(touched.last, width - 1), row.y + kRowsAhead);
        }
    }
    float cover = 0;
    int x = 0;  // the first cell not yet summed
    takeTouchedRuns(row.bits, row.bitWords, [&](int start, int end) {
        if (end <= x) return;  // summed already with the previous four
        if (start - x > kSolidMergeGap) {
            // A long gap shares one coverage: a span.
            const uint8_t a = alphaOf<Rule>(cover);
            const int spanEnd = std::min(start, width);
            if (a != 0 && spanEnd > x) Kernels::span(dst + x, spanEnd - x, color, a);
            x = start;
        }
        int groups = (end - x + 3) >> 2;  // end > x
        // A kernel taking several groups a turn would take the last ones on a
        // slower path: the untouched cells after the run go along instead,
        // as short gaps do, while the row has them.
        const int rounded = (groups + Kernels::kGroupsPerTurn - 1) / Kernels::kGroupsPerTurn *
                            Kernels::kGroupsPerTurn;
        if (x + rounded * 4 <= cellCount) groups = rounded;
        // Cells past the box's right side only carry the running sum.
        const int pixels = std::max(width - x, 0);
        cover = Kernels::cells(pixels > 0 ? dst + x : dst, pixels, groups, color, cells + x, cover,
                               evenOdd);
        x += groups * 4;
    });
    if (x < width) {
        const uint8_t a = alphaOf<Rule>(cover);
        if (a != 0) Kernels::span(dst + x, width - x, color, a);
    }
}

// The rows of a band, in one call: the kernels' constants are made once.
template <FillRule Rule, class Kernels>
inline void sweepSolidRowsWith(SweepRow row, int rows, SolidBlitter& out, int rowsBelow) {
    for (int i = 0; i < rows; ++i, row = nextRow(row)) {
        sweepSolidRowWith<Rule, Kernels>(row, out, rowsBelow - i);
    }
}

}  // namespace raster
