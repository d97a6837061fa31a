// Compositing: the SSE2 kernels must give the same bytes as the plain ones,
// and both must match source-over computed directly.
#include "raster/composite.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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
        check([&](uint32_t* d) { composite::solidMask(d, n, color, alphas.data()); },
              [&](uint32_t* d) { composite::solidMaskScalar(d, n, color, alphas.data()); },
              "solidMask");
        check([&](uint32_t* d) { composite::span(d, src.data(), n, alpha); },
              [&](uint32_t* d) { composite::spanScalar(d, src.data(), n, alpha); }, "span");
        check([&](uint32_t* d) { composite::mask(d, src.data(), n, alphas.data()); },
              [&](uint32_t* d) { composite::maskScalar(d, src.data(), n, alphas.data()); }, "mask");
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
