// The AVX2 kernels and the solid-fill row sweep built on them: the steps of
// solid_row.h with kernels that take eight pixels at a time, doing the same
// integer and float operations in the same order as the SSE2 ones, so the
// pixels are the same.
//
// Only this file's own functions are compiled for AVX2. Every header is
// included before the switch, so that the inline functions they define, which
// other files share and the linker may take from any of them, stay baseline
// code that every CPU runs.
#include "raster/internal/kernel_set.h"

#if MIVO_RASTER_AVX2_KERNELS

#include <immintrin.h>

#include <cstdint>

#include "raster/internal/blitters.h"
#include "raster/internal/composite.h"
#include "raster/internal/row_sweep.h"
#include "raster/internal/solid_row.h"
#include "raster/internal/sse2_kernels.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "raster/internal/avx2_kernels.h"

namespace raster {

namespace {

// composite::sse2's helpers for sixteen 16-bit lanes (four pixels).
inline __m256i div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

inline __m256i over16x16(__m256i src16, __m256i dst16) {
    const __m256i srcAlpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src16, 0xff), 0xff);
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), srcAlpha);
    return _mm256_add_epi16(src16, div255x16(_mm256_mullo_epi16(dst16, inv)));
}

inline __m256i load8(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void store8(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The first n of eight 32-bit lanes (0 <= n <= 8), for the masked loads and
// stores that take the last pixels of a run without touching those after it.
inline __m256i firstLanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Calls blend on the first n (1..8) pixels at p, loaded and stored through a
// mask when there are fewer than eight.
template <class Blend>
inline void blendUpTo8(uint32_t* p, int n, Blend blend) {
    if (n >= 8) {
        store8(p, blend(load8(p)));
        return;
    }
    int* q = reinterpret_cast<int*>(p);
    const __m256i m = firstLanes(n);
    _mm256_maskstore_epi32(q, m, blend(_mm256_maskload_epi32(q, m)));
}

// Calls blend on the n pixels at p eight at a time, sixteen a turn while
// there are as many: long spans are the bulk of a fill, and the loop's own
// steps count there.
template <class Blend>
inline void eachEight(uint32_t* p, int n, Blend blend) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        store8(p + i, blend(load8(p + i)));
        store8(p + i + 8, blend(load8(p + i + 8)));
    }
    if (i + 8 <= n) {
        store8(p + i, blend(load8(p + i)));
        i += 8;
    }
    if (i < n) blendUpTo8(p + i, n - i, blend);
}

struct Avx2Kernels {
    static constexpr int kGroupsPerTurn = 2;

