#include "text/font_face.h"

#include <gtest/gtest.h>

#include <random>

#include "font_files.h"
#include "text/font_error.h"

namespace {

using text::FontFace;

TEST(FontFace, ReadsMetricsAndOutlinesInEmUnits) {
    REQUIRE_FONT(fontfiles::kSans);
    const auto face = FontFace::load(fontfiles::path(fontfiles::kSans));
    const uint32_t a = face->glyphIndex(U'A');
    ASSERT_NE(a, 0u);
    EXPECT_EQ(face->glyphIndex(0x4E2D), 0u);  // no Chinese in a Latin face
    // Liberation Sans has Arial's metrics: 'A' is 1366/2048 of the EM.
    EXPECT_NEAR(face->advance(a), 1366.0 / 2048, 1e-9);
    EXPECT_GT(face->ascent(), 0.8);
    EXPECT_GT(face->descent(), 0.1);
    // The outline stands on the baseline, y growing downwards.
    const raster::Path outline = face->outline(a);
    ASSERT_FALSE(outline.empty());
    float top = 0, bottom = -1;
    for (const raster::Point& p : outline.points()) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_FLOAT_EQ(top, -1409.0f / 2048);  // Arial's cap height
    EXPECT_FLOAT_EQ(bottom, 0);
    EXPECT_TRUE(face->outline(face->glyphIndex(U' ')).empty());
    EXPECT_EQ(face->advance(60000), 0);  // past the last glyph
}

TEST(FontFace, ReadsFacesOfACollection) {
    REQUIRE_FONT(fontfiles::kCjk);
    const auto face = FontFace::load(fontfiles::path(fontfiles::kCjk), 1);
    const uint32_t zhong = face->glyphIndex(0x4E2D);  // 中
    ASSERT_NE(zhong, 0u);
    EXPECT_FALSE(face->outline(zhong).empty());
    EXPECT_THROW(FontFace::load(fontfiles::path(fontfiles::kCjk), 7), text::FontError);
}

// Each failure names the file and says what is wrong with it.
TEST(FontFace, RefusesFilesThatAreNotSoundFonts) {
    REQUIRE_FONT(fontfiles::kSans);
    const std::vector<uint8_t> good = fontfiles::bytes(fontfiles::kSans);
    const auto message = [](std::vector<uint8_t> data) -> std::string {
        try {
            FontFace::fromBytes(std::move(data));
        } catch (const text::FontError& e) {
            return e.what();
        }
        return "loaded";
    };
    EXPECT_EQ(message({}), "too short to be a font");
    EXPECT_EQ(message(std::vector<uint8_t>(good.begin(), good.begin() + 100)),
              "the table directory is cut off");
    EXPECT_EQ(message(std::vector<uint8_t>(good.begin(), good.end() - 1)),
              "a table lies past the end of the file (truncated?)");
    std::vector<uint8_t> otto = good;
    otto[0] = 'O', otto[1] = 'T', otto[2] = 'T', otto[3] = 'O';
    EXPECT_EQ(message(otto), "CFF (PostScript) outlines are not supported");
    std::vector<uint8_t> text(good.size(), 'x');
    EXPECT_EQ(message(text), "not a TrueType font");

    const std::filesystem::path missing = "/nonexistent/font.ttf";
    try {
        FontFace::load(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const text::FontError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

// Damaged copies of a real font: each either fails to load with a
// FontError or answers every question without reading out of bounds
// (the sanitizers watch the reads).
TEST(FontFace, SurvivesDamagedFiles) {
    REQUIRE_FONT(fontfiles::kSans);
    const std::vector<uint8_t> good = fontfiles::bytes(fontfiles::kSans);
    std::mt19937 random(20261216);
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        // Table directory, the small tables at the start, or anywhere.
        const size_t reach = round % 3 == 0 ? 400 : round % 3 == 1 ? 20000 : bad.size();
        for (int k = 0; k < 8; ++k) bad[random() % reach] = static_cast<uint8_t>(random());
        if (round % 5 == 0) bad.resize(random() % bad.size());
        std::unique_ptr<FontFace> face;
        try {
            face = FontFace::fromBytes(std::move(bad));
        } catch (const text::FontError&) {
            continue;
        }
        ++loaded;
        for (char32_t c : U"Aga,.?Wj\u00e9\u4e2d") {
            const uint32_t glyph = face->glyphIndex(c);
            face->advance(glyph);
            face->kerning(glyph, face->glyphIndex(U'V'));
            face->outline(glyph);
        }
        for (uint32_t glyph = 0; glyph < 3000; glyph += 7) face->outline(glyph);
    }
    EXPECT_GT(loaded, 0) << "no damaged copy loaded: the glyph checks were not exercised";
}

}  // namespace
