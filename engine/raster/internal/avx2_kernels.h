// The AVX2 kernels (avx2_kernels.cpp): composite::solidSpan and solidCells
// eight pixels at a time, and the solid-fill row sweep built on them, for
// CPUs that have AVX2 only (kernel_set.h). The file that defines them
// includes this header after switching the compiler to AVX2, so that
// declarations and definitions agree.
#pragma once

#include <cstdint>

#include "raster/internal/kernel_set.h"
#include "raster/internal/raster_only.h"
#include "raster/internal/row_sweep.h"

#if MIVO_RASTER_AVX2_KERNELS
namespace raster {

namespace composite::avx2 {
void solidSpan(uint32_t* dst, int n, uint32_t color, uint8_t alpha);
float solidCells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells, float cover,
                 bool evenOdd);
}  // namespace composite::avx2

template <FillRule Rule>
void sweepSolidRowsAvx2(const SweepRow& row, int rows, SolidBlitter& out, int rowsBelow);

}  // namespace raster
#endif