    // composite::sse2::solidSpanInline, eight pixels a turn.
    static void span(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
        const uint32_t src = alpha == 255 ? color : composite::scale(color, alpha);
        if (src >> 24 == 255) {
            for (int i = 0; i < n; ++i) dst[i] = src;
            return;
        }
        if (src == 0) return;
        const __m256i srcPixels = _mm256_set1_epi32(int(src));
        const int inv = 255 - int(src >> 24);
        if (inv <= 127) {
            // d * inv + 128, which div255x16 begins with, in one multiply-add:
            // each byte of d paired with 2, times the pair (inv, 64). It takes
            // signed bytes, hence only for inv < 128 (alpha 128 and up).
            const __m256i twos = _mm256_set1_epi8(2);
            const __m256i factors = _mm256_set1_epi16(short(inv | 64 << 8));
            const __m256i by257 = _mm256_set1_epi16(257);
            eachEight(dst, n, [&](__m256i d) {
                const __m256i lo = _mm256_mulhi_epu16(
                    _mm256_maddubs_epi16(_mm256_unpacklo_epi8(d, twos), factors), by257);
                const __m256i hi = _mm256_mulhi_epu16(
                    _mm256_maddubs_epi16(_mm256_unpackhi_epi8(d, twos), factors), by257);
                return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), srcPixels);
            });
            return;
        }
        const __m256i zero = _mm256_setzero_si256();
        const __m256i invLanes = _mm256_set1_epi16(short(inv));
        eachEight(dst, n, [&](__m256i d) {
            const __m256i lo =
                div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), invLanes));
            const __m256i hi =
                div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), invLanes));
            return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), srcPixels);
        });
    }

    // composite::sse2::solidCellsInline, two groups of four cells a turn.
    static float cells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells,
                       float cover, bool evenOdd) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
        const __m256 one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
        const __m256 half = _mm256_set1_ps(0.5f), scale255 = _mm256_set1_ps(255.0f);
        const __m256 sign = _mm256_set1_ps(-0.0f), most = _mm256_set1_ps(16777216.0f);
        __m128 coverLanes = _mm_set1_ps(cover);
        int g = 0;
        for (; g + 2 <= groups; g += 2) {
            const int i = g * 4;
            // Each group's prefix sum in its half of the register, as the
            // SSE2 kernel makes it; then the sum before the first group, and
            // the first group's last sum before the second, one at a time.
            __m256 v = _mm256_loadu_ps(cells + i);
            v = _mm256_add_ps(v, _mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(v), 4)));
            v = _mm256_add_ps(v, _mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(v), 8)));
            const __m128 sumsLo = _mm_add_ps(_mm256_castps256_ps128(v), coverLanes);
            const __m128 between = _mm_shuffle_ps(sumsLo, sumsLo, 0xff);
            const __m128 sumsHi = _mm_add_ps(_mm256_extractf128_ps(v, 1), between);
            coverLanes = _mm_shuffle_ps(sumsHi, sumsHi, 0xff);
            _mm256_storeu_ps(cells + i, _mm256_setzero_ps());
            // coverageAlpha on eight sums at once.
            __m256 c = _mm256_andnot_ps(sign, _mm256_set_m128(sumsHi, sumsLo));
            if (evenOdd) {
                c = _mm256_min_ps(c, most);
                const __m256 whole =
                    _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_mul_ps(c, half)));
                c = _mm256_sub_ps(c, _mm256_mul_ps(two, whole));
                c = _mm256_min_ps(c, _mm256_sub_ps(two, c));
            } else {
                c = _mm256_min_ps(c, one);
            }
            const __m256i a32 =
                _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, scale255), half));
            const __m256i a16 = _mm256_packs_epi32(a32, a32);
            // Each half: its group's four coverage bytes, repeated.
            const __m256i a8 = _mm256_packus_epi16(a16, a16);
            if (i >= pixels || _mm256_testz_si256(a8, a8)) continue;
            // A group with no coverage beside one with some is blended too:
            // colour times zero over a pixel leaves the pixel as it was.
            __m256i spread = _mm256_unpacklo_epi8(a8, a8);
            spread = _mm256_unpacklo_epi8(spread, spread);  // each byte for its four channels
            const __m256i aLo = _mm256_unpacklo_epi8(spread, zero);
            const __m256i aHi = _mm256_unpackhi_epi8(spread, zero);
            const __m256i sLo = div255x16(_mm256_mullo_epi16(color16, aLo));
            const __m256i sHi = div255x16(_mm256_mullo_epi16(color16, aHi));
            blendUpTo8(dst + i, pixels - i, [&](__m256i d) {
                const __m256i lo = over16x16(sLo, _mm256_unpacklo_epi8(d, zero));
                const __m256i hi = over16x16(sHi, _mm256_unpackhi_epi8(d, zero));
                return _mm256_packus_epi16(lo, hi);
            });
        }
        const float coverNow = _mm_cvtss_f32(coverLanes);
        if (g == groups) return coverNow;
        // An odd group at the end.
        const int i = g * 4;
        return composite::sse2::solidCellsInline(pixels > i ? dst + i : dst, pixels - i, 1, color,
                                                 cells + i, coverNow, evenOdd);
    }
};

}  // namespace

void composite::avx2::solidSpan(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
    Avx2Kernels::span(dst, n, color, alpha);
}

float composite::avx2::solidCells(uint32_t* dst, int pixels, int groups, uint32_t color,
                                  float* cells, float cover, bool evenOdd) {
    return Avx2Kernels::cells(dst, pixels, groups, color, cells, cover, evenOdd);
}

// Flattened, so that the baseline-compiled row steps and the kernels are all
// compiled into this AVX2 function.
template <FillRule Rule>
[[gnu::flatten]] void sweepSolidRowsAvx2(const SweepRow& row, int rows, SolidBlitter& out,
                                         int rowsBelow) {
    sweepSolidRowsWith<Rule, Avx2Kernels>(row, rows, out, rowsBelow);
}

template void sweepSolidRowsAvx2<FillRule::NonZero>(const SweepRow&, int, SolidBlitter&, int);
template void sweepSolidRowsAvx2<FillRule::EvenOdd>(const SweepRow&, int, SolidBlitter&, int);

}  // namespace raster

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
