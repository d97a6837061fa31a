// Compositing: the SSE2 kernels, and the AVX2 ones where the CPU has AVX2,
// must give the same bytes as the plain ones, and all must match source-over
// computed directly.
#include "raster/internal/composite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "raster/internal/avx2_kernels.h"
#include "raster/internal/kernel_set.h"

namespace raster {
namespace {

// A premultiplied pixel (channels never above alpha), or any 32 bits when
// `valid` is false, as a malformed image might hold.
uint32_t randomPixel(std::mt19937& rng, bool valid) {
    if (!valid) return rng();
    const uint32_t a = rng() % 256;
    uint32_t p = a << 24;
    for (int shift = 0; shift < 24; shift += 8) p |= (a == 0 ? 0 : rng() % (a + 1)) << shift;
    return p;
}

TEST(Composite, VectorAndPlainKernelsAgree) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        const bool valid = round % 4 != 0;
        const int n = int(rng() % 37);
        std::vector<uint32_t> dst(static_cast<size_t>(n)), src(static_cast<size_t>(n));
        std::vector<uint8_t> alphas(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            dst[i] = randomPixel(rng, valid);
            src[i] = randomPixel(rng, valid);
            // Runs of 0 and 255 take the kernels' shortcuts.
            const uint32_t r = rng() % 4;
            alphas[i] = uint8_t(r == 0 ? 0 : (r == 1 ? 255 : rng() % 256));
        }
        const uint32_t color = randomPixel(rng, valid);
        const uint8_t alpha = uint8_t(round % 3 == 0 ? 255 : rng() % 256);
        auto check = [&](auto vectorKernel, auto plainKernel, const char* name) {
            std::vector<uint32_t> a = dst, b = dst;
            vectorKernel(a.data());
            plainKernel(b.data());
            ASSERT_EQ(a, b) << name << " round " << round;
        };
        check([&](uint32_t* d) { composite::solidSpan(d, n, color, alpha); },
              [&](uint32_t* d) { composite::solidSpanScalar(d, n, color, alpha); }, "solidSpan");
#if MIVO_RASTER_AVX2_KERNELS
        if (bestKernelSet() == KernelSet::Avx2) {
            check([&](uint32_t* d) { composite::avx2::solidSpan(d, n, color, alpha); },
                  [&](uint32_t* d) { composite::solidSpanScalar(d, n, color, alpha); },
                  "avx2::solidSpan");
        }
#endif
        check([&](uint32_t* d) { composite::solidMask(d, n, color, alphas.data()); },
              [&](uint32_t* d) { composite::solidMaskScalar(d, n, color, alphas.data()); },
              "solidMask");
        check([&](uint32_t* d) { composite::span(d, src.data(), n, alpha); },
              [&](uint32_t* d) { composite::spanScalar(d, src.data(), n, alpha); }, "span");
        check([&](uint32_t* d) { composite::mask(d, src.data(), n, alphas.data()); },
              [&](uint32_t* d) { composite::maskScalar(d, src.data(), n, alphas.data()); }, "mask");
    }
}

