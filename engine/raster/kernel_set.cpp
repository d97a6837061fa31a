#include "raster/internal/kernel_set.h"

#include <atomic>

namespace raster {

namespace {

bool cpuRunsAvx2() {
#if MIVO_RASTER_AVX2_KERNELS
    // The check includes the operating system saving the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// 0 until the first fill asks; then 1 + the set. A plain word, read for
// every row a fill sweeps, so no guard of a function's static.
std::atomic<int> chosenSet{0};

}  // namespace

KernelSet bestKernelSet() {
    static const KernelSet best = cpuRunsAvx2() ? KernelSet::Avx2 : KernelSet::Baseline;
    return best;
}

KernelSet kernelSet() {
    const int chosen = chosenSet.load(std::memory_order_relaxed);
    if (chosen != 0) return KernelSet(chosen - 1);
    const KernelSet best = bestKernelSet();
    chosenSet.store(int(best) + 1, std::memory_order_relaxed);
    return best;
}

bool useKernelSet(KernelSet set) {
    if (set == KernelSet::Avx2 && bestKernelSet() != KernelSet::Avx2) return false;
    chosenSet.store(int(set) + 1, std::memory_order_relaxed);
    return true;
}

}  // namespace raster
