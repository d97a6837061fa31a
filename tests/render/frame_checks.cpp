#include "frame_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/movie_player.h"

namespace render::test {

void expectChangesGiveTheWholeFrames(const std::vector<uint8_t>& bytes, uint32_t frames,
                                     std::vector<std::vector<uint8_t>>* shown, int kW, int kH) {
    auto host = swf::MoviePlayer::load(bytes);
    auto whole = swf::MoviePlayer::load(bytes, nullptr, nullptr, {.reuseDrawings = false});
    std::vector<uint8_t> held(size_t(kW) * size_t(kH) * 4), expected(held.size());
    const swf::PixelTarget target{held.data(), kW, kH, kW * 4};
    for (uint32_t frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<uint8_t> before = held;
        const std::vector<swf::PixelBounds> changed =
            host->renderChanges(target, swf::ScaleMode::ShowAll, swf::Quality::High);
        whole->render({expected.data(), kW, kH, kW * 4}, swf::ScaleMode::ShowAll,
                      swf::Quality::High);
        ASSERT_TRUE(held == expected);
        if (shown) shown->push_back(held);
        if (frame == 0) {
            EXPECT_EQ(changed, (std::vector<swf::PixelBounds>{{0, 0, kW, kH}}));
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y * kW + x) * 4;
                if (std::equal(&held[i], &held[i + 4], &before[i])) continue;
                EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                                        [&](const auto& r) {
                                            return x >= r.left && x < r.right && y >= r.top &&
                                                   y < r.bottom;
                                        }))
                    << x << "," << y;
            }
        host->nextFrame(true);
        whole->nextFrame(true);
    }
}

}  // namespace render::test
