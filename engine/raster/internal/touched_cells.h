// Which cells of a row a fill touched, as a bit vector: a bit per group of
// four cells, so that the sweeps skip untouched cells (as Blend2D does) and
// work on whole groups, which they sum and composite together anyway.
#pragma once

#include <bit>
#include <cstdint>

#include "raster/internal/raster_only.h"

namespace raster {

// Cells per bit; fewer bits are quicker to set and to scan.
constexpr int kCellsPerBit = 4;
constexpr int kCellsPerBitShift = 2;
static_assert(kCellsPerBit == 1 << kCellsPerBitShift);

// Sets the bit of the group holding one cell.
inline void markCell(uint64_t* bits, int cell) {
    const int group = cell >> kCellsPerBitShift;  // cells are never negative
    bits[group >> 6] |= uint64_t(1) << (group & 63);
}

// markCells() for groups in more than one word: rare, and kept out of line
// so that the callers' loops keep their values in registers.
[[gnu::noinline]] inline void markCellsAcrossWords(uint64_t* bits, int first, int last) {
    const int w0 = first >> 6, w1 = last >> 6;
    bits[w0] |= ~uint64_t(0) << (first & 63);
    for (int w = w0 + 1; w < w1; ++w) bits[w] = ~uint64_t(0);
    bits[w1] |= ~uint64_t(0) >> (63 - (last & 63));
}

// Sets the bits of the groups holding cells first..last.
inline void markCells(uint64_t* bits, int firstCell, int lastCell) {
    const int first = firstCell >> kCellsPerBitShift, last = lastCell >> kCellsPerBitShift;
    if (first >> 6 != last >> 6) {
        markCellsAcrossWords(bits, first, last);
        return;
    }
    const uint64_t head = ~uint64_t(0) << (first & 63);
    const uint64_t tail = ~uint64_t(0) >> (63 - (last & 63));
    bits[first >> 6] |= head & tail;
}

// Takes the lowest run of set bits out of b: where it starts and how long it is.
struct BitRun {
    int first;
    int length;
};
inline BitRun takeRun(uint64_t& b) {
    const int s = std::countr_zero(b);
    const int len = std::countr_one(b >> s);
    // Adding the lowest set bit carries through the run and clears it (and
    // past bit 63 leaves nothing); the bit it sets above was clear in b.
    b &= b + (b & (0 - b));
    return {s, len};
}

// The first and last cells of the groups whose bits are set; first > last
// when none are.
struct CellRange {
    int first;
    int last;
};
inline CellRange touchedCells(const uint64_t* bits, int words) {
    CellRange r{0, -1};
    int word = 0;
    while (word < words && bits[word] == 0) ++word;
    if (word == words) return r;
    r.first = (word * 64 + std::countr_zero(bits[word])) * kCellsPerBit;
    int lastWord = words - 1;
    while (bits[lastWord] == 0) --lastWord;
    r.last =
        (lastWord * 64 + 63 - std::countl_zero(bits[lastWord])) * kCellsPerBit + kCellsPerBit - 1;
    return r;
}

// Calls visit(start, end) with each run of touched cells of a row [start,
// end), left to right, and clears the row's bits on the way. Runs begin and
// end on whole groups; runs that meet at a word's edge come as two.
template <class Visit>
inline void takeTouchedRuns(uint64_t* bits, int words, Visit visit) {
    for (int word = 0; word < words; ++word) {
        uint64_t b = bits[word];
        if (b == 0) continue;
        bits[word] = 0;
        while (b != 0) {
            const BitRun r = takeRun(b);
            const int start = (word * 64 + r.first) * kCellsPerBit;
            visit(start, start + r.length * kCellsPerBit);
        }
    }
}

}  // namespace raster
