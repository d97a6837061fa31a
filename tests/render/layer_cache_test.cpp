// The layers kept between frames: found only for the same owner and key,
// never when the frame's draw limit could cut drawing short, and dropped
// after a while unused.
#include "render/layer_cache.h"

#include <gtest/gtest.h>

namespace {

render::LayerKey keyOf(uint16_t character) {
    render::LayerKey key;
    key.content.push_back({.characterId = character});
    key.width = 4;
    key.height = 3;
    return key;
}

raster::Surface layerOf(uint32_t pixel) {
    raster::Surface s;
    s.reset(0, 0, 4, 3);
    s.pixels.assign(12, pixel);
    return s;
}

TEST(LayerCache, FindsALayerForItsOwnerAndKeyOnly) {
    render::LayerCache cache;
    const int owner = 0, other = 0;
    cache.beginFrame();
    raster::Surface layer = layerOf(0xFF102030);
    ASSERT_NE(cache.store(&owner, keyOf(7), layer, 3), nullptr);
    size_t draws = 0;
    raster::Surface* found = cache.find(&owner, keyOf(7), 100, &draws);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pixels, layerOf(0xFF102030).pixels);
    EXPECT_EQ(draws, 3u);
    EXPECT_EQ(cache.find(&other, keyOf(7), 100, &draws), nullptr);
    EXPECT_EQ(cache.find(&owner, keyOf(8), 100, &draws), nullptr);
    render::LayerKey moved = keyOf(7);
    moved.left = 1;  // cut differently by the image's edge
    EXPECT_EQ(cache.find(&owner, moved, 100, &draws), nullptr);
    render::LayerKey turned = keyOf(7);
    turned.b = 0.5;
    EXPECT_EQ(cache.find(&owner, turned, 100, &draws), nullptr);
    // With no more draws left than the layer took, it is drawn again.
    EXPECT_EQ(cache.find(&owner, keyOf(7), 3, &draws), nullptr);
    EXPECT_NE(cache.find(&owner, keyOf(7), 4, &draws), nullptr);
}

TEST(LayerCache, DropsLayersLongUnused) {
    render::LayerCache cache;
    const int used = 0, unused = 0;
    cache.beginFrame();
    raster::Surface a = layerOf(1), b = layerOf(2);
    cache.store(&used, keyOf(1), a, 1);
    cache.store(&unused, keyOf(2), b, 1);
    size_t draws = 0;
    for (int frame = 0; frame < 200; ++frame) {
        cache.beginFrame();
        ASSERT_NE(cache.find(&used, keyOf(1), 100, &draws), nullptr);
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(&unused, keyOf(2), 100, &draws), nullptr);
}

TEST(LayerCache, KeepsNoLayerLargerThanItsBudget) {
    render::LayerCache cache;
    const int owner = 0;
    raster::Surface huge;
    huge.reset(0, 0, 4096, 4096);
    EXPECT_EQ(cache.store(&owner, keyOf(1), huge, 1), nullptr);
    EXPECT_EQ(huge.pixels.size(), size_t(4096) * 4096);  // left to the caller
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
