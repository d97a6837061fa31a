#include "swfwriter/records.h"

#include <gtest/gtest.h>

#include <functional>

#include "bit_string.h"
#include "swfwriter/error.h"

namespace swfw {
namespace {

using mivo_test::bits;

struct RecordCase {
    const char* name;
    std::function<void(Encoder&)> write;
    std::vector<uint8_t> expected;
};

void check(const RecordCase& c) {
    Encoder e;
    c.write(e);
    EXPECT_EQ(e.take(), c.expected) << c.name;
}

TEST(Records, Rect) {
    const RecordCase cases[] = {
        // The stage of a classic 550 x 400 movie.
        {"550x400 stage",
         [](Encoder& e) {
             writeRect(e, {0, 11000, 0, 8000});
         },
         bits("01111 000000000000000 010101011111000 000000000000000 001111101000000")},
        {"negative corner",
         [](Encoder& e) {
             writeRect(e, {-20, 20, -1, 1});
         },
         bits("00110 101100 010100 111111 000001")},
        {"empty rect is all zero", [](Encoder& e) { writeRect(e, emptyRect()); }, bits("00000")},
    };
    for (const auto& c : cases) check(c);
}

TEST(Records, Matrix) {
    const RecordCase cases[] = {
        {"identity", [](Encoder& e) { writeMatrix(e, {}); }, bits("0 0 00000")},
        {"translation", [](Encoder& e) { writeMatrix(e, Matrix::translate(20, -20)); },
         bits("0 0 00110 010100 101100")},
        {"scale x2, y0.5", [](Encoder& e) { writeMatrix(e, Matrix::scale(2, 0.5)); },
         bits("1 10011 0100000000000000000 0001000000000000000 0 00000")},
        {"rotation by 90 degrees", [](Encoder& e) { writeMatrix(e, Matrix::rotate(90)); },
         // cos 90 is 0 in both scale fields, written as an explicit scale.
         bits("1 00000 1 10010 010000000000000000 110000000000000000 00000")},
    };
    for (const auto& c : cases) check(c);
}

TEST(Records, ColourTransforms) {
    const RecordCase cases[] = {
        {"identity, no alpha", [](Encoder& e) { writeCxForm(e, {}); }, bits("0 0 0000")},
        {"identity with alpha", [](Encoder& e) { writeCxFormWithAlpha(e, {}); }, bits("0 0 0000")},
        {"half alpha", [](Encoder& e) { writeCxFormWithAlpha(e, CxForm::alpha(0.5)); },
         bits("0 1 1010 0100000000 0100000000 0100000000 0010000000")},
        {"add terms only, no alpha",
         [](Encoder& e) {
             writeCxForm(e, CxForm::tint({1, 0, 255, 255}));
         },
         bits("1 0 1001 000000001 000000000 011111111")},
        {"multiply and add with alpha",
         [](Encoder& e) {
             CxForm c;
             c.multR = -256;
             c.addA = -1;
             writeCxFormWithAlpha(e, c);
         },
         bits("1 1 1010 1100000000 0100000000 0100000000 0100000000 "
              "0000000000 0000000000 0000000000 1111111111")},
    };
    for (const auto& c : cases) check(c);
}

TEST(Records, Colours) {
    Encoder e;
    writeRgb(e, rgb(0x102030));
    writeRgba(e, rgba(0x405060, 0x70));
    EXPECT_EQ(e.take(), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70}));
}

TEST(Records, RefusesWhatTheFieldsCannotHold) {
    Encoder e;
    EXPECT_THROW(writeRgb(e, rgba(0xFFFFFF, 128)), Error);
    EXPECT_THROW(writeCxForm(e, CxForm::alpha(0.5)), Error);
    EXPECT_THROW(writeMatrix(e, Matrix::scale(40000, 1)), Error);
    CxForm huge;
    huge.addR = 20000;
    EXPECT_THROW(writeCxFormWithAlpha(e, huge), Error);
}

TEST(Records, ComposesMatrices) {
    // Scale by 2, then turn a quarter, then move: (10, 0) -> (0, 20) -> (100, 220).
    const Matrix m =
        Matrix::translate(100, 200).after(Matrix::rotate(90).after(Matrix::scale(2, 2)));
    const double x = 10, y = 0;
    EXPECT_NEAR(m.scaleX * x + m.rotateSkew1 * y + m.translateX, 100, 1e-9);
    EXPECT_NEAR(m.rotateSkew0 * x + m.scaleY * y + m.translateY, 220, 1e-9);
}

}  // namespace
}  // namespace swfw
