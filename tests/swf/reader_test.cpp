// The byte and bit readers and the small value records built on them.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

// One read of a bit field: width, signed or not, expected value.
struct BitRead {
    unsigned width;
    bool is_signed;
    // 64 bits hold both the largest unsigned field, 0xFFFFFFFF, and the negative signed ones.
    int64_t expected;
};

TEST(BitReader, ReadsFieldsAcrossByteBoundaries) {
    struct Case {
        const char* pattern;
        std::vector<BitRead> reads;
    };
    // The third case reads a field of width 0, which gives 0 and consumes nothing. The last starts
    // one bit into a byte and spans three bytes; its 18 bits, a one and 17 zeros, are -2^17 =
    // -131072.
    const Case cases[] = {
        {"101", {{3, false, 5}}},
        {"11111'01111", {{5, true, -1}, {5, true, 15}}},
        {"1'0000000'1", {{0, true, 0}, {1, false, 1}, {7, false, 0}, {1, false, 1}}},
        {"0000000'11'0000000", {{7, false, 0}, {2, false, 3}, {7, false, 0}}},
        {"10000000'00000000'00000000'00000000", {{32, true, INT32_MIN}}},
        {"11111111'11111111'11111111'11111111", {{32, false, 0xFFFFFFFF}}},
        {"1'100000000000000000'0", {{1, false, 1}, {18, true, -131072}, {1, false, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        Bytes data = bits(c.pattern);
        Reader r = reader(data);
        BitReader b(r);
        for (const auto& read : c.reads) {
            // Both arms are widened before the choice. Mixing signed and unsigned 32-bit arms
            // would convert to unsigned and turn -1 into 4294967295.
            int64_t got = read.is_signed ? int64_t{b.sb(read.width)} : int64_t{b.ub(read.width)};
            EXPECT_EQ(got, read.expected) << "width " << read.width;
        }
    }
}

TEST(BitReader, LeavesTheByteReaderOnTheNextWholeByte) {
    Bytes data = cat({bits("101"), u16(0xBEEF)});
    Reader r = reader(data);
    {
        BitReader b(r);
        // Three bits are read and the five padding bits of that byte are dropped, so the u16 below
        // starts at the second byte.
        EXPECT_EQ(b.ub(3), 5u);
    }
    EXPECT_EQ(r.u16(), 0xBEEF);
}

TEST(BitReader, FailsPastTheEndOfItsData) {
    Bytes data = bits("1010'1010");
    Reader r = reader(data);
    BitReader b(r);
    b.ub(7);
    // One bit is left after the seven, so a two-bit field must fail and not return a partial
    // value.
    EXPECT_THROW(b.ub(2), Error);
    EXPECT_THROW(b.ub(33), Error);
}

TEST(Reader, ReadsLittleEndianAndStrings) {
    Bytes data = cat({u16(0x1234), u32(0x89ABCDEF), str("hi"), u8(0x85), u8(0x01)});
    Reader r = reader(data);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i32(), static_cast<int32_t>(0x89ABCDEF));
    EXPECT_EQ(r.string(), "hi");
    // The encoding takes seven bits per byte, low group first, with the high bit meaning more
    // follow: 5 + (1 << 7) = 133 = 0x85. The result equals the first byte, so the check for the
    // end is what shows that both were consumed.
    EXPECT_EQ(r.encodedU32(), 0x85u);
    EXPECT_TRUE(r.atEnd());
}

TEST(Reader, EveryReadIsBoundsChecked) {
    Bytes data = {1, 2, 3};
    // The arguments after the data are the SWF version, the file offset of the first byte and the
    // tag code.
    Reader r(data, 10, 100, 26);
    r.u16();
    EXPECT_THROW(r.u16(), Error);
    EXPECT_EQ(r.remaining(), 1u);  // a failed read consumes nothing
    EXPECT_THROW(r.subReader(2, 26), Error);
    EXPECT_THROW(r.string(), Error);  // no terminator
    // Two things of at least one byte each cannot fit in the one byte left. The next line passes
    // because the failed string read did not consume that byte.
    EXPECT_THROW(r.checkCount(2, 1, "things"), Error);
    EXPECT_NO_THROW(r.checkCount(1, 1, "things"));
}

TEST(Reader, ErrorsNameTheTagAndFileOffset) {
    Bytes data = {1, 2, 3};
    Reader r(data, 10, 100, 26);
    r.u16();
    try {
        r.u32();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.tagCode(), 26);
        std::string what = e.what();
        EXPECT_NE(what.find("PlaceObject2"), std::string::npos) << what;
        // The offset is the base 100 plus the two bytes already consumed, so it points at the
        // start of the failed read.
        EXPECT_NE(what.find("offset 102"), std::string::npos) << what;
    }
}

TEST(Records, RectMatrixAndColorTransforms) {
    // RECT: 5-bit width, then xmin xmax ymin ymax.
    Bytes rect = bits("00100'1000'0111'0000'0001");
    Reader rr = reader(rect);
    EXPECT_EQ(rr.rect(), (Rect{-8, 7, 0, 1}));

    struct MatrixCase {
        const char* name;
        Bytes bytes;
        Matrix expected;
    };
    // Scale and rotate values are 16.16 fixed point: 011 and fifteen zeros is 98304 / 65536 = 1.5,
    // and 111 and fifteen zeros is -0.5. The file stores the two scales together, but they go to
    // the first and fourth fields. Translation stays in whole twips.
    const MatrixCase matrices[] = {
        {"translate only", bits("0'0'00110'011111'100000"), {1, 0, 0, 1, 31, -32}},
        {"empty", bits("0'0'00000"), {}},
        {"scale, rotate and translate",
         bits("1'10010'011000000000000000'111000000000000000'1'00010'01'11'00010'01'10"),
         {1.5, 1.0 / 65536, -1.0 / 65536, -0.5, 1, -2}},
    };
    for (const auto& c : matrices) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes);
        // Exact comparison of doubles works because each expected value is a binary fraction.
        EXPECT_EQ(r.matrix(), c.expected);
        EXPECT_TRUE(r.atEnd());
    }

    // CXFORM: add terms, mult terms, 4-bit width; mult terms come first.
    Bytes rgb = bits("1'1'0101'01000'00000'11111'11111'00001'00010");
    Reader r1 = reader(rgb);
    // Without alpha in the record, its multiplier stays 256, which means one, and its add term 0.
    ColorTransform expected_rgb{8, 0, -1, 256, -1, 1, 2, 0};
    EXPECT_EQ(r1.cxform(false), expected_rgb);

    Bytes rgba = bits("1'0'0011'001'010'011'100");  // add terms only, with alpha
    Reader r2 = reader(rgba);
    ColorTransform expected_rgba{256, 256, 256, 256, 1, 2, 3, -4};
    EXPECT_EQ(r2.cxform(true), expected_rgba);
}

