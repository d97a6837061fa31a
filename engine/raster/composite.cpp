#include "raster/composite.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster::composite {

void solidSpanScalar(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
    const uint32_t src = alpha == 255 ? color : scale(color, alpha);
    if (src >> 24 == 255) {
        for (int i = 0; i < n; ++i) dst[i] = src;
        return;
    }
    if (src == 0) return;
    for (int i = 0; i < n; ++i) dst[i] = over(src, dst[i]);
}

void solidMaskScalar(uint32_t* dst, int n, uint32_t color, const uint8_t* alphas) {
    for (int i = 0; i < n; ++i) {
        if (alphas[i] != 0) dst[i] = over(scale(color, alphas[i]), dst[i]);
    }
}

void spanScalar(uint32_t* dst, const uint32_t* src, int n, uint8_t alpha) {
    for (int i = 0; i < n; ++i) {
        dst[i] = over(alpha == 255 ? src[i] : scale(src[i], alpha), dst[i]);
    }
}

void maskScalar(uint32_t* dst, const uint32_t* src, int n, const uint8_t* alphas) {
    for (int i = 0; i < n; ++i) {
        if (alphas[i] != 0) dst[i] = over(scale(src[i], alphas[i]), dst[i]);
    }
}

#if defined(__SSE2__)

namespace {

// Eight 16-bit lanes divided by 255 with rounding, as div255 does.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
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
inline void coverageLanes(const uint8_t* alphas, __m128i& lo, __m128i& hi) {
    uint32_t four;
    std::memcpy(&four, alphas, 4);
    __m128i a = _mm_cvtsi32_si128(int(four));
    a = _mm_unpacklo_epi8(a, a);  // a0 a0 a1 a1 a2 a2 a3 a3
    a = _mm_unpacklo_epi8(a, a);  // each alpha four times
    lo = _mm_unpacklo_epi8(a, _mm_setzero_si128());
    hi = _mm_unpackhi_epi8(a, _mm_setzero_si128());
}

}  // namespace

void solidSpan(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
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
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv));
        const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv));
        // The destination part is at most 255 - src alpha, so the byte sum
        // only saturates for malformed pixels, as over() does.
        const __m128i out = _mm_adds_epu8(_mm_packus_epi16(lo, hi), srcBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    for (; i < n; ++i) dst[i] = over(src, dst[i]);
}

void solidMask(uint32_t* dst, int n, uint32_t color, const uint8_t* alphas) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, alphas + i, 4);
        if (four == 0) continue;
        __m128i aLo, aHi;
        coverageLanes(alphas + i, aLo, aHi);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sLo = div255x8(_mm_mullo_epi16(color16, aLo));
        const __m128i sHi = div255x8(_mm_mullo_epi16(color16, aHi));
        const __m128i lo = over16(sLo, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = over16(sHi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) {
        if (alphas[i] != 0) dst[i] = over(scale(color, alphas[i]), dst[i]);
    }
}

void span(uint32_t* dst, const uint32_t* src, int n, uint8_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_set1_epi16(short(alpha));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if (alpha != 255) {
            sLo = div255x8(_mm_mullo_epi16(sLo, a16));
            sHi = div255x8(_mm_mullo_epi16(sHi, a16));
        }
        const __m128i lo = over16(sLo, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = over16(sHi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) dst[i] = over(alpha == 255 ? src[i] : scale(src[i], alpha), dst[i]);
}

void mask(uint32_t* dst, const uint32_t* src, int n, const uint8_t* alphas) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i aLo, aHi;
        coverageLanes(alphas + i, aLo, aHi);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sLo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLo));
        const __m128i sHi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHi));
        const __m128i lo = over16(sLo, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = over16(sHi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) {
        if (alphas[i] != 0) dst[i] = over(scale(src[i], alphas[i]), dst[i]);
    }
}

#else

void solidSpan(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
    solidSpanScalar(dst, n, color, alpha);
}
void solidMask(uint32_t* dst, int n, uint32_t color, const uint8_t* alphas) {
    solidMaskScalar(dst, n, color, alphas);
}
void span(uint32_t* dst, const uint32_t* src, int n, uint8_t alpha) {
    spanScalar(dst, src, n, alpha);
}
void mask(uint32_t* dst, const uint32_t* src, int n, const uint8_t* alphas) {
    maskScalar(dst, src, n, alphas);
}

#endif

}  // namespace raster::composite
