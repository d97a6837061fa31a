#include "raster/internal/cell_band.h"

#include <algorithm>
#include <cmath>

#include "raster/internal/touched_cells.h"

namespace raster {

namespace {

// Adds a piece of line inside one row, from x = xa to x = xb (either order)
// with signed height h, to the row's cells.
//
// A piece crossing one pixel column from x = p to x = q (both inside the
// column) covers h * (1 - f) of that pixel, f = (p + q) / 2 - column, and all
// of h in every pixel to its right. Cell i holds coverage(i) - coverage(i - 1),
// so the piece adds h * (1 - f) to its column's cell and h * f to the next one.
inline void accumulate(float* cells, uint64_t* bits, float xa, float xb, float height) {
    // Ordered without a branch, which would often guess wrong: the lean
    // changes from line to line along a curve. x is never NaN here, and -0
    // and +0 give the same cells.
    const float lo = std::min(xa, xb), hi = std::max(xa, xb);
    xa = lo;
    xb = hi;
    const int i0 = int(xa), i1 = int(xb);
    if (i0 == i1) {
        const float f = (xa + xb) * 0.5f - float(i0);
        cells[i0] += height - height * f;
        cells[i0 + 1] += height * f;
        // Cell i0 + 1 mostly shares i0's group; marking both, rather than
        // asking, costs less than the branch.
        markCell(bits, i0);
        markCell(bits, i0 + 1);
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

void CellBand::reserveFor(int width) {
    width_ = width;
    // A line on the right edge touches cell width + 1; rows hold whole groups.
    cellStride_ = (width + 2 + kCellsPerBit - 1) / kCellsPerBit * kCellsPerBit;
    bitStride_ = (cellStride_ / kCellsPerBit + 63) / 64;
    const size_t cellCount = size_t(kRows) * size_t(cellStride_);
    const size_t bitCount = size_t(kRows) * size_t(bitStride_);
    // The sweeps leave every cell and bit zero, so growing is the only reset.
    if (cells_.size() < cellCount) cells_.resize(cellCount, 0.0f);
    if (bits_.size() < bitCount) bits_.resize(bitCount, 0);
}

void CellBand::addExact(const Line& line, int bandTop, int bandBottom) {
    // Copies, so that stores to the (float) cells cannot make the compiler
    // read the line again on every row.
    const float x0 = line.x0, y0 = line.y0, x1 = line.x1, y1 = line.y1, dir = line.dir;
    const float ya = std::max(y0, float(bandTop));
    const float yb = std::min(y1, float(bandBottom));
    if (!(ya < yb)) return;
    const float slope = (x1 - x0) / (y1 - y0);
    const float w = float(width_);
    // Where the line is at height y; the ends are exact, and rounding can
    // never step outside the box's columns.
    auto xAt = [&](float y) {
        if (y == y0) return x0;
        if (y == y1) return x1;
        return std::clamp(x0 + (y - y0) * slope, 0.0f, w);
    };
    int r = int(ya);
    float* rowCells = cells(r - bandTop);
    uint64_t* rowBits = bits(r - bandTop);
    const size_t cellStride = size_t(cellStride_), bitStride = size_t(bitStride_);
    float top = ya, xTop = xAt(ya);
    // The line ends in row lastRow (yb <= lastRow + 1 < yb + 1); the rows
    // before it are crossed from a row's top or the line's start down to
    // the next row's top.
    const int lastRow = float(int(yb)) == yb ? int(yb) - 1 : int(yb);
    for (; r < lastRow; ++r) {
        const float bottom = float(r + 1);
        const float xBottom = std::clamp(x0 + (bottom - y0) * slope, 0.0f, w);
        accumulate(rowCells, rowBits, xTop, xBottom, (bottom - top) * dir);
        top = bottom;
        xTop = xBottom;
        rowCells += cellStride;
        rowBits += bitStride;
    }
    accumulate(rowCells, rowBits, xTop, xAt(yb), (yb - top) * dir);
}

void CellBand::addCentres(const Line& line, int bandTop, int bandBottom) {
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
        cells(r - bandTop)[i] += line.dir;
        markCells(bits(r - bandTop), i, i);
    }
}

}  // namespace raster
