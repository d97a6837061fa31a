#include "raster/internal/avx2_kernels.h"
#include "raster/internal/composite.h"
#include "raster/internal/kernel_set.h"
#include "raster/internal/row_sweep.h"
#include "raster/internal/solid_row.h"
#include "raster/internal/sse2_kernels.h"

namespace raster {

namespace {

// The baseline kernels, inline so that the cell kernel's constants stay in
// registers across a row.
struct BaselineKernels {
    static constexpr int kGroupsPerTurn = 1;
#if defined(__SSE2__)
    static void span(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
        composite::sse2::solidSpanInline(dst, n, color, alpha);
    }
    static float cells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells,
                       float cover, bool evenOdd) {
        return composite::sse2::solidCellsInline(dst, pixels, groups, color, cells, cover, evenOdd);
    }
#else
    static void span(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
        composite::solidSpan(dst, n, color, alpha);
    }
    static float cells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells,
                       float cover, bool evenOdd) {
        return composite::solidCells(dst, pixels, groups, color, cells, cover, evenOdd);
    }
#endif
};

template <FillRule Rule>
void sweepSolidRows(const SweepRow& row, int rows, SolidBlitter& out, int rowsBelow) {
    sweepSolidRowsWith<Rule, BaselineKernels>(row, rows, out, rowsBelow);
}

}  // namespace

SolidRowSweep solidRowSweep(FillRule rule) {
    const bool evenOdd = rule == FillRule::EvenOdd;
#if MIVO_RASTER_AVX2_KERNELS
    if (kernelSet() == KernelSet::Avx2) {
        return evenOdd ? sweepSolidRowsAvx2<FillRule::EvenOdd>
                       : sweepSolidRowsAvx2<FillRule::NonZero>;
    }
#endif
    return evenOdd ? sweepSolidRows<FillRule::EvenOdd> : sweepSolidRows<FillRule::NonZero>;
}

}  // namespace raster
