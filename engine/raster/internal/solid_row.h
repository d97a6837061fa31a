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

// The cells kernel over the group of four cells at x, of which only the
// pixels from `from` to `to` (local, x < from < x + 4) show: composited into
// a copy of the group's pixels, of which those pixels go back. Returns the
// running sum after the group.
template <class Kernels>
inline float solidGroupFrom(uint32_t* dst, int x, int from, int to, uint32_t color, float* cells,
                            float cover, bool evenOdd) {
    const int pixels = std::min(to - x, 4);
    uint32_t group[4] = {};
    std::copy_n(dst + x, pixels, group);
    cover = Kernels::cells(group, pixels, 1, color, cells + x, cover, evenOdd);
    std::copy(group + (from - x), group + pixels, dst + from);
    return cover;
}

// Kernels gives
//   span(dst, n, color, alpha): composite::solidSpan,
//   cells(dst, pixels, groups, color, cells, cover, evenOdd): composite::solidCells, and
//   kGroupsPerTurn: the groups of four cells that cells() takes at a time.
// Short gaps of untouched cells (which are zero) simply go along with the
// touched ones around them. Only the pixels of the draw area's columns,
// cells [row.first, row.needed), are composited; the cells before them are
// still summed, and those after them only cleared.
template <FillRule Rule, class Kernels>
inline void sweepSolidRowWith(const SweepRow& row, SolidBlitter& out, int rowsBelow) {
    // Copies: the compiler cannot tell that stores to the pixels leave these be.
    float* cells = row.cells;
    const int first = row.first, last = std::min(row.width, row.needed);
    const int cellCount = row.cellCount;
    const uint32_t color = out.color();
    uint32_t* dst = out.pixelsAt(row.originX, row.y);
    const bool evenOdd = Rule == FillRule::EvenOdd;
    if (out.prefetchesRows() && rowsBelow >= kRowsAhead) {
        // Asked before the row is drawn, from its bits, so that the loop
        // below keeps no note of where its cells were.
        const CellRange touched = touchedCells(row.bits, row.bitWords);
        const int from = std::max(touched.first, first), to = std::min(touched.last, last - 1);
        if (from <= to) out.prefetch(row.originX + from, row.originX + to, row.y + kRowsAhead);
    }
    float cover = 0;
    int x = 0;  // the first cell not yet summed
    takeTouchedRuns(row.bits, row.bitWords, [&](int start, int end) {
        if (end <= x) return;  // summed already with the previous four
        // Past the area nothing shows: the cells need only clearing, and the
        // span after the last run shows what is left of the area.
        if (start >= last) {
            std::fill(cells + std::max(start, x), cells + end, 0.0f);
            return;
        }
        if (start - x > kSolidMergeGap) {
            // A long gap shares one coverage: a span.
            const uint8_t a = alphaOf<Rule>(cover);
            const int spanFrom = std::max(x, first), spanEnd = std::min(start, last);
            if (a != 0 && spanEnd > spanFrom)
                Kernels::span(dst + spanFrom, spanEnd - spanFrom, color, a);
            x = start;
        }
        int groups = (end - x + 3) >> 2;  // end > x
        // A kernel taking several groups a turn would take the last ones on a
        // slower path: the untouched cells after the run go along instead,
        // as short gaps do, while the row has them.
        const int rounded = (groups + Kernels::kGroupsPerTurn - 1) / Kernels::kGroupsPerTurn *
                            Kernels::kGroupsPerTurn;
        if (x + rounded * 4 <= cellCount) groups = rounded;
        if (x < first) {
            // Whole groups before the area are summed only; the group the
            // area starts in keeps the pixels before it.
            const int before = std::min((first - x) >> 2, groups);
            if (before > 0) {
                cover = Kernels::cells(dst, 0, before, color, cells + x, cover, evenOdd);
                x += before * 4;
                groups -= before;
            }
            if (groups > 0 && x < first) {
                cover = solidGroupFrom<Kernels>(dst, x, first, last, color, cells, cover, evenOdd);
                x += 4;
                groups -= 1;
            }
            if (groups == 0) return;
        }
        // Cells past the area only carry the running sum.
        const int pixels = std::max(last - x, 0);
        cover = Kernels::cells(pixels > 0 ? dst + x : dst, pixels, groups, color, cells + x, cover,
                               evenOdd);
        x += groups * 4;
    });
    if (x < last) {
        const uint8_t a = alphaOf<Rule>(cover);
        const int from = std::max(x, first);
        if (a != 0) Kernels::span(dst + from, last - from, color, a);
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
