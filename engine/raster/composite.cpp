#include "raster/internal/composite.h"

#include <cstring>

#include "raster/internal/sse2_kernels.h"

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

float solidCellsScalar(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells,
                       float cover, bool evenOdd) {
    for (int g = 0; g < groups; ++g) {
        float sums[4];
        groupSums(cells + g * 4, cover, sums);
        cover = sums[3];
        for (int k = 0; k < 4; ++k) {
            const int i = g * 4 + k;
            cells[i] = 0;
            const uint8_t a = coverageAlpha(sums[k], evenOdd);
            if (i < pixels && a != 0) dst[i] = over(scale(color, a), dst[i]);
        }
    }
    return cover;
}

#if defined(__SSE2__)

using namespace sse2;

void solidSpan(uint32_t* dst, int n, uint32_t color, uint8_t alpha) {
    solidSpanInline(dst, n, color, alpha);
}

float solidCells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells, float cover,
                 bool evenOdd) {
    return solidCellsInline(dst, pixels, groups, color, cells, cover, evenOdd);
}

namespace {

// Four coverage bytes as lanes (see coverageLanes); false when none of the
// four pixels is covered.
bool coveredLanes(const uint8_t* alphas, __m128i& lo, __m128i& hi) {
    uint32_t four;
    std::memcpy(&four, alphas, 4);
    if (four == 0) return false;
    coverageLanes(four, lo, hi);
    return true;
}

}  // namespace

void solidMask(uint32_t* dst, int n, uint32_t color, const uint8_t* alphas) {
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), _mm_setzero_si128());
    byFours(dst, nullptr, alphas, n, [&](uint32_t* p, const uint32_t*, const uint8_t* a) {
        __m128i aLo, aHi;
        if (!coveredLanes(a, aLo, aHi)) return;
        over4(p, div255x8(_mm_mullo_epi16(color16, aLo)), div255x8(_mm_mullo_epi16(color16, aHi)));
    });
}

void span(uint32_t* dst, const uint32_t* src, int n, uint8_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_set1_epi16(short(alpha));
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    byFours(dst, src, nullptr, n, [&](uint32_t* p, const uint32_t* q, const uint8_t*) {
        const __m128i s = load4(q);
        // Opaque colours at full coverage replace what is there, exactly as
        // the blend would.
        if (alpha == 255 &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xFFFF) {
            store4(p, s);
            return;
        }
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if (alpha != 255) {
            sLo = div255x8(_mm_mullo_epi16(sLo, a16));
            sHi = div255x8(_mm_mullo_epi16(sHi, a16));
        }
        over4(p, sLo, sHi);
    });
}

void mask(uint32_t* dst, const uint32_t* src, int n, const uint8_t* alphas) {
    const __m128i zero = _mm_setzero_si128();
    byFours(dst, src, alphas, n, [&](uint32_t* p, const uint32_t* q, const uint8_t* a) {
        __m128i aLo, aHi;
        if (!coveredLanes(a, aLo, aHi)) return;
        const __m128i s = load4(q);
        over4(p, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLo)),
              div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHi)));
    });
}

#else

float solidCells(uint32_t* dst, int pixels, int groups, uint32_t color, float* cells, float cover,
                 bool evenOdd) {
    return solidCellsScalar(dst, pixels, groups, color, cells, cover, evenOdd);
}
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
