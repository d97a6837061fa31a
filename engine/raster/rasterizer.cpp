#include "raster/internal/rasterizer.h"

#include <algorithm>
#include <type_traits>

#include "raster/internal/blitters.h"
#include "raster/internal/row_sweep.h"

namespace raster {

namespace {

// Sweeps a band's rows into a blitter as coverage.
struct CoverageRows {
    explicit CoverageRows(FillRule rule) : evenOdd(rule == FillRule::EvenOdd) {}
    void operator()(SweepRow row, int rows, Blitter& out, int) const {
        for (int i = 0; i < rows; ++i, row = nextRow(row)) {
            if (evenOdd) {
                sweepCoverageRow<FillRule::EvenOdd>(row, out);
            } else {
                sweepCoverageRow<FillRule::NonZero>(row, out);
            }
        }
    }
    bool evenOdd;
};

// Sweeps a band's rows straight into a solid colour's pixels.
struct SolidRows {
    explicit SolidRows(FillRule rule) : sweep(solidRowSweep(rule)) {}
    void operator()(const SweepRow& row, int rows, SolidBlitter& out, int rowsBelow) const {
        sweep(row, rows, out, rowsBelow);
    }
    SolidRowSweep sweep;
};

}  // namespace

void Rasterizer::fill(const Path& path, FillRule rule, AntiAlias aa, IntRect clip, IntRect area,
                      Blitter& out) {
    if (prepare(path, pathReach(path, clip))) sweepArea(rule, aa, area, out);
}

bool Rasterizer::prepare(const Path& path, IntRect reach) {
    if (!edges_.build(path, reach)) return false;
    const LocalBox& box = edges_.box();
    bucketLinesByBand((box.height + CellBand::kRows - 1) / CellBand::kRows);
    return true;
}

void Rasterizer::sweepArea(FillRule rule, AntiAlias aa, IntRect area, Blitter& out) {
    const LocalBox& box = edges_.box();
    const IntRect boxRect{box.originX, box.originY, box.originX + box.width,
                          box.originY + box.height};
    const IntRect drawn = intersection(boxRect, area);
    if (drawn.empty()) return;
    const int rowFrom = drawn.y0 - box.originY, rowTo = drawn.y1 - box.originY;
    // The solid sweep composites the area's columns of the box itself.
    const int firstCell = drawn.x0 - box.originX, neededCells = drawn.x1 - box.originX;
    if (auto* solid = dynamic_cast<SolidBlitter*>(&out)) {
        sweep(rule, aa, rowFrom, rowTo, firstCell, neededCells, *solid);
    } else {
        sweep(rule, aa, rowFrom, rowTo, firstCell, neededCells, out);
    }
}

void Rasterizer::bucketLinesByBand(int bands) {
    // A counting sort keeps the lines' order within a band, so that cells
    // always add up in the same order on every machine.
    const std::vector<Line>& lines = edges_.lines();
    order_.resize(lines.size());
    if (bands == 1) {
        // Most paths fit in one band: the lines stay in their order.
        bucketStart_.assign({0, uint32_t(lines.size())});
        for (uint32_t i = 0; i < lines.size(); ++i) order_[i] = i;
        return;
    }
    bucketStart_.assign(size_t(bands) + 1, 0);
    for (const Line& line : lines) bucketStart_[size_t(line.y0) / CellBand::kRows + 1] += 1;
    for (int b = 0; b < bands; ++b) bucketStart_[b + 1] += bucketStart_[b];
    bucketNext_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (uint32_t i = 0; i < lines.size(); ++i) {
        order_[bucketNext_[size_t(lines[i].y0) / CellBand::kRows]++] = i;
    }
}

template <class Out>
void Rasterizer::sweep(FillRule rule, AntiAlias aa, int rowFrom, int rowTo, int firstCell,
                       int neededCells, Out& out) {
    const LocalBox& box = edges_.box();
    const std::vector<Line>& lines = edges_.lines();
    const int bands = (box.height + CellBand::kRows - 1) / CellBand::kRows;
    band_.reserveFor(box.width);
    using Rows = std::conditional_t<std::is_same_v<Out, SolidBlitter>, SolidRows, CoverageRows>;
    const Rows sweepRows(rule);

    // A line wholly right of the area only adds to cells that cannot show
    // (a pixel's coverage sums the cells up to it): it is left out.
    const float areaRight = float(neededCells);
    active_.clear();
    for (int b = rowFrom / CellBand::kRows; b < bands; ++b) {
        // Lines start in earlier bands too when the first rows are not asked for.
        const int firstBucket = b == rowFrom / CellBand::kRows ? 0 : b;
        for (uint32_t i = bucketStart_[firstBucket]; i < bucketStart_[b + 1]; ++i) {
            const Line& line = lines[order_[i]];
            if (std::min(line.x0, line.x1) < areaRight) active_.push_back(order_[i]);
        }
        // The band's first row is row 0 of its cells.
        const int bandTop = std::max(b * CellBand::kRows, rowFrom);
        const int bandBottom = std::min({box.height, (b + 1) * CellBand::kRows, rowTo});
        if (bandTop >= bandBottom) break;
        for (uint32_t index : active_) {
            if (aa == AntiAlias::Exact) {
                band_.addExact(lines[index], bandTop, bandBottom);
            } else {
                band_.addCentres(lines[index], bandTop, bandBottom);
            }
        }
        const SweepRow firstRow{band_.cells(0), band_.bits(0),         band_.bitWords(),
                                box.originX,    box.originY + bandTop, box.width,
                                firstCell,      neededCells,           band_.rowCells()};
        sweepRows(firstRow, bandBottom - bandTop, out, box.height - bandTop - 1);
        std::erase_if(active_, [&](uint32_t i) { return lines[i].y1 <= float(bandBottom); });
    }
}

}  // namespace raster
