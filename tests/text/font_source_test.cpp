#include <gtest/gtest.h>

#include <fstream>

#include "font_files.h"
#include "text/catalog_font_source.h"
#include "text/font_names.h"

namespace {

using text::CatalogFontSource;

TEST(FontNames, MapCommonNamesToTheirKind) {
    struct Case {
        const char* name;
        std::string_view generic;
    };
    const Case cases[] = {
        {"  Arial ", text::kSans},
        {"_sans", text::kSans},
        {"Times New Roman", text::kSerif},
        {"GEORGIA", text::kSerif},
        {"Courier New", text::kTypewriter},
        {"_typewriter", text::kTypewriter},
        {"SimSun", text::kCjk},
        {"\xe5\xae\x8b\xe4\xbd\x93", text::kCjk},  // 宋体 in UTF-8
        {"\xcb\xce\xcc\xe5", text::kCjk},          // and in GBK
        {"Microsoft YaHei", text::kCjk},
        {"Some Font Nobody Has", text::kSans},
        {"", text::kSans},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::genericFontName(text::normalizedFontName(c.name)), c.generic) << c.name;
}

TEST(CatalogFontSource, ChoosesDebianFacesByName) {
    REQUIRE_FONT(fontfiles::kSans);
    REQUIRE_FONT(fontfiles::kCjk);
    CatalogFontSource fonts(text::debianFontCatalog());
    const auto face = [&](const char* name) { return fonts.face(name, false, false).face; };
    const text::FontFace* sans = face("_sans");
    const text::FontFace* serif = face("_serif");
    const text::FontFace* mono = face("_typewriter");
    const text::FontFace* cjk = face("_cjk");
    ASSERT_TRUE(sans && serif && mono && cjk);
    EXPECT_NE(sans, serif);
    EXPECT_NE(serif, mono);
    EXPECT_EQ(face("Arial"), sans);
    EXPECT_EQ(face("helvetica"), sans);
    EXPECT_EQ(face("Unknown Font"), sans);
    EXPECT_EQ(face("Times New Roman"), serif);
    EXPECT_EQ(face("Georgia"), serif);
    EXPECT_EQ(face("Courier New"), mono);
    EXPECT_EQ(face("SimSun"), cjk);
    EXPECT_EQ(face("\xe5\xae\x8b\xe4\xbd\x93"), cjk);
    EXPECT_NE(face("Verdana"), sans);  // DejaVu Sans, closer to Verdana's widths

    // Styles: files of their own where the family has them, made up where not.
    const text::StyledFace boldItalic = fonts.face("Arial", true, true);
    EXPECT_NE(boldItalic.face, sans);
    EXPECT_FALSE(boldItalic.fakeBold || boldItalic.fakeItalic);
    const text::StyledFace slanted = fonts.face("Verdana", false, true);
    EXPECT_TRUE(slanted.fakeItalic);
    EXPECT_FALSE(slanted.fakeBold);

    // Characters the face lacks come from a face that has them.
    const text::StyledFace chinese = fonts.fallbackFor(0x661F, false, false);  // 星
    ASSERT_TRUE(chinese);
    EXPECT_EQ(chinese.face, cjk);
    EXPECT_FALSE(fonts.fallbackFor(0x10FFFD, false, false));  // private use: nobody
    EXPECT_TRUE(fonts.problems().empty());
}

class FontFolder : public testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("mivo-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const std::string& name, const std::vector<uint8_t>& data) {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    std::filesystem::path folder_;
};

// A Windows under Wine may have a fonts folder with none of the files the
// catalog names: any TrueType file there is better than no text.
TEST_F(FontFolder, FallsBackToAnyFontFileAndReportsBrokenOnes) {
    REQUIRE_FONT(fontfiles::kSans);
    const std::vector<uint8_t> good = fontfiles::bytes(fontfiles::kSans);
    write("arial.ttf", std::vector<uint8_t>(good.begin(), good.begin() + 5000));  // cut short
    write("zzz-other.ttf", good);
    text::FontCatalog catalog;
    catalog.folders = {folder_};
    catalog.families = {{{"_sans", "arial"}, "arial.ttf", "arialbd.ttf", "", ""}};
    CatalogFontSource strict(catalog);
    EXPECT_FALSE(strict.face("Arial", false, false));
    catalog.anyFileAsLastResort = true;
    CatalogFontSource lenient(catalog);
    const text::StyledFace face = lenient.face("Arial", true, false);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face.fakeBold);
    EXPECT_NE(face.face->glyphIndex(U'A'), 0u);
    const std::vector<std::string> problems = lenient.problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("arial.ttf"), std::string::npos) << problems[0];
}

TEST_F(FontFolder, AnEmptyFolderGivesNoFaceAndNoError) {
    text::FontCatalog catalog;
    catalog.folders = {folder_, folder_ / "missing"};
    catalog.families = {{{"_sans"}, "arial.ttf", "", "", ""}};
    catalog.anyFileAsLastResort = true;
    CatalogFontSource fonts(catalog);
    EXPECT_FALSE(fonts.face("_sans", false, false));
    EXPECT_FALSE(fonts.fallbackFor(U'A', false, false));
    EXPECT_TRUE(fonts.problems().empty());
}

}  // namespace
