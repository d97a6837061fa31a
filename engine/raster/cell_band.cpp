#include "raster/internal/cell_band.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// What accumulate() adds for pieces that stay within two columns, found for
// four rows at once: the piece's first cell, how many columns' sides it
// crosses (0, 1, or more, which the caller leaves to accumulate()), and the
// four additions, to cells first, first + 1 (twice) and first + 2 in that
// order. Each lane does accumulate()'s operations in its order, so the
// sums are the same to the bit; where the piece stays in one column, the
// second addition to first + 1 and the one to first + 2 are zero.
struct NarrowPieces {
    int first[4];
    int crossed[4];
    float add[4][4];  // [which addition][row]
};

// Row k (0..3) is the piece from (xs[k], ys[k]) to (xs[k + 1], ys[k + 1]),
// its height times dir.
inline void narrowPieces(const float* xs, const float* ys, __m128 dir, NarrowPieces& out) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 xTop = _mm_loadu_ps(xs), xBottom = _mm_loadu_ps(xs + 1);
    const __m128 height = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(ys + 1), _mm_loadu_ps(ys)), dir);
    // std::min(xTop, xBottom) and std::max(xTop, xBottom), ties and all.
    const __m128 xa = _mm_min_ps(xBottom, xTop), xb = _mm_max_ps(xBottom, xTop);
    const __m128i i0 = _mm_cvttps_epi32(xa), i1 = _mm_cvttps_epi32(xb);
    const __m128 one = _mm_castsi128_ps(_mm_cmpeq_epi32(i0, i1));
    // One column.
    const __m128 f = _mm_sub_ps(_mm_mul_ps(_mm_add_ps(xa, xb), half), _mm_cvtepi32_ps(i0));
    const __m128 hf = _mm_mul_ps(height, f);
    const __m128 a1 = _mm_sub_ps(height, hf);
    // Two columns (lanes of one column divide by zero here, and are not used).
    const __m128 perX = _mm_div_ps(height, _mm_sub_ps(xb, xa));
    const __m128 w0 = _mm_sub_ps(_mm_cvtepi32_ps(_mm_add_epi32(i0, _mm_set1_epi32(1))), xa);
    const __m128 h0 = _mm_mul_ps(perX, w0);
    const __m128 a2 = _mm_mul_ps(h0, _mm_mul_ps(w0, half));
    const __m128 b2 = _mm_sub_ps(h0, a2);
    const __m128 h1 = _mm_sub_ps(height, h0);
    const __m128 w1 = _mm_sub_ps(xb, _mm_cvtepi32_ps(i1));
    const __m128 d2 = _mm_mul_ps(h1, _mm_mul_ps(w1, half));
    const __m128 c2 = _mm_sub_ps(h1, d2);
    auto pick = [&](__m128 ifOne, __m128 ifTwo) {
        return _mm_or_ps(_mm_and_ps(one, ifOne), _mm_andnot_ps(one, ifTwo));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.first), i0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.crossed), _mm_sub_epi32(i1, i0));
    _mm_storeu_ps(out.add[0], pick(a1, a2));
    _mm_storeu_ps(out.add[1], pick(hf, b2));
    _mm_storeu_ps(out.add[2], _mm_andnot_ps(one, c2));
    _mm_storeu_ps(out.add[3], _mm_andnot_ps(one, d2));
}
#endif

}  // namespace

void CellBand::reserveFor(int width) {
    width_ = width;
    // A line on the right edge touches cell width + 1; rows hold whole groups.
    cellStride_ = (width + 2 + kCellsPerBit - 1) / kCellsPerBit * kCellsPerBit;
    bitStride_ = (cellStride_ / kCellsPerBit + 63) / 64;
    // One cell more than the rows hold: a piece in the last column adds
    // zero to the cell two past it, which may lie past the last row.
    const size_t cellCount = size_t(kRows) * size_t(cellStride_) + 1;
    const size_t bitCount = size_t(kRows) * size_t(bitStride_);
    // The sweeps leave every cell and bit zero, so growing is the only reset.
    if (cells_.size() < cellCount) cells_.resize(cellCount, 0.0f);
    if (bits_.size() < bitCount) bits_.resize(bitCount, 0);
}

