#include <gtest/gtest.h>

#include "render/stage_transform.h"

namespace render {
namespace {

swf::Rect stageOfPixels(int width, int height, int originX = 0, int originY = 0) {
    return {originX * 20, (originX + width) * 20, originY * 20, (originY + height) * 20};
}

struct BoundsCase {
    swf::Rect stage;
    int width, height;
    swf::ScaleMode scale;
    swf::PixelBounds expected;
};

TEST(StageBounds, EachScaleModePlacesTheStageCentred) {
    using enum swf::ScaleMode;
    const BoundsCase cases[] = {
        // 550x400 into the player's 745x547: width decides, thin bands above and below.
        {stageOfPixels(550, 400), 745, 547, ShowAll, {0, 2, 745, 545}},
        {stageOfPixels(550, 400), 745, 547, ExactFit, {0, 0, 745, 547}},
        {stageOfPixels(550, 400), 745, 547, NoBorder, {-4, 0, 749, 547}},
        {stageOfPixels(550, 400), 745, 547, NoScale, {97, 73, 648, 474}},
        // The stage's origin does not move it.
        {stageOfPixels(550, 400, -30, 45), 745, 547, ShowAll, {0, 2, 745, 545}},
        {stageOfPixels(550, 400, -30, 45), 745, 547, NoScale, {97, 73, 648, 474}},
        // A tall area: the stage is as wide as the area.
        {stageOfPixels(100, 100), 200, 400, ShowAll, {0, 100, 200, 300}},
        {stageOfPixels(100, 100), 200, 400, NoBorder, {-100, 0, 300, 400}},
        // Exact multiples leave no partly covered pixel.
        {stageOfPixels(100, 50), 300, 150, ShowAll, {0, 0, 300, 150}},
        // A stage of no area is drawn as NoScale and touches no pixel, in
        // every mode; so does a stage fitted into an area of no size.
        {stageOfPixels(0, 400), 745, 547, ShowAll, {372, 73, 372, 73}},
        {stageOfPixels(0, 400), 745, 547, ExactFit, {372, 73, 372, 73}},
        {stageOfPixels(550, 0), 745, 547, NoBorder, {97, 273, 97, 273}},
        {{100, 40, 0, 400}, 745, 547, ShowAll, {374, 263, 374, 263}},
        {stageOfPixels(550, 400), 0, 547, ShowAll, {0, 273, 0, 273}},
    };
    for (const BoundsCase& c : cases) {
        const swf::PixelBounds b = stagePixelBounds(c.stage, c.width, c.height, c.scale);
        EXPECT_EQ(b, c.expected) << c.stage.width() << "x" << c.stage.height() << " twips in "
                                 << c.width << "x" << c.height << " mode " << int(c.scale)
                                 << ": got " << b.left << "," << b.top << "," << b.right << ","
                                 << b.bottom;
    }
}

TEST(StageBounds, ShowAllStaysInsideTheAreaAndFillsOneDirection) {
    for (int width : {1, 7, 320, 745, 1920})
        for (int height : {1, 9, 240, 547, 1200}) {
            const swf::PixelBounds b =
                stagePixelBounds(stageOfPixels(550, 400), width, height, swf::ScaleMode::ShowAll);
            EXPECT_GE(b.left, 0);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.right, width);
            EXPECT_LE(b.bottom, height);
            EXPECT_TRUE((b.left == 0 && b.right == width) || (b.top == 0 && b.bottom == height))
                << width << "x" << height;
        }
}

struct AlignedCase {
    const char* align;
    swf::Rect stage;
    int width, height;
    swf::ScaleMode scale;
    swf::PixelBounds expected;
};

TEST(StageBounds, AlignmentPlacesTheStageAgainstTheEdgesItNames) {
    using enum swf::ScaleMode;
    const swf::Rect wide = stageOfPixels(550, 400), tall = stageOfPixels(100, 100);
    const AlignedCase cases[] = {
        // Shown whole with room above and below: only T and B move it.
        {"T", wide, 745, 547, ShowAll, {0, 0, 745, 542}},
        {"B", wide, 745, 547, ShowAll, {0, 5, 745, 547}},
        {"LT", wide, 745, 547, ShowAll, {0, 0, 745, 542}},
        {"R", wide, 745, 547, ShowAll, {0, 2, 745, 545}},
        {"TR", tall, 400, 200, ShowAll, {200, 0, 400, 200}},
        {"l", tall, 400, 200, ShowAll, {0, 0, 200, 200}},
        {"B", tall, 200, 400, ShowAll, {0, 200, 200, 400}},
        // Cropped at the sides: the edge named stays in view.
        {"L", wide, 745, 547, NoBorder, {0, 0, 753, 547}},
        {"R", wide, 745, 547, NoBorder, {-8, 0, 745, 547}},
        {"T", wide, 745, 547, NoBorder, {-4, 0, 749, 547}},
        {"BL", tall, 200, 400, NoBorder, {0, 0, 400, 400}},
        {"BR", tall, 200, 400, NoBorder, {-200, 0, 200, 400}},
        // Unscaled, smaller than the view and larger, its origin off zero.
        {"TL", wide, 745, 547, NoScale, {0, 0, 550, 400}},
        {"BR", wide, 745, 547, NoScale, {195, 147, 745, 547}},
        {"T", wide, 745, 547, NoScale, {97, 0, 648, 400}},
        {"R", wide, 745, 547, NoScale, {195, 73, 745, 474}},
        {"TL", stageOfPixels(550, 400, -30, 45), 745, 547, NoScale, {0, 0, 550, 400}},
        {"BR", wide, 300, 200, NoScale, {-250, -200, 300, 200}},
        // Stretched to the view, nowhere to move.
        {"BR", wide, 745, 547, ExactFit, {0, 0, 745, 547}},
        {"TL", wide, 745, 547, ExactFit, {0, 0, 745, 547}},
    };
    for (const AlignedCase& c : cases) {
        const swf::StageFit fit{c.scale, swf::parseStageAlign(c.align)};
        const swf::PixelBounds b = stagePixelBounds(c.stage, c.width, c.height, fit);
        EXPECT_EQ(b, c.expected) << c.stage.width() << "x" << c.stage.height() << " twips in "
                                 << c.width << "x" << c.height << " mode " << int(c.scale)
                                 << " align " << c.align << ": got " << b.left << "," << b.top
                                 << "," << b.right << "," << b.bottom;
    }
}

TEST(StageAlign, LettersInAnyOrderAndCaseReadAsThePlayerSpellsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},     {"T", "T"},   {"b", "B"},    {"L", "L"},   {"r", "R"},
        {"TL", "TL"}, {"lt", "TL"}, {"Rb", "BR"},  {"bl", "BL"}, {"TR", "TR"},
        {"TB", "T"},  {"RL", "L"},  {"LRB", "BL"}, {"xyz", ""},  {"top", "T"},
    };
    for (auto [given, name] : cases)
        EXPECT_EQ(swf::stageAlignName(swf::parseStageAlign(given)), name) << given;
}