TEST(Records, ColorTransformsComposeAndClamp) {
    ColorTransform half{128, 128, 128, 128, 0, 0, 0, 0};
    ColorTransform shift{256, 256, 256, 256, 10, 20, 30, -40};
    // half applied after shift: (c + add) / 2.
    ColorTransform both = half * shift;
    // Here shift gives 110, 120, 130 and 160, all in range, so its own clamp changes nothing and
    // both routes end at 55, 60, 65 and 80.
    EXPECT_EQ(both.apply({100, 100, 100, 200}), half.apply(shift.apply({100, 100, 100, 200})));
    EXPECT_EQ(shift.apply({250, 240, 0, 20}), (Rgba{255, 255, 30, 0}));
}

TEST(Records, MatricesCompose) {
    Matrix scale{2, 0, 0, 3, 0, 0};
    Matrix move = Matrix::translate(10, 20);
    // The right-hand matrix applies first: (1 + 10) * 2 = 22 and (1 + 20) * 3 = 63. Swapped,
    // scaling comes first and gives 2 + 10 and 3 + 20.
    EXPECT_EQ((scale * move).apply({1, 1}), (Point{22, 63}));
    EXPECT_EQ((move * scale).apply({1, 1}), (Point{12, 23}));
}

}  // namespace
}  // namespace swf::test
