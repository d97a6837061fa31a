// Feeds arbitrary bytes to MoviePlayer: load, draw a few frames at a small
// size in two fits, jump back and draw again, so that whatever the
// parser lets through reaches the outline builder, the paints and the masks.
// A second player draws every frame from nothing, while the first draws it
// over the frame it kept and reuses what it can: both must give the very
// same pixels. Device text is drawn with the system's fonts, as swfrender
// draws it, so that text fields reach the glyph layout (paragraph formats,
// tabs, bullets) with real faces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "render/movie_player.h"
#include "swf/error.h"
#include "text/catalog_font_source.h"
#include "text/debian_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Loaded once: faces stay loaded from one input to the next.
    static const auto fonts = std::make_shared<text::CatalogFontSource>(text::debianFontCatalog());
    try {
        // Scripts run too, on a budget that keeps each input quick.
        auto player = swf::MoviePlayer::load(std::span(data, size), nullptr, fonts,
                                             {.maxScriptSteps = 20000});
        auto fresh = swf::MoviePlayer::load(std::span(data, size), nullptr, fonts,
                                            {.maxScriptSteps = 20000, .reuseDrawings = false});
        constexpr int kWidth = 48, kHeight = 36;
        std::vector<uint8_t> pixels(kWidth * kHeight * 4), again(pixels.size());
        const swf::PixelTarget target{pixels.data(), kWidth, kHeight, kWidth * 4};
        const swf::PixelTarget second{again.data(), kWidth, kHeight, kWidth * 4};
        for (int i = 0; i < 6; ++i) {
            const swf::StageFit fit =
                i < 4 ? swf::StageFit{swf::ScaleMode::ShowAll}
                      : swf::StageFit{swf::ScaleMode::NoBorder, swf::parseStageAlign("BR")};
            const auto quality = i == 5 ? swf::Quality::Low : swf::Quality::High;
            player->renderChanges(target, fit, quality);
            fresh->render(second, fit, quality);
            if (pixels != again) __builtin_trap();
            player->nextFrame(true);
            fresh->nextFrame(true);
        }
        player->gotoFrame(0);
        player->render(target, swf::ScaleMode::ExactFit, swf::Quality::High);
    } catch (const swf::Error&) {
        // Refusing bad input with swf::Error is the expected outcome.
    }
    return 0;
}
