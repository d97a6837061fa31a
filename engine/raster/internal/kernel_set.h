// Which build of the pixel kernels fills run: the baseline one (SSE2 on x86,
// plain C++ elsewhere), which every CPU the program runs on has, or one for
// AVX2, used where the CPU has it. Both make identical pixels; the choice is
// made once from the CPU, and tests switch it to draw the same scenes both
// ways.
#pragma once

#include "raster/internal/raster_only.h"

// AVX2 kernels are built where the compiler can target AVX2 function by
// function and the baseline kernels are SSE2 (the AVX2 ones use them for
// their last few pixels).
#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define MIVO_RASTER_AVX2_KERNELS 1
#else
#define MIVO_RASTER_AVX2_KERNELS 0
#endif

namespace raster {

enum class KernelSet { Baseline, Avx2 };

// The fastest set this CPU (and its operating system) runs.
KernelSet bestKernelSet();
// The set fills run now; bestKernelSet() at first.
KernelSet kernelSet();
// Makes fills run `set` from now on. Returns false, changing nothing, when
// this CPU cannot run it.
bool useKernelSet(KernelSet set);

}  // namespace raster
