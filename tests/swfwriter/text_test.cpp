#include <gtest/gtest.h>

#include "bit_string.h"
#include "swfwriter/error.h"
#include "swfwriter/font.h"
#include "swfwriter/text.h"
#include "swfwriter/truetype_font.h"

namespace swfw {
namespace {

using mivo_test::bits;
using mivo_test::cat;

// A space (no outline) and an "A" that is one horizontal stroke.
Font tinyFont(bool layout) {
    Font f;
    f.name = "F";
    f.layout = layout;
    f.ascent = 900;
    f.descent = 200;
    f.leading = -10;
    Glyph space;
    space.code = U' ';
    space.advance = 256;
    Glyph a;
    a.code = U'A';
    StyleChange move;
    move.moveTo = Point{0, 0};
    a.outline = {move, StraightEdge{10, 0}};
    a.advance = 512;
    a.bounds = {0, 10, 0, 0};
    f.glyphs = {space, a};
    if (layout) f.kerning = {{U'A', U'A', -100}};
    return f;
}

const std::vector<uint8_t> kSpaceShape = {0x10, 0x00};
const std::vector<uint8_t> kAShape =
    cat({{0x10}, bits("0 0 0 0 1 1  00000  1   1 1 0011 0 0 01010   0 00000")});

TEST(Fonts, DefineFont2Layout) {
    const std::vector<uint8_t> head = {1, 0, 0x04, 0, 1, 'F', 2, 0};
    const std::vector<uint8_t> offsets = {6, 0, 8, 0, 13, 0};
    const std::vector<uint8_t> codes = {0x20, 0, 0x41, 0};
    EXPECT_EQ(defineFont2(1, tinyFont(false)).body,
              cat({head, offsets, kSpaceShape, kAShape, codes}));

    std::vector<uint8_t> withLayout = cat(
        {{1, 0, 0x84, 0, 1, 'F', 2, 0}, offsets, kSpaceShape, kAShape, codes,
         {0x84, 0x03, 0xC8, 0x00, 0xF6, 0xFF},  // ascent, descent, leading
         {0x00, 0x01, 0x00, 0x02},              // advances
         bits("00000"), bits("00101 00000 01010 00000 00000"),
         {1, 0, 0x41, 0, 0x41, 0, 0x9C, 0xFF}});  // one kerning pair
    const Tag t = defineFont2(1, tinyFont(true));
    EXPECT_EQ(t.code, kDefineFont2);
    EXPECT_EQ(t.body, withLayout);
}

TEST(Fonts, DefineFontAndFontInfo) {
    EXPECT_EQ(defineFont(2, tinyFont(false)).body,
              cat({{2, 0}, {4, 0, 6, 0}, kSpaceShape, kAShape}));
    EXPECT_EQ(defineFontInfo(2, tinyFont(false), 1, false).body,
              cat({{2, 0, 1, 'F'}, bits("00 0 0 0 0 0 0"), {0x20, 0x41}}));
    Font bold = tinyFont(false);
    bold.bold = true;
    bold.language = 1;
    const Tag info2 = defineFontInfo(2, bold, 2);
    EXPECT_EQ(info2.code, kDefineFontInfo2);
    EXPECT_EQ(info2.body, cat({{2, 0, 1, 'F'}, bits("00 0 0 0 0 1 1"), {1}, {0x20, 0, 0x41, 0}}));
}

TEST(Fonts, RefusesInconsistentFonts) {
    Font unordered = tinyFont(false);
    std::swap(unordered.glyphs[0], unordered.glyphs[1]);
    EXPECT_THROW(defineFont2(1, unordered), Error);
    Font wide = tinyFont(false);
    wide.glyphs[1].code = 0x4E00;
    EXPECT_THROW(defineFontInfo(1, wide, 1, false), Error);
    EXPECT_NO_THROW(defineFontInfo(1, wide, 1, true));
    EXPECT_THROW(defineFont3(1, tinyFont(false)), Error);  // a 1024 EM square
    Font big = tinyFont(false);
    big.emSize = 20480;
    EXPECT_THROW(defineFont2(1, big), Error);
    EXPECT_NO_THROW(defineFont3(1, big));
    Font kernedWithoutLayout = tinyFont(true);
    kernedWithoutLayout.layout = false;
    EXPECT_THROW(defineFont2(1, kernedWithoutLayout), Error);
    Font lined = tinyFont(false);
    StyleChange withLine;
    withLine.line = 1;
    lined.glyphs[1].outline.insert(lined.glyphs[1].outline.begin(), withLine);
    EXPECT_THROW(defineFont2(1, lined), Error);
}

TEST(Fonts, WideOffsetsWhenOutlinesPassSixtyFourKiB) {
    Font f = tinyFont(false);
    // One glyph whose outline alone is larger than 64 KiB.
    for (int i = 0; i < 30000; ++i) f.glyphs[1].outline.emplace_back(StraightEdge{1000, 1000});
    const auto body = defineFont2(1, f).body;
    EXPECT_EQ(body[2] & 0x08, 0x08);  // wide offsets flag
    EXPECT_EQ(body[8] | body[9] << 8 | body[10] << 16 | body[11] << 24, 12);
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(TrueType, SubsetScalesFlipsAndClosesOutlines) {
    const TrueTypeFont ttf = TrueTypeFont::load(kDejaVu);
    const Font f2 = ttf.subset(U"oAbA o", 1024, "DejaVu Sans");
    const Font f3 = ttf.subset(U"oAbA o", 20480, "DejaVu Sans");
    ASSERT_EQ(f2.glyphs.size(), 4u);
    const char32_t order[] = {U' ', U'A', U'b', U'o'};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f2.glyphs[i].code, order[i]);
    EXPECT_TRUE(f2.glyphs[0].outline.empty());
    // DejaVu Sans: 2048 units per EM, ascent 1901, descent 483.
    EXPECT_EQ(f2.ascent, 951);
    EXPECT_EQ(f2.descent, 242);
    for (size_t i = 1; i < 4; ++i) {
        const Glyph& g2 = f2.glyphs[i];
        const Glyph& g3 = f3.glyphs[i];
        EXPECT_NEAR(g3.advance, g2.advance * 20, 20);
        // Glyphs stand on the baseline, above it being negative y.
        EXPECT_LT(g2.bounds.yMin, -400);
        EXPECT_LE(g2.bounds.yMax, 20);
        // The converted outline covers the box the font declares.
        const Rect edges = edgeBounds(g2.outline);
        EXPECT_NEAR(edges.xMin, g2.bounds.xMin, 2) << char(g2.code);
        EXPECT_NEAR(edges.xMax, g2.bounds.xMax, 2) << char(g2.code);
        EXPECT_NEAR(edges.yMin, g2.bounds.yMin, 2) << char(g2.code);
        EXPECT_NEAR(edges.yMax, g2.bounds.yMax, 2) << char(g2.code);
        // Every contour ends where it started.
        Point pen, start;
        for (const auto& r : g2.outline) {
            if (const auto* s = std::get_if<StyleChange>(&r)) {
                EXPECT_EQ(pen, start) << char(g2.code);
                pen = start = *s->moveTo;
            } else if (const auto* e = std::get_if<StraightEdge>(&r)) {
                pen = {pen.x + e->dx, pen.y + e->dy};
            } else {
                const auto& c = std::get<CurvedEdge>(r);
                pen = {pen.x + c.controlDx + c.anchorDx, pen.y + c.controlDy + c.anchorDy};
            }
        }
        EXPECT_EQ(pen, start) << char(g2.code);
    }
    // "o" has two contours: outer and counter.
    const auto& o = f2.glyphs[3].outline;
    EXPECT_EQ(std::count_if(o.begin(), o.end(),
                            [](const auto& r) { return std::holds_alternative<StyleChange>(r); }),
              2);
    EXPECT_NO_THROW(defineFont2(1, f2));
    EXPECT_NO_THROW(defineFont3(1, f3));
}

TEST(TrueType, ErrorsAreClear) {
    EXPECT_THROW(TrueTypeFont::load("/nonexistent/font.ttf"), Error);
    EXPECT_THROW(TrueTypeFont(std::vector<uint8_t>(64, 0)), Error);
    const TrueTypeFont ttf = TrueTypeFont::load(kDejaVu);
    EXPECT_THROW(ttf.subset(U"a\uFFFF", 1024, "x"), Error);
    EXPECT_EQ(utf8ToUtf32("a\xC3\xA9\xE4\xB8\x80"), U"a\u00E9\u4E00");
    EXPECT_THROW(utf8ToUtf32("\xC3"), Error);
    EXPECT_THROW(utf8ToUtf32("\xFF"), Error);
    EXPECT_THROW(utf8ToUtf32("\xC3\x41"), Error);
}

TEST(StaticText, DefineTextRecords) {
    DefineText d;
    d.id = 5;
    TextRecord r;
    r.fontId = 1;
    r.height = 240;
    r.color = rgb(0x112233);
    r.x = 20;
    r.y = -40;
    r.glyphs = {{0, 100}, {1, -3}};
    d.records = {r};
    EXPECT_EQ(defineText(d).body,
              cat({{5, 0, 0x00, 0x00, 1, 8},                       // bounds, matrix, bit widths
                   bits("1 000 1 1 1 1"), {1, 0},                  // flags, font
                   {0x11, 0x22, 0x33}, {20, 0}, {0xD8, 0xFF}, {0xF0, 0},  // colour, x, y, height
                   {2}, bits("0 01100100  1 11111101"),            // glyphs
                   {0}}));
    d.version = 2;
    d.records[0].color = rgba(0x112233, 0x80);
    const Tag t2 = defineText(d);
    EXPECT_EQ(t2.code, kDefineText2);
    EXPECT_EQ(t2.body[12], 0x80);  // the colour's alpha

    DefineText tooMany;
    TextRecord longRun;
    longRun.fontId = 1;
    longRun.glyphs.resize(256);
    tooMany.records = {longRun};
    EXPECT_THROW(defineText(tooMany), Error);
    DefineText noFont;
    TextRecord bare;
    bare.glyphs = {{0, 10}};
    noFont.records = {bare};
    EXPECT_THROW(defineText(noFont), Error);
    d.version = 1;
    EXPECT_THROW(defineText(d), Error);  // alpha in an RGB colour
}

TEST(StaticText, LayoutAppliesScaleAndKerning) {
    const Font f = tinyFont(true);
    struct Row {
        std::u32string text;
        std::vector<int32_t> advances;
        int32_t width;
    };
    const Row rows[] = {
        {U"A A", {100, 50, 100}, 250},
        {U"AA", {80, 100}, 180},  // (512 - 100) * 200 / 1024 rounds to 80
        {U"", {}, 0},
    };
    for (const auto& row : rows) {
        const TextLine line = layoutLine(f, 3, row.text, 200, 40, 400, rgb(0));
        ASSERT_EQ(line.record.glyphs.size(), row.advances.size());
        for (size_t i = 0; i < row.advances.size(); ++i) {
            EXPECT_EQ(line.record.glyphs[i].advance, row.advances[i]);
        }
        EXPECT_EQ(line.width, row.width);
        EXPECT_EQ(line.record.fontId, 3);
        EXPECT_EQ(line.record.x, 40);
    }
    const TextLine a = layoutLine(f, 3, U" A", 2048, 0, 0, rgb(0));
    EXPECT_EQ(a.record.glyphs[1].index, 1u);
    EXPECT_EQ(a.bounds, (Rect{512, 532, 0, 0}));  // the stroke of "A", after the space
    EXPECT_THROW(layoutLine(f, 3, U"B", 200, 0, 0, rgb(0)), Error);
}

TEST(EditText, EveryOptionalField) {
    DefineEditText d;
    d.id = 4;
    d.bounds = {0, 20, 0, 20};
    d.wordWrap = true;
    d.noSelect = true;
    d.useOutlines = true;
    d.fontId = 1;
    d.fontHeight = 240;
    d.color = rgba(0x010203, 4);
    d.layout = EditTextLayout{TextAlign::Center, 1, 2, 3, -1};
    d.variableName = "v";
    d.initialText = "Hi";
    EXPECT_EQ(defineEditText(d).body,
              cat({{4, 0}, bits("00110 000000 010100 000000 010100"),
                   bits("1 1 0 0 1 1 0 1  0 0 1 1 0 0 0 1"), {1, 0}, {0xF0, 0}, {1, 2, 3, 4},
                   {2, 1, 0, 2, 0, 3, 0, 0xFF, 0xFF}, {'v', 0}, {'H', 'i', 0}}));

    DefineEditText plain;
    plain.id = 4;
    plain.readOnly = false;
    plain.maxLength = 7;
    plain.fontClass = "Sans";
    EXPECT_EQ(defineEditText(plain).body,
              cat({{4, 0, 0x00}, bits("0 0 0 0 0 0 1 0  1 0 0 0 0 0 0 0"),
                   {'S', 'a', 'n', 's', 0}, {0xF0, 0}, {7, 0}, {0}}));
    plain.fontId = 2;
    EXPECT_THROW(defineEditText(plain), Error);
}

}  // namespace
}  // namespace swfw
