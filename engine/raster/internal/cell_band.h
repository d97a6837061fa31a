// Accumulation of lines into cells, a band of rows at a time.
//
// Each line adds its signed area to the cells of the rows it crosses, the way
// the stb_truetype v2 rasterizer and font-rs do (Raph Levien, "Inside the
// fastest font renderer in the world", 2016): cell i of a row holds
// coverage(i) - coverage(i - 1), so a running sum along the row gives each
// pixel's coverage. Touched cells are marked in a bit vector (touched_cells.h).
// The sweeps that read a row leave its cells and bits zero again, so the band
// is never cleared as a whole.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/internal/edge_list.h"
#include "raster/internal/raster_only.h"

namespace raster {

class CellBand {
public:
    // Rows per band: the cells of a band stay in cache while it is swept
    // (a band 1920 pixels wide holds half a megabyte). Taller bands cut
    // fewer lines in two; 64 rows drew the benchmark scene a few percent
    // faster than 32.
    static constexpr int kRows = 64;

    // Makes room for rows of a local box `width` pixels wide.
    void reserveFor(int width);

    // Adds the part of line within rows [bandTop, bandBottom) of the box:
    // exact area coverage, or (Exact == false) a crossing of each row's centre
    // for aliased fills.
    void addExact(const Line& line, int bandTop, int bandBottom);
    // addExact() a row at a time: what it does on targets without SSE2, and
    // what tests hold it to (the same cells, to the bit).
    void addExactPlain(const Line& line, int bandTop, int bandBottom);
    void addCentres(const Line& line, int bandTop, int bandBottom);

    // Row `row` of the band (0..kRows-1): its cells and touched bits.
    float* cells(int row) { return &cells_[size_t(row) * size_t(cellStride_)]; }
    uint64_t* bits(int row) { return &bits_[size_t(row) * size_t(bitStride_)]; }
    int bitWords() const { return bitStride_; }
    // Cells in a row: a whole number of groups, at least width + 2.
    int rowCells() const { return cellStride_; }

private:
    template <bool FourAtATime>
    void addExactRows(const Line& line, int bandTop, int bandBottom);

    int width_ = 0;
    int cellStride_ = 0;
    int bitStride_ = 0;
    std::vector<float> cells_;    // kRows rows of cellStride_ cells
    std::vector<uint64_t> bits_;  // kRows rows of bitStride_ words
};

}  // namespace raster
