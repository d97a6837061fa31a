// Fill styles, line styles and shape records, from bytes as files hold them.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

FillStyle solid(Rgba c) {
    FillStyle f;
    f.color = c;
    return f;
}

TEST(ShapeParser, FillStyles) {
    struct Case {
        const char* name;
        int shape_version;
        uint8_t swf_version;
        Bytes bytes;
        FillStyle expected;
    };
    FillStyle linear;
    linear.kind = FillKind::LinearGradient;
    linear.gradient = {Matrix{},
                       SpreadMode::Reflect,
                       InterpolationMode::LinearRgb,
                       {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 128}}}};
    FillStyle focal;
    focal.kind = FillKind::FocalGradient;
    focal.gradient = {Matrix::translate(1, -2),
                      SpreadMode::Repeat,
                      InterpolationMode::Rgb,
                      {{128, {0x11, 0x22, 0x33, 0x44}}}};
    focal.focal_point = -128;
    FillStyle clipped;
    clipped.kind = FillKind::Bitmap;
    clipped.bitmap_id = 5;
    clipped.bitmap_repeat = false;
    FillStyle unsmoothed = clipped;
    unsmoothed.bitmap_repeat = true;
    unsmoothed.bitmap_smooth = false;
    FillStyle old_unsmoothed = unsmoothed;
    old_unsmoothed.bitmap_smooth = true;

    const Case cases[] = {
        {"solid RGB", 1, 5, {0x00, 0xFF, 0x80, 0x01}, solid({255, 128, 1, 255})},
        {"solid RGBA", 3, 8, {0x00, 1, 2, 3, 4}, solid({1, 2, 3, 4})},
        {"linear gradient, reflect, linear RGB", 3, 8,
         cat({u8(0x10),
              bits("0'0'00000"),
              bits("01'01'0010"),
              {0, 255, 0, 0, 255},
              {255, 0, 0, 255, 128}}),
         linear},
        {"focal gradient", 4, 8,
         cat({u8(0x13),
              bits("0'0'00010'01'10"),
              bits("10'00'0001"),
              {128, 0x11, 0x22, 0x33, 0x44},
              u16(0xFF80)}),
         focal},
        {"clipped smoothed bitmap", 3, 8, cat({u8(0x41), u16(5), bits("0'0'00000")}), clipped},
        {"repeating unsmoothed bitmap", 3, 8, cat({u8(0x42), u16(5), bits("0'0'00000")}),
         unsmoothed},
        {"unsmoothed type before SWF 8 is smoothed", 3, 7,
         cat({u8(0x42), u16(5), bits("0'0'00000")}), old_unsmoothed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes, c.swf_version);
        EXPECT_EQ(read_fill_style(r, c.shape_version), c.expected);
        EXPECT_TRUE(r.at_end());
    }

    Bytes unknown = {0x20, 0, 0, 0};
    Reader r = reader(unknown);
    EXPECT_THROW(read_fill_style(r, 3), Error);
}

TEST(ShapeParser, LineStyles) {
    struct Case {
        const char* name;
        int shape_version;
        Bytes bytes;
        LineStyle expected;
    };
    LineStyle thin;
    thin.width = 20;
    thin.color = {1, 2, 3, 255};
    LineStyle styled;
    styled.width = 40;
    styled.start_cap = CapStyle::Square;
    styled.join = JoinStyle::Miter;
    styled.no_hscale = true;
    styled.pixel_hinting = true;
    styled.no_close = true;
    styled.end_cap = CapStyle::None;
    styled.miter_limit = 2 * 256;
    styled.color = {9, 8, 7, 6};
    LineStyle filled;
    filled.width = 1;
    filled.no_vscale = true;
    filled.fill = solid({5, 6, 7, 8});
    filled.color = {5, 6, 7, 8};

    const Case cases[] = {
        {"LINESTYLE", 1, cat({u16(20), {1, 2, 3}}), thin},
        {"LINESTYLE2, miter with colour", 4,
         cat({u16(40), bits("10'10'0'1'0'1'00000'1'01"), u16(0x0200), {9, 8, 7, 6}}), styled},
        {"LINESTYLE2 with a fill", 4,
         cat({u16(1), bits("00'00'1'0'1'0'00000'0'00"), {0x00, 5, 6, 7, 8}}), filled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes);
        EXPECT_EQ(read_line_style(r, c.shape_version), c.expected);
        EXPECT_TRUE(r.at_end());
    }
}

