// DefineMorphShape 1 and 2.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

// Start: move to (1,1), line of (3,0); end: the same edge of (0,3).
const Bytes kStartEdges =
    bits("0001'0001'0'0'0'1'0'1'00010'01'01'1'1'1'0011'1'00011'00000'0'00000");
// The end edges declare zero-width style indices because their one style change carries just a
// move to (1,1); a line of (0,3) follows. The fill is chosen in the start edges alone, which set
// fill1 to 1.
const Bytes kEndEdges = bits("0000'0000'0'0'0'0'0'1'00010'01'01'1'1'0011'1'00000'00011'0'00000");

TEST(MorphParser, DefineMorphShape) {
    Bytes styles = cat({
        {1, 0x00, 1, 2, 3, 4, 5, 6, 7, 8},  // solid fill from one colour to another
        {1},
        u16(20),
        u16(40),
        {9, 9, 9, 255, 0, 0, 0, 0},  // line 20 -> 40 twips
    });
    // The u32 counts bytes from just after itself to the end edges, so it must equal the styles
    // plus the start edges. The second rectangle has zero-width fields, which read as an all-zero
    // Rect.
    Bytes data = cat({u16(3), bits("00100'1000'0111'0000'0001"), bits("00000"),
                      u32(static_cast<uint32_t>(styles.size() + kStartEdges.size())), styles,
                      kStartEdges, kEndEdges});
    Reader r = reader(data);
    MorphShape m = readDefineMorphShape(r, 1);
    EXPECT_EQ(m.id, 3);
    EXPECT_EQ(m.startBounds, (Rect{-8, 7, 0, 1}));
    EXPECT_EQ(m.endBounds, Rect{});
    ASSERT_EQ(m.fills.size(), 1u);
    EXPECT_EQ(m.fills[0].start.color, (Rgba{1, 2, 3, 4}));
    EXPECT_EQ(m.fills[0].end.color, (Rgba{5, 6, 7, 8}));
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0].start.width, 20);
    EXPECT_EQ(m.lines[0].end.width, 40);
    EXPECT_EQ(m.lines[0].end.color, (Rgba{0, 0, 0, 0}));
    std::vector<ShapeRecord> start = {StyleChange{Point{1, 1}, std::nullopt, 1u, std::nullopt, {}},
                                      StraightEdge{3, 0}};
    // The end move keeps its fill empty: the parser must not copy fill1 over from the start record
    // at the same position.
    std::vector<ShapeRecord> end = {StyleChange{Point{1, 1}, {}, {}, {}, {}}, StraightEdge{0, 3}};
    EXPECT_EQ(m.startRecords, start);
    EXPECT_EQ(m.endRecords, end);
}

TEST(MorphParser, DefineMorphShape2WithGradientAndLineStyle2) {
    // One gradient stop holds both ends in ten bytes: ratio 0 with its RGBA, then ratio 255 with
    // its RGBA. In the line flags, 01 is no start cap, 10 a miter join and the final 10 a square
    // end cap. The two-byte miter limit is present because the join is a miter.
    Bytes styles = cat({
        {1, 0x12},
        bits("0'0'00000"),
        bits("0'0'00000"),  // radial, two identity matrices
        bits("00'00'0001"),
        {0, 1, 1, 1, 255, 255, 2, 2, 2, 128},
        {1},
        u16(20),
        u16(40),
        bits("01'10'0'0'0'0'00000'0'10"),
        u16(0x0380),
        {1, 2, 3, 4, 5, 6, 7, 8},
    });
    // Version 2 has four rectangles before the offset, here one zero byte each, and then a flags
    // byte in which 0b10 stands for non-scaling strokes.
    Bytes data = cat({u16(4), bits("00000"), bits("00000"), bits("00000"), bits("00000"), u8(0b10),
                      u32(static_cast<uint32_t>(styles.size() + kStartEdges.size())), styles,
                      kStartEdges, kEndEdges});
    Reader r = reader(data);
    MorphShape m = readDefineMorphShape(r, 2);
    EXPECT_TRUE(m.usesNonScalingStrokes);
    ASSERT_EQ(m.fills.size(), 1u);
    EXPECT_EQ(m.fills[0].start.kind, FillKind::RadialGradient);
    EXPECT_EQ(m.fills[0].start.gradient.stops, (std::vector<GradientStop>{{0, {1, 1, 1, 255}}}));
    EXPECT_EQ(m.fills[0].end.gradient.stops, (std::vector<GradientStop>{{255, {2, 2, 2, 128}}}));
    ASSERT_EQ(m.lines.size(), 1u);
    const LineStyle& start = m.lines[0].start;
    const LineStyle& end = m.lines[0].end;
    EXPECT_EQ(start.startCap, CapStyle::None);
    EXPECT_EQ(start.join, JoinStyle::Miter);
    EXPECT_EQ(start.endCap, CapStyle::Square);
    EXPECT_EQ(start.miterLimit, 0x0380);
    EXPECT_EQ(end.join, JoinStyle::Miter);  // shared with the start style
    EXPECT_EQ(end.width, 40);
    EXPECT_EQ(start.color, (Rgba{1, 2, 3, 4}));
    EXPECT_EQ(end.color, (Rgba{5, 6, 7, 8}));
    EXPECT_EQ(m.endRecords.size(), 2u);
}

TEST(MorphParser, EndEdgesOffsetOutsideTheTagIsAnError) {
    // Zero fills, zero lines and the start edges are all that follow the offset, so 1000 points
    // far past the end of the data.
    Bytes data = cat({u16(3), bits("00000"), bits("00000"), u32(1000), {0}, {0}, kStartEdges});
    Reader r = reader(data);
    EXPECT_THROW(readDefineMorphShape(r, 1), Error);
}

}  // namespace
}  // namespace swf::test
