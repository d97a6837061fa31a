// Draws each fixture movie through MoviePlayer and compares the pixels with
// the committed image in golden/. A mismatch leaves the rendering next to
// the test binary as <name>.actual.png. MIVO_UPDATE_GOLDENS=1 rewrites the
// images instead; look at every one of them before committing it.
// MIVO_WRITE_FIXTURES=DIR also saves each fixture movie there, to open it
// with swfrender or to seed the fuzzers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fixtures.h"
#include "golden_image.h"
#include "render/movie_player.h"
#include "text/debian_fonts.h"

namespace {

using swf::ScaleMode;

struct GoldenCase {
    const char* name;
    std::function<fixtures::Bytes()> movie;
    int width = 200;
    int height = 150;
    unsigned frame = 1;  // 1-based, reached by stepping
    swf::StageFit fit = ScaleMode::ShowAll;
    bool deviceFonts = false;  // draws text with the system's fonts
};

// Antialiasing and gradient dithering may move by a level or two between
// compilers; anything more is a change in what is drawn.
constexpr int kTolerance = 3;

const GoldenCase kCases[] = {
    {"solid_fills", fixtures::solidFills},
    {"gradients", fixtures::gradients},
    {"gradients_large", fixtures::gradients, 420, 315},
    {"strokes", fixtures::strokes},
    {"morphs", fixtures::morphs},
    {"masks", fixtures::masks},
    {"nested_masks", fixtures::nestedMasks},
    {"color_transforms", fixtures::colorTransforms},
    {"nested_sprites_1", fixtures::nestedSprites, 200, 150, 1},
    {"nested_sprites_4", fixtures::nestedSprites, 200, 150, 4},
    {"scale_showall", fixtures::scaleStage, 160, 120, 1, ScaleMode::ShowAll},
    {"scale_noborder", fixtures::scaleStage, 160, 120, 1, ScaleMode::NoBorder},
    {"scale_exactfit", fixtures::scaleStage, 160, 120, 1, ScaleMode::ExactFit},
    {"scale_noscale", fixtures::scaleStage, 160, 120, 1, ScaleMode::NoScale},
    // Aligned: against the bottom with room above, the right edge kept where
    // the sides are cropped, the top left corner kept unscaled.
    {"scale_showall_bottom",
     fixtures::scaleStage,
     160,
     120,
     1,
     {ScaleMode::ShowAll, swf::parseStageAlign("B")}},
    {"scale_noborder_right",
     fixtures::scaleStage,
     160,
     120,
     1,
     {ScaleMode::NoBorder, swf::parseStageAlign("R")}},
    {"scale_noscale_top_left",
     fixtures::scaleStage,
     160,
     120,
     1,
     {ScaleMode::NoScale, swf::parseStageAlign("TL")}},
    {"static_text", fixtures::staticText},
    {"edit_text", fixtures::editText},
    {"lossless_bitmaps", fixtures::losslessBitmaps},
    {"jpeg_bitmaps", fixtures::jpegBitmaps},
    {"button", fixtures::button},
    {"blend_modes", fixtures::blendModes, 280, 120},
    {"shadow_filters", fixtures::shadowFilters, 280, 210},
    {"shadow_filters_zoomed", fixtures::shadowFilters, 560, 420},
    {"bevel_filters", fixtures::bevelFilters, 280, 210},
    {"image_filters", fixtures::imageFilters, 280, 210},
    {"button_effects", fixtures::buttonEffects, 200, 120},
    {"format_edge_cases", fixtures::formatEdgeCases, 240, 160},
    {"script_masks", fixtures::scriptMasks},
    {"script_text_fields", fixtures::scriptTextFields, 200, 150, 1, ScaleMode::ShowAll, true},
    {"paragraph_formats", fixtures::scriptParagraphFormats, 400, 300, 1, ScaleMode::ShowAll, true},
    {"device_text_fonts", fixtures::deviceTextFonts, 320, 240, 1, ScaleMode::ShowAll, true},
    {"device_text_layout", fixtures::deviceTextLayout, 320, 240, 1, ScaleMode::ShowAll, true},
};

// The font files of the Debian catalog that are not installed (the
// bootstrap installs them all).
std::string missingFonts() {
    std::string missing;
    const text::FontCatalog catalog = text::debianFontCatalog();
    for (const text::FamilyFiles& family : catalog.families) {
        const std::filesystem::path file = catalog.folders.at(0) / family.regular;
        if (!std::filesystem::exists(file)) missing += " " + file.string();
    }
    return missing;
}

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

golden::Image render(const GoldenCase& c) {
    const fixtures::Bytes bytes = c.movie();
    if (const char* dir = std::getenv("MIVO_WRITE_FIXTURES")) {
        std::ofstream out(std::filesystem::path(dir) / (std::string(c.name) + ".swf"),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::shared_ptr<text::FontSource> fonts;
    if (c.deviceFonts) fonts = std::make_shared<text::CatalogFontSource>(text::debianFontCatalog());
    auto player = swf::MoviePlayer::load(bytes, nullptr, fonts);
    for (unsigned f = 1; f < c.frame; ++f) player->nextFrame(false);
    golden::Image image{c.width, c.height, std::vector<uint8_t>(size_t(c.width) * c.height * 4)};
    player->render({image.bgra.data(), c.width, c.height, c.width * 4}, c.fit, swf::Quality::High);
    return image;
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesCommittedImage) {
    const GoldenCase& c = GetParam();
    if (c.deviceFonts && !missingFonts().empty())
        GTEST_SKIP() << "fonts missing (install " << text::kDebianFontPackages
                     << "):" << missingFonts();
    const golden::Image actual = render(c);
    const std::string path = std::string(MIVO_GOLDEN_DIR) + "/" + c.name + ".png";
    const char* update = std::getenv("MIVO_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(golden::save(path, actual)) << path;
        return;
    }
    golden::Image expected;
    ASSERT_TRUE(golden::load(path, expected))
        << path << " is missing; run with MIVO_UPDATE_GOLDENS=1 to create it";
    const golden::Difference d = golden::compare(actual, expected, kTolerance);
    if (d.different != 0) {
        const std::string actualPath = std::string(c.name) + ".actual.png";
        golden::save(actualPath, actual);
        ADD_FAILURE() << d.different << " pixels differ (worst channel by " << d.worst
                      << "); the rendering is in "
                      << std::filesystem::absolute(actualPath).string();
    }
}

TEST(Golden, RenderingIsDeterministic) {
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.deviceFonts && !missingFonts().empty()) continue;
        EXPECT_EQ(render(c).bgra, render(c).bgra);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