void CellBand::addExact(const Line& line, int bandTop, int bandBottom) {
#if defined(__SSE2__)
    addExactRows<true>(line, bandTop, bandBottom);
#else
    addExactRows<false>(line, bandTop, bandBottom);
#endif
}

void CellBand::addExactPlain(const Line& line, int bandTop, int bandBottom) {
    addExactRows<false>(line, bandTop, bandBottom);
}

template <bool FourAtATime>
void CellBand::addExactRows(const Line& line, int bandTop, int bandBottom) {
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
#if defined(__SSE2__)
    if constexpr (FourAtATime) {
        // Most pieces of curves stay within a row: one piece is what the
        // rows below add for each of theirs, without their set-up.
        if (r == lastRow) {
            accumulate(rowCells, rowBits, xTop, xAt(yb), (yb - top) * dir);
            return;
        }
        // The pieces' ends first, then what they add, four rows at a time: the
        // rows do not depend on each other, and whether a piece crosses a
        // column's side, which follows the slope's fraction from row to row and
        // so would often be guessed wrong, needs no branch.
        // Piece k runs from (xs[k], ys[k]) to (xs[k + 1], ys[k + 1]); the ends
        // are found in whole fours, past the last piece too, so that every four
        // pieces read hold numbers (those past the last are not used).
        const int pieces = lastRow - r + 1;  // at most kRows
        float xs[kRows + 8], ys[kRows + 8];
        xs[0] = xTop;
        ys[0] = top;
        {
            const __m128 x0s = _mm_set1_ps(x0), y0s = _mm_set1_ps(y0), slopes = _mm_set1_ps(slope);
            const __m128 zero = _mm_setzero_ps(), ws = _mm_set1_ps(w);
            __m128i rowBottom = _mm_add_epi32(_mm_set1_epi32(r + 1), _mm_setr_epi32(0, 1, 2, 3));
            for (int k = 1; k < pieces + 3; k += 4) {
                const __m128 y = _mm_cvtepi32_ps(rowBottom);
                const __m128 x = _mm_add_ps(x0s, _mm_mul_ps(_mm_sub_ps(y, y0s), slopes));
                // std::clamp(x, 0, w): x unless 0 > x, then that unless w < it.
                _mm_storeu_ps(xs + k, _mm_min_ps(ws, _mm_max_ps(zero, x)));
                _mm_storeu_ps(ys + k, y);
                rowBottom = _mm_add_epi32(rowBottom, _mm_set1_epi32(4));
            }
        }
        xs[pieces] = xAt(yb);
        ys[pieces] = yb;
        const __m128 dirs = _mm_set1_ps(dir);
        NarrowPieces narrow;
        for (int k0 = 0; k0 < pieces; k0 += 4) {
            narrowPieces(xs + k0, ys + k0, dirs, narrow);
            const int lanes = std::min(4, pieces - k0);
            for (int lane = 0; lane < lanes; ++lane) {
                const int first = narrow.first[lane], crossed = narrow.crossed[lane];
                if (crossed < 2) {
                    rowCells[first] += narrow.add[0][lane];
                    rowCells[first + 1] += narrow.add[1][lane];
                    rowCells[first + 1] += narrow.add[2][lane];
                    rowCells[first + 2] += narrow.add[3][lane];
                    // Three cells at most: the groups of the first and the last.
                    markCell(rowBits, first);
                    markCell(rowBits, first + 1 + crossed);
                } else {
                    const int k = k0 + lane;
                    accumulate(rowCells, rowBits, xs[k], xs[k + 1], (ys[k + 1] - ys[k]) * dir);
                }
                rowCells += cellStride;
                rowBits += bitStride;
            }
        }
        return;
    }
#endif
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
