// The areas a frame is drawn again in: every changed pixel in one of them,
// none in two, and no more of them than asked for; a moved object's old
// and new places make one area, objects that overlap a little are cut
// apart rather than boxed together.
#include "render/draw_areas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace render {
namespace {

using raster::IntRect;

int64_t areaOf(const IntRect& r) {
    return int64_t(r.x1 - r.x0) * int64_t(r.y1 - r.y0);
}

bool holds(const IntRect& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// Every pixel of changed lies in exactly one area; areas hold nothing
// outside the box of changed.
void expectCoveredOnce(const std::vector<IntRect>& changed, const std::vector<IntRect>& areas) {
    IntRect box;
    for (const IntRect& r : changed) box = raster::unite(box, r);
    for (const IntRect& a : areas) {
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(raster::unite(box, a), box);
    }
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            int times = 0;
            for (const IntRect& a : areas) times += holds(a, x, y);
            bool changedHere = false;
            for (const IntRect& r : changed) changedHere |= holds(r, x, y);
            ASSERT_LE(times, 1) << x << "," << y;
            if (changedHere) {
                ASSERT_EQ(times, 1) << x << "," << y;
            }
        }
}

int64_t totalArea(const std::vector<IntRect>& areas) {
    int64_t sum = 0;
    for (const IntRect& a : areas) sum += areaOf(a);
    return sum;
}

TEST(DrawAreas, CoverEveryChangedPixelOnce) {
    const std::vector<std::vector<IntRect>> cases = {
        {},
        {{5, 5, 5, 9}, {0, 0, 0, 0}},        // empty ones only
        {{0, 0, 10, 10}},                    // one
        {{0, 0, 10, 10}, {2, 2, 4, 4}},      // one inside another
        {{0, 0, 40, 10}, {30, 0, 40, 60}},   // an L
        {{0, 0, 40, 40}, {20, 20, 60, 60}},  // corners overlapping
        {{0, 10, 60, 20}, {20, 0, 30, 60}},  // a cross
        {{0, 0, 30, 30}, {25, 25, 55, 55}, {50, 0, 80, 30}, {10, 50, 40, 80}},  // a chain
        {{0, 0, 10, 10}, {10, 0, 20, 10}},                                      // side by side
    };
    for (const auto& changed : cases) {
        SCOPED_TRACE(changed.size());
        const std::vector<IntRect> areas = drawAreasFor(changed, 32);
        expectCoveredOnce(changed, areas);
        EXPECT_LE(areas.size(), 32u);
    }
}

TEST(DrawAreas, AMovedObjectsTwoPlacesMakeOneArea) {
    const std::vector<IntRect> changed{{100, 100, 210, 240}, {103, 115, 213, 255}};
    EXPECT_EQ(drawAreasFor(changed, 32), (std::vector<IntRect>{{100, 100, 213, 255}}));
    // Two that touch along a side make one as well.
    EXPECT_EQ(drawAreasFor({{0, 0, 10, 10}, {10, 0, 20, 10}}, 32),
              (std::vector<IntRect>{{0, 0, 20, 10}}));
}

TEST(DrawAreas, ObjectsOverlappingALittleAreCutApartNotBoxed) {
    // Two large squares meeting at a corner: their box is nearly twice
    // what they cover.
    const std::vector<IntRect> changed{{0, 0, 100, 100}, {90, 90, 190, 190}};
    const std::vector<IntRect> areas = drawAreasFor(changed, 32);
    expectCoveredOnce(changed, areas);
    EXPECT_EQ(totalArea(areas), 2 * 100 * 100 - 10 * 10);
}

TEST(DrawAreas, NoMoreAreasThanAskedFor) {
    // A grid of squares apart from each other, more of them than allowed,
    // and a crowd of overlapping ones, more than are sorted out one by one.
    std::vector<IntRect> grid, crowd;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) grid.push_back({i * 20, j * 20, i * 20 + 10, j * 20 + 10});
    for (int i = 0; i < 200; ++i)
        crowd.push_back({i * 3, (i * 7) % 50, i * 3 + 30, (i * 7) % 50 + 30});
    for (const auto& changed : {grid, crowd}) {
        const std::vector<IntRect> areas = drawAreasFor(changed, 32);
        EXPECT_LE(areas.size(), 32u);
        expectCoveredOnce(changed, areas);
    }
}

}  // namespace
}  // namespace render
