// The touched-cell bits: every run of set bits comes out once, left to right,
// whatever the words hold (runs at either end of a word, whole words, single
// bits), and the bits are left clear; the range they span is found without
// taking them.
#include "raster/internal/touched_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace raster {
namespace {

// The runs of touched cells read bit by bit, the slow and obvious way.
std::vector<std::pair<int, int>> runsOneByOne(const std::vector<uint64_t>& words) {
    std::vector<std::pair<int, int>> runs;
    for (size_t w = 0; w < words.size(); ++w) {
        for (int b = 0; b < 64; ++b) {
            if ((words[w] >> b & 1) == 0) continue;
            const int start = int(w * 64 + size_t(b)) * kCellsPerBit;
            // Runs that meet at a word's edge come as two.
            if (b > 0 && (words[w] >> (b - 1) & 1) != 0) {
                runs.back().second = start + kCellsPerBit;
            } else {
                runs.push_back({start, start + kCellsPerBit});
            }
        }
    }
    return runs;
}

// Rows of touched-cell bits, edge cases first, then random ones.
std::vector<std::vector<uint64_t>> sampleRows() {
    std::vector<std::vector<uint64_t>> rows = {
        {~uint64_t(0)},
        {uint64_t(1), uint64_t(1) << 63},
        {uint64_t(0x8000000000000001), ~uint64_t(0), 0, uint64_t(0xF0F0F0F0F0F0F0F0)},
        {uint64_t(0x5555555555555555), uint64_t(0xAAAAAAAAAAAAAAAA)},
        {0, 0, uint64_t(0xFFFFFFFF00000000)},
    };
    std::mt19937_64 rng(7);
    for (int i = 0; i < 50; ++i) rows.push_back({rng() & rng(), rng() | rng(), rng()});
    return rows;
}

TEST(TouchedCells, EveryRunComesOutOnceInOrder) {
    for (const std::vector<uint64_t>& row : sampleRows()) {
        const std::vector<std::pair<int, int>> expected = runsOneByOne(row);
        std::vector<uint64_t> bits = row;
        std::vector<std::pair<int, int>> runs;
        takeTouchedRuns(bits.data(), int(bits.size()), [&](int start, int end) {
            runs.push_back({start, end});
        });
        EXPECT_EQ(runs, expected) << std::hex << row[0];
        EXPECT_EQ(bits, std::vector<uint64_t>(row.size(), 0));
    }
}

TEST(TouchedCells, RangeSpansTheFirstAndLastRuns) {
    std::vector<std::vector<uint64_t>> rows = sampleRows();
    rows.push_back({0, 0, 0});
    for (const std::vector<uint64_t>& row : rows) {
        const std::vector<std::pair<int, int>> runs = runsOneByOne(row);
        const CellRange range = touchedCells(row.data(), int(row.size()));
        if (runs.empty()) {
            EXPECT_GT(range.first, range.last);
        } else {
            EXPECT_EQ(range.first, runs.front().first) << std::hex << row[0];
            EXPECT_EQ(range.last, runs.back().second - 1) << std::hex << row[0];
        }
    }
}

}  // namespace
}  // namespace raster
