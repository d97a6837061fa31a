// DefineButton 1/2 and DefineButtonCxform.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

TEST(ButtonParser, DefineButtonRecordsAndReleaseActions) {
    Bytes data = cat({u16(8),
                      {0b0000'1001},
                      u16(1),
                      u16(2),
                      bits("0'0'00000"),
                      {0b0000'0110},
                      u16(3),
                      u16(4),
                      bits("0'0'00000"),
                      {0},
                      {0x07, 0x00}});  // Stop, End
    Reader r = reader(data);
    Button b = readDefineButton(r, 1);
    EXPECT_EQ(b.id, 8);
    ASSERT_EQ(b.records.size(), 2u);
    EXPECT_TRUE(b.records[0].stateHitTest);
    EXPECT_TRUE(b.records[0].stateUp);
    EXPECT_FALSE(b.records[0].stateDown);
    EXPECT_TRUE(b.records[1].stateDown);
    EXPECT_TRUE(b.records[1].stateOver);
    EXPECT_EQ(b.records[1].characterId, 3);
    EXPECT_EQ(b.records[1].depth, 4);
    ASSERT_EQ(b.actions.size(), 1u);
    EXPECT_EQ(b.actions[0].conditions, 0x0800);
    EXPECT_EQ(b.actions[0].actions, (std::vector<uint8_t>{0x07, 0x00}));
}

TEST(ButtonParser, DefineButton2WithColourTransformsBlendAndConditions) {
    Bytes record = cat({{0b0010'0001},
                        u16(1),
                        u16(1),
                        bits("0'0'00000"),
                        bits("0'1'0010'01'01'01'01"),  // colour x 1/256 each
                        u8(3)});                       // blend mode multiply
    Bytes records = cat({record, {0}});
    Bytes actions = cat({u16(6),
                         {0b1000'0000, 0b0000'0001},
                         {0x06, 0x00},  // play
                         u16(0),
                         {0b0000'1000, 0},
                         {0x07, 0x00}});
    Bytes data =
        cat({u16(9), {1}, u16(static_cast<uint16_t>(2 + records.size())), records, actions});
    Reader r = reader(data);
    Button b = readDefineButton(r, 2);
    EXPECT_TRUE(b.trackAsMenu);
    ASSERT_EQ(b.records.size(), 1u);
    EXPECT_EQ(b.records[0].colorTransform, (ColorTransform{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(b.records[0].blendMode, 3);
    ASSERT_EQ(b.actions.size(), 2u);
    EXPECT_EQ(b.actions[0].conditions, 0x8001);
    EXPECT_EQ(b.actions[0].actions, (std::vector<uint8_t>{0x06, 0x00}));
    EXPECT_EQ(b.actions[1].conditions, 0x0800);
    EXPECT_EQ(b.actions[1].actions, (std::vector<uint8_t>{0x07, 0x00}));
}

TEST(ButtonParser, ActionOffsetIntoTheRecordsIsAnError) {
    Bytes data = cat({u16(9),
                      {0},
                      u16(3),
                      {0b0000'0001},
                      u16(1),
                      u16(1),
                      bits("0'0'00000"),
                      bits("0'0'0000"),
                      {0}});
    Reader r = reader(data);
    EXPECT_THROW(readDefineButton(r, 2), Error);
}

TEST(ButtonParser, DefineButtonCxform) {
    Bytes data = cat({u16(9), bits("1'0'0100'0001'0010'0011")});
    Reader r = reader(data);
    ButtonCxform c = readDefineButtonCxform(r);
    EXPECT_EQ(c.buttonId, 9);
    EXPECT_EQ(c.colorTransform, (ColorTransform{256, 256, 256, 256, 1, 2, 3, 0}));
}

}  // namespace
}  // namespace swf::test
