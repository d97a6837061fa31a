#include "swfwriter/encoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "bit_string.h"
#include "swfwriter/error.h"

namespace swfw {
namespace {

using mivo_test::bits;

struct EncodeCase {
    const char* name;
    std::function<void(Encoder&)> write;
    std::vector<uint8_t> expected;
};

TEST(Encoder, WritesFieldsMostSignificantBitFirstAndAlignsBytes) {
    const EncodeCase cases[] = {
        {"ub then sb, padded",
         [](Encoder& e) {
             e.ub(5, 3);
             e.sb(-1, 2);
         },
         bits("101 11 000")},
        {"fields across a byte boundary",
         [](Encoder& e) {
             e.ub(0b111, 3);
             e.sb(-300, 10);
         },
         bits("111 1011010100 000")},
        {"byte field aligns pending bits",
         [](Encoder& e) {
             e.flag(true);
             e.u8(0xAB);
         },
         bits("1 0000000  10101011")},
        {"zero-width field writes nothing",
         [](Encoder& e) {
             e.ub(0, 0);
             e.sb(0, 0);
             e.u8(7);
         },
         {7}},
        {"u16 little-endian", [](Encoder& e) { e.u16(0x1234); }, {0x34, 0x12}},
        {"u32 little-endian", [](Encoder& e) { e.u32(0x01020304); }, {4, 3, 2, 1}},
        {"s16 negative", [](Encoder& e) { e.s16(-2); }, {0xFE, 0xFF}},
        {"fixed8 1.5", [](Encoder& e) { e.fixed8(1.5); }, {0x80, 0x01}},
        {"fixed8 -0.5", [](Encoder& e) { e.fixed8(-0.5); }, {0x80, 0xFF}},
        {"fixed16 1.0", [](Encoder& e) { e.fixed16(1.0); }, {0, 0, 1, 0}},
        {"string zero-terminated", [](Encoder& e) { e.string("ab"); }, {'a', 'b', 0}},
        {"full 32-bit unsigned field", [](Encoder& e) { e.ub(0x80000001u, 32); }, {0x80, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Encoder e;
        c.write(e);
        EXPECT_EQ(e.take(), c.expected) << c.name;
    }
}

TEST(Encoder, CountsBitsForSignedAndUnsignedFields) {
    struct Row {
        int32_t value;
        unsigned signedBits;
    };
    const Row rows[] = {{0, 0}, {1, 2},  {-1, 1},  {-2, 2},         {3, 3},         {-4, 3},
                        {4, 4}, {20, 6}, {-20, 6}, {INT32_MAX, 32}, {INT32_MIN, 32}};
    for (const auto& r : rows) EXPECT_EQ(Encoder::signedBits(r.value), r.signedBits) << r.value;
    EXPECT_EQ(Encoder::unsignedBits(0), 0u);
    EXPECT_EQ(Encoder::unsignedBits(1), 1u);
    EXPECT_EQ(Encoder::unsignedBits(255), 8u);
    EXPECT_EQ(Encoder::unsignedBits(256), 9u);
    EXPECT_EQ(Encoder::unsignedBits(0xFFFFFFFFu), 32u);
}

TEST(Encoder, RefusesValuesThatDoNotFit) {
    const std::function<void(Encoder&)> bad[] = {
        [](Encoder& e) { e.ub(8, 3); },
        [](Encoder& e) { e.sb(2, 2); },
        [](Encoder& e) { e.sb(-3, 2); },
        [](Encoder& e) { e.ub(1, 33); },
        [](Encoder& e) { e.u8(256); },
        [](Encoder& e) { e.u16(0x10000); },
        [](Encoder& e) { e.s16(40000); },
        [](Encoder& e) { e.fixed8(200.0); },
        [](Encoder& e) { e.string(std::string_view("a\0b", 3)); },
        [](Encoder& e) { e.patchU32(0, 1); },
    };
    for (size_t i = 0; i < std::size(bad); ++i) {
        Encoder e;
        EXPECT_THROW(bad[i](e), Error) << "case " << i;
    }
}

TEST(Encoder, PatchesAnOffsetWrittenEarlier) {
    Encoder e;
    e.u8(9);
    e.u32(0);
    e.u8(7);
    e.patchU32(1, 0xA0B0C0D0);
    EXPECT_EQ(e.take(), (std::vector<uint8_t>{9, 0xD0, 0xC0, 0xB0, 0xA0, 7}));
}

}  // namespace
}  // namespace swfw