// The bounds hold the stage as the renderer maps it, and not a pixel more.
TEST(StageBounds, HoldTheStageTheRendererDrawsAndNoMore) {
    const swf::Rect stage = stageOfPixels(550, 400, 7, -3);
    for (auto scale : {swf::ScaleMode::ShowAll, swf::ScaleMode::NoBorder, swf::ScaleMode::ExactFit,
                       swf::ScaleMode::NoScale})
        for (const char* align : {"", "TL", "BR", "B", "R"})
            for (auto [width, height] : {std::pair{745, 547}, {333, 999}, {1001, 20}}) {
                const swf::StageFit fit{scale, swf::parseStageAlign(align)};
                const swf::Matrix m = stageToDevice(stage, width, height, fit);
                const swf::PixelBounds b = stagePixelBounds(stage, width, height, fit);
                const double left = m.a * stage.xMin + m.tx, right = m.a * stage.xMax + m.tx;
                const double top = m.d * stage.yMin + m.ty, bottom = m.d * stage.yMax + m.ty;
                EXPECT_TRUE(b.left <= left + 1e-6 && left < b.left + 1) << width << "x" << height;
                EXPECT_TRUE(b.right - 1 < right && right <= b.right + 1e-6)
                    << width << "x" << height;
                EXPECT_TRUE(b.top <= top + 1e-6 && top < b.top + 1) << width << "x" << height;
                EXPECT_TRUE(b.bottom - 1 < bottom && bottom <= b.bottom + 1e-6)
                    << width << "x" << height;
            }
}

}  // namespace
}  // namespace render
