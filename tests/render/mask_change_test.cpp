// Where a clip layer's mask changed: the smallest rectangle holding every
// pixel whose mask value differs between two frames, each mask read as zero
// outside its reach. Held to a pixel-by-pixel reading over masks of the same
// and of different reaches, with differences at the ends of rows and of the
// eight-byte words the rows are compared in.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "render/backdrop_cache.h"

namespace render {
namespace {

ObjectExtent extent(raster::IntRect reach, std::vector<uint8_t> mask) {
    ObjectExtent e;
    e.reach = reach;
    e.mask = std::make_shared<const std::vector<uint8_t>>(std::move(mask));
    return e;
}

uint8_t valueAt(const ObjectExtent& e, int x, int y) {
    const raster::IntRect& r = e.reach;
    if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) return 0;
    return (*e.mask)[size_t(y - r.y0) * size_t(r.x1 - r.x0) + size_t(x - r.x0)];
}

raster::IntRect changeOneByOne(const ObjectExtent& a, const ObjectExtent& b) {
    const raster::IntRect all = raster::unite(a.reach, b.reach);
    raster::IntRect changed;
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x)
            if (valueAt(a, x, y) != valueAt(b, x, y))
                changed = raster::unite(changed, raster::IntRect{x, y, x + 1, y + 1});
    return changed;
}

std::vector<uint8_t> randomMask(std::mt19937& rng, raster::IntRect r) {
    std::vector<uint8_t> m(size_t(r.x1 - r.x0) * size_t(r.y1 - r.y0));
    for (uint8_t& v : m) v = rng() % 3 == 0 ? uint8_t(rng()) : 255;
    return m;
}

TEST(MaskChange, FindsTheSameRectangleAsComparingEveryPixel) {
    std::mt19937 rng(99);
    // Reaches the same, moved, grown, and of widths about a word's length.
    const raster::IntRect reaches[][2] = {
        {{10, 5, 47, 20}, {10, 5, 47, 20}}, {{0, 0, 8, 3}, {0, 0, 8, 3}},
        {{3, 2, 20, 9}, {5, 4, 22, 12}},    {{0, 0, 1, 1}, {0, 0, 17, 2}},
        {{4, 4, 13, 7}, {30, 1, 39, 3}},    {{0, 0, 64, 4}, {0, 0, 64, 4}},
    };
    for (const auto& pair : reaches) {
        const ObjectExtent before = extent(pair[0], randomMask(rng, pair[0]));
        // The same values where the reaches agree, then a few bytes changed,
        // at a row's ends and at words' ends among them.
        std::vector<uint8_t> next(size_t(pair[1].x1 - pair[1].x0) *
                                  size_t(pair[1].y1 - pair[1].y0));
        for (int y = pair[1].y0; y < pair[1].y1; ++y)
            for (int x = pair[1].x0; x < pair[1].x1; ++x)
                next[size_t(y - pair[1].y0) * size_t(pair[1].x1 - pair[1].x0) +
                     size_t(x - pair[1].x0)] = valueAt(before, x, y);
        const ObjectExtent same = extent(pair[1], next);
        EXPECT_EQ(maskChange(before, same), changeOneByOne(before, same));
        for (size_t at : {size_t(0), next.size() - 1, size_t(7), size_t(8), next.size() / 2}) {
            std::vector<uint8_t> changedMask = next;
            if (at >= changedMask.size()) continue;
            changedMask[at] ^= 0x5a;
            const ObjectExtent after = extent(pair[1], changedMask);
            EXPECT_EQ(maskChange(before, after), changeOneByOne(before, after))
                << pair[1].x0 << "," << pair[1].y0 << " byte " << at;
        }
    }
}

}  // namespace
}  // namespace render
