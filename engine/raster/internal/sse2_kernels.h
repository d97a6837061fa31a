// The SSE2 building blocks of the compositing kernels, shared by
// composite.cpp and the rasterizer's solid-fill sweep (which inlines the cell
// kernel so that its constants stay in registers across a row). Internal to
// the raster library.
#pragma once

#include <cstdint>
#include <cstring>

#include "raster/internal/raster_only.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "raster/internal/composite.h"

namespace raster::composite::sse2 {

// Eight 16-bit lanes divided by 255 with rounding, as div255 does:
// (v + (v >> 8)) >> 8 equals (v * 257) >> 16 for v = x + 128 < 65536.
inline __m128i div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each pixel's alpha lane copied to its four lanes (two pixels).
inline __m128i alphaLanes(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xff), 0xff);
}

// src over dst for two pixels widened to 16 bits; the sum saturates when
// packed back to bytes, matching over().
inline __m128i over16(__m128i src16, __m128i dst16) {
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(src16));
    return _mm_add_epi16(src16, div255x8(_mm_mullo_epi16(dst16, inv)));
}

// Four coverage bytes widened to 16-bit lanes, each repeated for its pixel's
// four channels: lo gets pixels 0 and 1, hi pixels 2 and 3.
inline void coverageLanes(uint32_t four, __m128i& lo, __m128i& hi) {
    __m128i a = _mm_cvtsi32_si128(int(four));
    a = _mm_unpacklo_epi8(a, a);  // a0 a0 a1 a1 a2 a2 a3 a3
    a = _mm_unpacklo_epi8(a, a);  // each alpha four times
    lo = _mm_unpacklo_epi8(a, _mm_setzero_si128());
    hi = _mm_unpackhi_epi8(a, _mm_setzero_si128());
}

inline __m128i load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Premultiplied source pixels widened to 16 bits (lo: pixels 0 and 1, hi:
// 2 and 3) drawn over the four pixels at p.
inline void over4(uint32_t* p, __m128i srcLo, __m128i srcHi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = load4(p);
    const __m128i lo = over16(srcLo, _mm_unpacklo_epi8(d, zero));
    const __m128i hi = over16(srcHi, _mm_unpackhi_epi8(d, zero));
    store4(p, _mm_packus_epi16(lo, hi));
}

// Runs `kernel(dst, src, alphas)` on four pixels at a time; the last one to
// three go through a padded copy, so that short runs (the edges of shapes)
// take the vector path too. Padding pixels have coverage 0.
template <class Kernel>
inline void byFours(uint32_t* dst, const uint32_t* src, const uint8_t* alphas, int n,
                    Kernel kernel) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        kernel(dst + i, src == nullptr ? nullptr : src + i,
               alphas == nullptr ? nullptr : alphas + i);
    }
    if (i == n) return;
    // Loops of a fixed count, which the compiler unrolls: at most three
    // items are too few for the call to memcpy it would make of a plain loop.
    const int rest = n - i;
    uint32_t d[4] = {}, s[4] = {};
    uint8_t a[4] = {};
    for (int k = 0; k < 3; ++k) {
        if (k >= rest) break;
        d[k] = dst[i + k];
        if (src != nullptr) s[k] = src[i + k];
        if (alphas != nullptr) a[k] = alphas[i + k];
    }
    kernel(d, s, a);
    for (int k = 0; k < 3; ++k) {
        if (k >= rest) break;
        dst[i + k] = d[k];
    }
}

// composite::solidSpan, inline.
inline void solidSpanInline(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
    const uint32_t src = alpha == 255 ? color : scale(color, alpha);
    if (src >> 24 == 255) {
        for (int i = 0; i < n; ++i) dst[i] = src;
        return;
    }
    if (src == 0) return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
    const __m128i srcBytes = _mm_packus_epi16(src16, src16);
    const __m128i inv = _mm_set1_epi16(short(255 - (src >> 24)));
    // The destination part is at most 255 - src alpha, so the byte sum only
    // saturates for malformed pixels, as over() does.
    auto four = [&](uint32_t* p, const uint32_t*, const uint8_t*) {
        const __m128i d = load4(p);
        const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv));
        const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv));
        store4(p, _mm_adds_epu8(_mm_packus_epi16(lo, hi), srcBytes));
    };
    // Long spans are the bulk of a fill: eight pixels a turn halve the loop's
    // own work.
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        four(dst + i, nullptr, nullptr);
        four(dst + i + 4, nullptr, nullptr);
    }
    byFours(dst + i, nullptr, nullptr, n - i, four);
}

// The running sums of the four cells at `cells` after the sum held in every
// lane of coverLanes, as groupSums makes them (a prefix sum in the register,
// then the sum before the group), turned into coverage by coverageAlpha: the
// same operations in the same order, so the same bytes, lowest cell in the
// lowest byte. Zeroes the cells and leaves the last sum in every lane.
inline uint32_t groupAlphas(float* cells, __m128& coverLanes, bool evenOdd) {
    __m128 v = _mm_loadu_ps(cells);
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
    const __m128 sums = _mm_add_ps(v, coverLanes);
    coverLanes = _mm_shuffle_ps(sums, sums, 0xff);
    _mm_storeu_ps(cells, _mm_setzero_ps());
    const __m128 half = _mm_set1_ps(0.5f);
    __m128 c = _mm_andnot_ps(_mm_set1_ps(-0.0f), sums);
    if (evenOdd) {
        const __m128 two = _mm_set1_ps(2.0f);
        c = _mm_min_ps(c, _mm_set1_ps(16777216.0f));
        const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(c, half)));
        c = _mm_sub_ps(c, _mm_mul_ps(two, whole));
        c = _mm_min_ps(c, _mm_sub_ps(two, c));
    } else {
        c = _mm_min_ps(c, _mm_set1_ps(1.0f));
    }
    const __m128i a32 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255.0f)), half));
    const __m128i a16 = _mm_packs_epi32(a32, a32);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(a16, a16)));
}

// composite::solidCells, inline.
inline float solidCellsInline(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells,
                              float cover, bool evenOdd) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
    __m128 coverLanes = _mm_set1_ps(cover);
    for (int g = 0; g < groups; ++g, cells += 4) {
        const int i = g * 4;
        const uint32_t four = groupAlphas(cells, coverLanes, evenOdd);
        if (four == 0 || i >= pixels) continue;
        __m128i aLo, aHi;
        coverageLanes(four, aLo, aHi);
        const __m128i sLo = div255x8(_mm_mullo_epi16(color16, aLo));
        const __m128i sHi = div255x8(_mm_mullo_epi16(color16, aHi));
        auto blend = [&](uint32_t* p) { over4(p, sLo, sHi); };
        if (pixels - i >= 4) {
            blend(dst + i);
        } else {
            // The box's right side cuts the group: go through a copy.
            const int rest = pixels - i;
            uint32_t tmp[4] = {};
            for (int k = 0; k < 3; ++k) {
                if (k >= rest) break;
                tmp[k] = dst[i + k];
            }
            blend(tmp);
            for (int k = 0; k < 3; ++k) {
                if (k >= rest) break;
                dst[i + k] = tmp[k];
            }
        }
    }
    return _mm_cvtss_f32(coverLanes);
}

}  // namespace raster::composite::sse2

#endif
