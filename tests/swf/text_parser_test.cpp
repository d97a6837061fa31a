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
        Text t = read_define_text(r, c.version);
        EXPECT_EQ(t.id, 4);
        ASSERT_EQ(t.records.size(), 2u);
        const TextRecord& first = t.records[0];
        EXPECT_EQ(first.font_id, 2);
        EXPECT_EQ(first.color, c.expected_color);
        EXPECT_EQ(first.x_offset, 100);
        EXPECT_EQ(first.y_offset, -200);
        EXPECT_EQ(first.height, 240);
        EXPECT_EQ(first.glyphs, (std::vector<GlyphEntry>{{2, 7}, {7, -8}}));
        const TextRecord& second = t.records[1];
        EXPECT_FALSE(second.font_id);
        EXPECT_FALSE(second.color);
        EXPECT_EQ(second.x_offset, 300);
        EXPECT_EQ(second.glyphs, (std::vector<GlyphEntry>{{1, 1}}));
        EXPECT_TRUE(r.at_end());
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
    EditText e = read_define_edit_text(r);
    EXPECT_TRUE(e.word_wrap);
    EXPECT_TRUE(e.multiline);
    EXPECT_FALSE(e.password);
    EXPECT_TRUE(e.border);
    EXPECT_TRUE(e.html);
    EXPECT_TRUE(e.use_outlines);
    EXPECT_FALSE(e.auto_size);
    EXPECT_EQ(e.font_id, 3);
    EXPECT_EQ(e.height, 360);
    EXPECT_EQ(e.color, (Rgba{1, 2, 3, 4}));
    EXPECT_EQ(e.max_length, 50);
    EXPECT_EQ(e.align, TextAlign::Center);
    EXPECT_EQ(e.left_margin, 10);
    EXPECT_EQ(e.right_margin, 20);
    EXPECT_EQ(e.indent, 30);
    EXPECT_EQ(e.leading, -2);
    EXPECT_EQ(e.variable_name, "var");
    EXPECT_EQ(e.initial_text, "Hello");
    EXPECT_TRUE(r.at_end());

    Bytes bare = cat({u16(6), bits("00000"), u16(0), str("")});
    Reader rb = reader(bare);
    EditText plain = read_define_edit_text(rb);
    EXPECT_FALSE(plain.font_id);
    EXPECT_FALSE(plain.initial_text);
    EXPECT_EQ(plain.align, TextAlign::Left);

    Bytes unterminated = cat({u16(6), bits("00000"), u16(0), {'v', 'a'}});
    Reader ru = reader(unterminated);
    EXPECT_THROW(read_define_edit_text(ru), Error);
}

}  // namespace
}  // namespace swf::test
