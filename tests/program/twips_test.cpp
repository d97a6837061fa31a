#include "platform/twips.h"

#include <gtest/gtest.h>

namespace {

struct TwipsCase {
    int twips;
    int dpi;
    int pixels;
};

TEST(TwipsToPixels, ConvertsTheWindowDesignAtCommonResolutions) {
    const TwipsCase cases[] = {
        // The designed client area: 745 x 547 pixels at 96 dots per inch.
        {11175, 96, 745},
        {8205, 96, 547},
        // 120 dpi: 931.25 and 683.75 pixels round to the nearest.
        {11175, 120, 931},
        {8205, 120, 684},
        // 144 dpi: exact halves, 1117.5 and 820.5, round up.
        {11175, 144, 1118},
        {8205, 144, 821},
        {1440, 96, 96},
        {15, 96, 1},
        {7, 96, 0},
        {8, 96, 1},
        {0, 96, 0},
        {-15, 96, -1},
        // No overflow for large values.
        {2'000'000'000, 480, 666'666'667},
    };
    for (const TwipsCase& c : cases) {
        EXPECT_EQ(platform::TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    }
}

}  // namespace
