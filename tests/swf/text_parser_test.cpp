// DefineText 1/2 and DefineEditText.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

TEST(TextParser, DefineTextRecordsCarryOnlyWhatChanges) {
    struct Case {
        const char* name;
        int version;
        Bytes color;
        Rgba expected_color;
    };
    const Case cases[] = {
        {"DefineText (RGB)", 1, {10, 20, 30}, {10, 20, 30, 255}},
        {"DefineText2 (RGBA)", 2, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = cat({
            u16(4),
            bits("00000"),
            bits("0'0'00000"),
            u8(3),
            u8(5),  // glyph and advance widths
            // Font, colour and both offsets; two glyphs.
            {0b1000'1111},
            u16(2),
            c.color,
            u16(100),
            u16(0xFF38),
            u16(240),
            u8(2),
            bits("010'00111'111'11000"),
            // Only a new x offset; one glyph.
            {0b1000'0001},
            u16(300),
            u8(1),
            bits("001'00001"),
            {0},  // end
        });
        Reader r = reader(data);
        Text t = readDefineText(r, c.version);
        EXPECT_EQ(t.id, 4);
        ASSERT_EQ(t.records.size(), 2u);
        const TextRecord& first = t.records[0];
        EXPECT_EQ(first.fontId, 2);
        EXPECT_EQ(first.color, c.expected_color);
        EXPECT_EQ(first.xOffset, 100);
        EXPECT_EQ(first.yOffset, -200);
        EXPECT_EQ(first.height, 240);
        EXPECT_EQ(first.glyphs, (std::vector<GlyphEntry>{{2, 7}, {7, -8}}));
        const TextRecord& second = t.records[1];
        EXPECT_FALSE(second.fontId);
        EXPECT_FALSE(second.color);
        EXPECT_EQ(second.xOffset, 300);
        EXPECT_EQ(second.glyphs, (std::vector<GlyphEntry>{{1, 1}}));
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(TextParser, DefineEditTextWithEveryOptionalField) {
    Bytes data = cat({
        u16(6),
        bits("00000"),
        bits("1'1'1'0'0'1'1'1'0'0'1'0'1'0'1'1"),  // text, wrap, multiline, colour, max length,
                                                  // font, layout, border, html, outlines
        u16(3),
        u16(360),
        {1, 2, 3, 4},
        u16(50),
        u8(2),
        u16(10),
        u16(20),
        u16(30),
        u16(0xFFFE),
        str("var"),
        str("Hello"),
    });
    Reader r = reader(data);
    EditText e = readDefineEditText(r);
    EXPECT_TRUE(e.wordWrap);
    EXPECT_TRUE(e.multiline);
    EXPECT_FALSE(e.password);
    EXPECT_TRUE(e.border);
    EXPECT_TRUE(e.html);
    EXPECT_TRUE(e.useOutlines);
    EXPECT_FALSE(e.autoSize);
    EXPECT_EQ(e.fontId, 3);
    EXPECT_EQ(e.height, 360);
    EXPECT_EQ(e.color, (Rgba{1, 2, 3, 4}));
    EXPECT_EQ(e.maxLength, 50);
    EXPECT_EQ(e.align, TextAlign::Center);
    EXPECT_EQ(e.leftMargin, 10);
    EXPECT_EQ(e.rightMargin, 20);
    EXPECT_EQ(e.indent, 30);
    EXPECT_EQ(e.leading, -2);
    EXPECT_EQ(e.variableName, "var");
    EXPECT_EQ(e.initialText, "Hello");
    EXPECT_TRUE(r.atEnd());

    Bytes bare = cat({u16(6), bits("00000"), u16(0), str("")});
    Reader rb = reader(bare);
    EditText plain = readDefineEditText(rb);
    EXPECT_FALSE(plain.fontId);
    EXPECT_FALSE(plain.initialText);
    EXPECT_EQ(plain.align, TextAlign::Left);

    Bytes unterminated = cat({u16(6), bits("00000"), u16(0), {'v', 'a'}});
    Reader ru = reader(unterminated);
    EXPECT_THROW(readDefineEditText(ru), Error);
}

}  // namespace
}  // namespace swf::test
