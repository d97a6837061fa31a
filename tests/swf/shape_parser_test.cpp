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

// Styles both read and written are checked both ways in tests/records; these
// are what only reading knows.
TEST(ShapeParser, FillStylesOnlyReadersMeet) {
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
    FillStyle old_unsmoothed;
    old_unsmoothed.kind = FillKind::Bitmap;
    old_unsmoothed.bitmapId = 5;

    const Case cases[] = {
        {"gradient modes before DefineShape4", 3, 8,
         cat({u8(0x10),
              bits("0'0'00000"),
              bits("01'01'0010"),
              {0, 255, 0, 0, 255},
              {255, 0, 0, 255, 128}}),
         linear},
        {"unsmoothed type before SWF 8 is smoothed", 3, 7,
         cat({u8(0x42), u16(5), bits("0'0'00000")}), old_unsmoothed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes, c.swf_version);
        EXPECT_EQ(readFillStyle(r, c.shape_version), c.expected);
        EXPECT_TRUE(r.atEnd());
    }

    Bytes unknown = {0x20, 0, 0, 0};
    Reader r = reader(unknown);
    EXPECT_THROW(readFillStyle(r, 3), Error);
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
    EXPECT_EQ(readShapeRecords(r, 1), expected);
    EXPECT_TRUE(r.atEnd());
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
    auto records = readShapeRecords(r, 2);
    ASSERT_EQ(records.size(), 2u);
    const auto& change = std::get<StyleChange>(records[0]);
    ASSERT_TRUE(change.newStyles);
    EXPECT_EQ(change.newStyles->fills, std::vector<FillStyle>{solid({10, 20, 30, 255})});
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
    Shape s = readDefineShape(r, 4);
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.bounds, (Rect{-8, 7, 0, 1}));
    EXPECT_EQ(s.edgeBounds, (Rect{-4, 3, 0, 1}));
    EXPECT_TRUE(s.usesFillWindingRule);
    EXPECT_FALSE(s.usesNonScalingStrokes);
    EXPECT_TRUE(s.usesScalingStrokes);
    EXPECT_EQ(s.styles.fills.size(), 300u);
    EXPECT_TRUE(s.records.empty());
}

TEST(ShapeParser, CountsLargerThanTheDataAreRefused) {
    // 0xFFFF fill styles declared in a tag of a few bytes.
    Bytes data = cat({{0xFF}, u16(0xFFFF), {0x00, 1, 2, 3}});
    Reader r = reader(data);
    EXPECT_THROW(readShapeStyles(r, 3), Error);
}

}  // namespace
}  // namespace swf::test
