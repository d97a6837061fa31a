// Accumulation of lines into a band's cells: the version that works on four
// rows at a time must leave the same cells, to the bit, and the same touched
// bits as the one that takes a row at a time, or pixels would change.
#include "raster/internal/cell_band.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace raster {
namespace {

constexpr int kWidth = 300;  // rows of touched bits take two words
constexpr int kHeight = 3 * CellBand::kRows;
constexpr float kBandEdge = float(CellBand::kRows);

// Lines that lean every way, within a column, across two and across many;
// with ends on whole rows and columns, on the box's sides, and mid-row.
std::vector<Line> sampleLines() {
    std::vector<Line> lines = {
        {3.0f, 0.0f, 3.0f, 96.0f, 1.0f},       // vertical, whole box, on a column's side
        {0.0f, 2.5f, 0.0f, 40.0f, -1.0f},      // on the left side
        {300.0f, 1.0f, 300.0f, 70.25f, 1.0f},  // on the right side
        {255.5f, 1.0f, 256.7f, 90.0f, 1.0f},   // across the bits' first word's end
        {5.2f, 0.3f, 5.7f, 31.9f, 1.0f},       // steep, within one column
        {1.1f, 10.0f, 40.9f, 11.0f, -1.0f},    // shallow, across the box in one row
        {2.0f, 4.0f, 30.0f, 32.0f, 1.0f},      // 45 degrees, corners on whole pixels
        {30.5f, kBandEdge - 0.5f, 20.5f, kBandEdge + 1.5f, 1.0f},  // across a band's edge
        {10.25f, 7.0f, 12.75f, 2 * kBandEdge, -1.0f},              // ends on a band's edge
        {299.99f, 0.01f, 0.01f, 95.99f, 1.0f},                     // the whole box, leaning left
        {17.0f, 20.0f, 17.5f, 20.0625f, 1.0f},                     // a sliver inside one row
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(0.0f, float(kWidth)), y(0.0f, float(kHeight));
    for (int i = 0; i < 300; ++i) {
        float y0 = y(rng), y1 = y(rng);
        if (y0 == y1) continue;
        const float dir = y0 < y1 ? 1.0f : -1.0f;
        if (y1 < y0) std::swap(y0, y1);
        lines.push_back({x(rng), y0, x(rng), y1, dir});
    }
    return lines;
}

TEST(CellBand, FourRowsAtATimeAddTheSameCellsAsRowByRow) {
    const std::vector<Line> lines = sampleLines();
    CellBand fast, plain;
    fast.reserveFor(kWidth);
    plain.reserveFor(kWidth);
    for (int top = 0; top < kHeight; top += CellBand::kRows) {
        const int bottom = top + CellBand::kRows;
        for (const Line& line : lines) {
            fast.addExact(line, top, bottom);
            plain.addExactPlain(line, top, bottom);
        }
        for (int row = 0; row < CellBand::kRows; ++row) {
            for (int i = 0; i < fast.rowCells(); ++i) {
                // == also takes -0 for +0: a cell's sign of zero changes no pixel.
                ASSERT_EQ(fast.cells(row)[i], plain.cells(row)[i])
                    << "band from row " << top << ", row " << row << ", cell " << i;
                fast.cells(row)[i] = plain.cells(row)[i] = 0.0f;
            }
            for (int k = 0; k < fast.bitWords(); ++k) {
                ASSERT_EQ(fast.bits(row)[k], plain.bits(row)[k])
                    << "band from row " << top << ", row " << row << ", word " << k;
                fast.bits(row)[k] = plain.bits(row)[k] = 0;
            }
        }
    }
}

}  // namespace
}  // namespace raster
