#include "stage_layout.h"

#include <gtest/gtest.h>

namespace flashctl {
namespace {

struct LayoutCase {
    int stageW, stageH;  // pixels
    int width, height;
    swf::ScaleMode scale;
    PixelRect expected;
};

TEST(StageLayout, EachScaleModePlacesTheStageCentred) {
    using enum swf::ScaleMode;
    const LayoutCase cases[] = {
        // 550x400 into the player's 745x547: width decides, thin bands above and below.
        {550, 400, 745, 547, ShowAll, {0, 2, 745, 545}},
        {550, 400, 745, 547, ExactFit, {0, 0, 745, 547}},
        {550, 400, 745, 547, NoBorder, {-4, 0, 749, 547}},
        {550, 400, 745, 547, NoScale, {97, 73, 648, 474}},
        // A tall area: the stage is as wide as the area.
        {100, 100, 200, 400, ShowAll, {0, 100, 200, 300}},
        {100, 100, 200, 400, NoBorder, {-100, 0, 300, 400}},
        // Exact multiples leave no partly covered pixel.
        {100, 50, 300, 150, ShowAll, {0, 0, 300, 150}},
        // A stage of no size or an area of no size.
        {0, 400, 745, 547, ShowAll, {372, 273, 372, 273}},
        {550, 400, 0, 547, ShowAll, {0, 273, 0, 273}},
    };
    for (const LayoutCase& c : cases) {
        PixelRect r = stageRect(c.stageW * 20, c.stageH * 20, c.width, c.height, c.scale);
        EXPECT_EQ(r, c.expected) << c.stageW << "x" << c.stageH << " in " << c.width << "x"
                                 << c.height << " mode " << int(c.scale) << ": got " << r.left
                                 << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(StageLayout, ShowAllStaysInsideTheAreaAndFillsOneDirection) {
    for (int width : {1, 7, 320, 745, 1920})
        for (int height : {1, 9, 240, 547, 1200}) {
            PixelRect r = stageRect(11000, 8000, width, height, swf::ScaleMode::ShowAll);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, width);
            EXPECT_LE(r.bottom, height);
            EXPECT_TRUE((r.left == 0 && r.right == width) || (r.top == 0 && r.bottom == height))
                << width << "x" << height;
        }
}

}  // namespace
}  // namespace flashctl
