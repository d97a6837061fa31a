// DefineFont 1/2/3 and DefineFontInfo.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"
#include "tiny_code_page.h"

namespace swf::test {
namespace {

// A glyph: fill1 = 1, move to (1,1), a line of (3,0), end.
const Bytes kGlyph = bits("0001'0000'0'0'0'1'0'1'00010'01'01'1'1'1'0011'1'00011'00000'0'00000");
const Bytes kEmptyGlyph = bits("0000'0000'0'00000");

TEST(FontParser, DefineFont2WithLayoutAndKerning) {
    Bytes offsets = cat({u16(6), u16(static_cast<uint16_t>(6 + kGlyph.size()))});
    uint16_t code_table = static_cast<uint16_t>(6 + kGlyph.size() + kEmptyGlyph.size());
    Bytes data = cat({
        u16(2),
        bits("1'0'0'0'0'0'1'1"),  // layout, narrow offsets and codes, italic, bold
        u8(1),
        u8(5),
        {'A', 'r', 'i', 'a', 0},  // language, name with a stray zero
        u16(2),
        offsets,
        u16(code_table),
        kGlyph,
        kEmptyGlyph,
        {'a', 'b'},  // codes
        u16(900),
        u16(200),
        u16(0xFFF6),  // ascent, descent, leading -10
        u16(500),
        u16(0xFF00),  // advances
        bits("00000"),
        bits("00010'10'01'10'01"),  // bounds
        u16(1),
        {'a', 'b'},
        u16(0xFFEC),  // kerning a,b: -20
    });
    Reader r = reader(data);
    Font f = readDefineFont2(r, 2);
    EXPECT_EQ(f.id, 2);
    EXPECT_EQ(f.name, "Aria");
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.wideCodes);
    EXPECT_EQ(f.language, 1);
    EXPECT_EQ(f.emSquare(), 1024);
    ASSERT_EQ(f.glyphs.size(), 2u);
    EXPECT_EQ(f.glyphs[0].records.size(), 2u);
    EXPECT_TRUE(f.glyphs[1].records.empty());
    EXPECT_EQ(f.glyphs[0].code, 'a');
    EXPECT_EQ(f.glyphs[1].code, 'b');
    EXPECT_EQ(f.ascent, 900);
    EXPECT_EQ(f.descent, 200);
    EXPECT_EQ(f.leading, -10);
    EXPECT_EQ(f.glyphs[1].advance, -256);
    EXPECT_EQ(f.glyphs[1].bounds, (Rect{-2, 1, -2, 1}));
    EXPECT_EQ(f.kerning, (std::vector<KerningPair>{{'a', 'b', -20}}));
}

TEST(FontParser, DefineFont3UsesWideCodesAndATwentyTimesEmSquare) {
    Bytes data =
        cat({u16(9), bits("0'0'0'0'1'1'0'0"), u8(0), u8(0), u16(1), u32(8),
             u32(static_cast<uint32_t>(8 + kEmptyGlyph.size())), kEmptyGlyph, u16(0x263A)});
    Reader r = reader(data);
    Font f = readDefineFont2(r, 3);
    ASSERT_EQ(f.glyphs.size(), 1u);
    EXPECT_EQ(f.glyphs[0].code, 0x263A);
    EXPECT_EQ(f.emSquare(), 20480);
}

TEST(FontParser, GlyphOffsetsOutsideTheTagAreErrors) {
    Bytes data =
        cat({u16(9), bits("0'0'0'0'0'0'0'0"), u8(0), u8(0), u16(1), u16(4), u16(200), kEmptyGlyph});
    Reader r = reader(data);
    EXPECT_THROW(readDefineFont2(r, 2), Error);
}

TEST(FontParser, DefineFontAndFontInfo) {
    Bytes data =
        cat({u16(1), u16(4), u16(static_cast<uint16_t>(4 + kGlyph.size())), kGlyph, kEmptyGlyph});
    Reader r = reader(data);
    Font f = readDefineFont(r);
    ASSERT_EQ(f.glyphs.size(), 2u);
    EXPECT_EQ(f.glyphs[0].records.size(), 2u);

    Bytes info_bytes =
        cat({u16(1), u8(4), {'S', 'a', 'n', 's'}, bits("00'1'0'0'1'0'1"), u16('x'), u16(0x4E2D)});
    Reader ri = reader(info_bytes);
    FontInfo info = readDefineFontInfo(ri, 1);
    EXPECT_EQ(info.name, "Sans");
    EXPECT_TRUE(info.smallText);
    EXPECT_TRUE(info.italic);
    EXPECT_TRUE(info.wideCodes);
    EXPECT_EQ(info.codes, (std::vector<uint16_t>{'x', 0x4E2D}));

    Bytes info2 = cat({u16(1), u8(0), bits("00'0'0'0'0'1'1"), u8(2), u16('q')});
    Reader r2 = reader(info2);
    FontInfo second = readDefineFontInfo(r2, 2);
    EXPECT_TRUE(second.bold);
    EXPECT_EQ(second.language, 2);
    EXPECT_EQ(second.codes, std::vector<uint16_t>{'q'});
}

TEST(FontParser, OldMoviesNameFontsAndCodeGlyphsInTheCodePage) {
    const mivo_test::TinyCodePage gbk;
    const std::string name = mivo_test::kGbkZhong + mivo_test::kGbkWen;
    struct Case {
        const char* flags;  // small text, Shift-JIS, ANSI, italic, bold, wide codes
        std::vector<uint16_t> codes;
    };
    for (const Case& c : {Case{"00'0'0'1'0'0'1", {'x', 0x4E2D, 0x6587, 0xD6FF}},
                          // Shift-JIS codes are not the system's code page's.
                          Case{"00'0'1'0'0'0'1", {'x', 0xD6D0, 0xCEC4, 0xD6FF}}}) {
        Bytes data = cat({u16(1), u8(uint8_t(name.size())), Bytes(name.begin(), name.end()),
                          bits(c.flags), u16('x'), u16(0xD6D0), u16(0xCEC4), u16(0xD6FF)});
        Reader r = reader(data);
        r.setLegacyText(&gbk);
        FontInfo info = readDefineFontInfo(r, 1);
        EXPECT_EQ(info.name, "中文");
        EXPECT_EQ(info.codes, c.codes) << c.flags;
    }
}

}  // namespace
}  // namespace swf::test