TEST(ShapeParser, RecordsOfEveryKind) {
    Bytes data = bits(
        "0001'0001"                          // 1 fill bit, 1 line bit
        "0'0'1'1'0'1'00101'01010'10110'1'1"  // move to (10,-10), fill1 1, line 1
        "1'1'0010'1'0111'1001"               // general line (7,-7)
        "1'1'0000'0'1'10"                    // vertical line -2
        "1'1'0000'0'0'01"                    // horizontal line 1
        "1'0'0001'011'111'001'100"           // curve (3,-1) then (1,-4)
        "0'00000");                          // end
    Reader r = reader(data);
    std::vector<ShapeRecord> expected = {
        StyleChange{Point{10, -10}, std::nullopt, 1u, 1u, std::nullopt},
        StraightEdge{7, -7},
        StraightEdge{0, -2},
        StraightEdge{1, 0},
        CurvedEdge{3, -1, 1, -4},
    };
    EXPECT_EQ(read_shape_records(r, 1), expected);
    EXPECT_TRUE(r.at_end());
}

TEST(ShapeParser, NewStylesChangeTheIndexWidths) {
    Bytes data = cat({
        bits("0000'0000'0'1'0'0'0'0"),  // no style bits; new styles
        {1, 0x00, 10, 20, 30},          // one solid fill
        {0},                            // no lines
        bits("0010'0000"),              // now 2 fill bits
        bits("0'0'0'0'1'0'10'000000"),  // fill0 = 2, then end
    });
    Reader r = reader(data);
    auto records = read_shape_records(r, 2);
    ASSERT_EQ(records.size(), 2u);
    const auto& change = std::get<StyleChange>(records[0]);
    ASSERT_TRUE(change.new_styles);
    EXPECT_EQ(change.new_styles->fills, std::vector<FillStyle>{solid({10, 20, 30, 255})});
    EXPECT_EQ(std::get<StyleChange>(records[1]).fill0, 2u);
}

TEST(ShapeParser, DefineShape4AndExtendedStyleCounts) {
    Bytes data = cat({
        u16(7),                             // id
        bits("00100'1000'0111'0000'0001"),  // bounds
        bits("00011'100'011'000'001"),      // edge bounds
        u8(0b00000'1'0'1),                  // winding rule, scaling strokes
        {0xFF},
        u16(300),  // 300 fill styles
    });
    for (int i = 0; i < 300; ++i) data = cat({data, {0x00, 1, 2, 3, 4}});
    data = cat({data, {0}, bits("0000'0000'0'00000")});
    Reader r = reader(data);
    Shape s = read_define_shape(r, 4);
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.bounds, (Rect{-8, 7, 0, 1}));
    EXPECT_EQ(s.edge_bounds, (Rect{-4, 3, 0, 1}));
    EXPECT_TRUE(s.uses_fill_winding_rule);
    EXPECT_FALSE(s.uses_non_scaling_strokes);
    EXPECT_TRUE(s.uses_scaling_strokes);
    EXPECT_EQ(s.styles.fills.size(), 300u);
    EXPECT_TRUE(s.records.empty());
}

TEST(ShapeParser, CountsLargerThanTheDataAreRefused) {
    // 0xFFFF fill styles declared in a tag of a few bytes.
    Bytes data = cat({{0xFF}, u16(0xFFFF), {0x00, 1, 2, 3}});
    Reader r = reader(data);
    EXPECT_THROW(read_shape_styles(r, 3), Error);
}

}  // namespace
}  // namespace swf::test