TEST(Composite, CellKernelsAgreeAndSumByGroups) {
    // Rows of cells as the rasterizer leaves them: small steps, runs that
    // wind past one, and sums far from zero for the even-odd fold.
    using CellKernel = float (*)(uint32_t*, int, int, uint32_t, float*, float, bool);
    std::vector<std::pair<const char*, CellKernel>> kernels = {
        {"solidCells", composite::solidCells}};
#if MIVO_RASTER_AVX2_KERNELS
    if (bestKernelSet() == KernelSet::Avx2)
        kernels.push_back({"avx2::solidCells", composite::avx2::solidCells});
#endif
    std::mt19937 rng(99);
    for (int round = 0; round < 600; ++round) {
        const auto [name, solidCells] = kernels[size_t(round) % kernels.size()];
        SCOPED_TRACE(name);
        const bool evenOdd = round / 2 % 2 == 1;
        const int groups = 1 + int(rng() % 9);
        const int pixels = int(rng() % (groups * 4 + 1));
        std::vector<float> cells(size_t(groups) * 4);
        for (float& c : cells)
            c = float(int(rng() % 2001) - 1000) / (round % 3 == 0 ? 7.0f : 900.0f);
        std::vector<uint32_t> dst(size_t(groups) * 4);
        for (uint32_t& d : dst) d = randomPixel(rng, true);
        const uint32_t color = randomPixel(rng, true);
        const float start = float(int(rng() % 9) - 4) * 0.37f;
        std::vector<float> cellsA = cells, cellsB = cells;
        std::vector<uint32_t> a = dst, b = dst;
        const float endA =
            solidCells(a.data(), pixels, groups, color, cellsA.data(), start, evenOdd);
        const float endB = composite::solidCellsScalar(b.data(), pixels, groups, color,
                                                       cellsB.data(), start, evenOdd);
        ASSERT_EQ(a, b) << "round " << round;
        ASSERT_EQ(endA, endB);
        // The cells are consumed and the pixels past `pixels` left alone.
        for (float c : cellsA) ASSERT_EQ(c, 0.0f);
        for (size_t i = size_t(pixels); i < dst.size(); ++i) ASSERT_EQ(a[i], dst[i]);
        // Pixel by pixel the coverage is that of the running sum, which
        // stays within rounding of the plain one.
        float sum = start, sums[4] = {};
        double plain = start, magnitude = std::fabs(start);
        for (int i = 0; i < pixels; ++i) {
            if (i % 4 == 0) composite::groupSums(&cells[size_t(i)], sum, sums);
            plain += cells[size_t(i)];
            magnitude += std::fabs(cells[size_t(i)]);
            ASSERT_NEAR(sums[i % 4], plain, 1e-6 * (1 + magnitude));
            const uint8_t alpha = composite::coverageAlpha(sums[i % 4], evenOdd);
            const uint32_t expected =
                alpha == 0 ? dst[size_t(i)]
                           : composite::over(composite::scale(color, alpha), dst[size_t(i)]);
            ASSERT_EQ(a[size_t(i)], expected) << "round " << round << " pixel " << i;
            if (i % 4 == 3) sum = sums[3];
        }
    }
}

TEST(Composite, CoverageFoldsByTheFillRule) {
    struct Case {
        float cover;
        bool evenOdd;
        int alpha;
    };
    const Case cases[] = {
        {0.5f, false, 128}, {-0.5f, false, 128}, {1.75f, false, 255}, {-3.0f, false, 255},
        {0.25f, true, 64},  {1.75f, true, 64},   {-2.25f, true, 64},  {2.0f, true, 0},
        {1.0f, true, 255},  {1e30f, true, 0},    {1e30f, false, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composite::coverageAlpha(c.cover, c.evenOdd), c.alpha)
            << c.cover << " " << c.evenOdd;
    }
}

TEST(Composite, SourceOverRoundsToNearest) {
    struct Case {
        uint32_t src, dst, expected;
    };
    const Case cases[] = {
        {0xff123456, 0xffabcdef, 0xff123456},  // opaque replaces
        {0x00000000, 0xffabcdef, 0xffabcdef},  // transparent keeps
        {0x80400000, 0xff0000ff, 0xff40007f},  // half red over blue: 255 * 127 / 255 = 127
        {0x80808080, 0x00000000, 0x80808080},  // over nothing
        {0x01010101, 0xffffffff, 0xffffffff},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composite::over(c.src, c.dst), c.expected) << std::hex << c.src;
    EXPECT_EQ(composite::div255(255 * 255), 255u);
    EXPECT_EQ(composite::div255(127 * 255 + 127), 127u);
    EXPECT_EQ(composite::div255(128), 1u);
    EXPECT_EQ(composite::div255(127), 0u);
}

}  // namespace
}  // namespace raster
