/*
 * Arithmetic for affine matrices and colour transforms: composing two of either, and applying one
 * to a point or a colour. Points are rounded to whole twips only in apply, so chained matrices
 * keep their fractions.
 */
#include "swf/types.h"

#include <algorithm>
#include <cmath>

namespace swf {

Matrix Matrix::operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Point Matrix::apply(Point p) const {
    return {static_cast<Twips>(std::lround(a * p.x + c * p.y + tx)),
            static_cast<Twips>(std::lround(b * p.x + d * p.y + ty))};
}

namespace {

// The product of two 8.8 transforms can leave int16 range; clamping keeps the
// result meaningful (any such value already saturates a channel).
int16_t clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

uint8_t transformChannel(uint8_t value, Fixed8 mult, int16_t add) {
    // The product is taken as int, so it cannot overflow. Value 200 with mult 128 and add 10 gives
    // 200 * 128 / 256 + 10 = 110.
    return static_cast<uint8_t>(std::clamp(value * mult / 256 + add, 0, 255));
}

}  // namespace

ColorTransform ColorTransform::operator*(const ColorTransform& o) const {
    ColorTransform r;
    r.rMult = clamp16(rMult * o.rMult / 256);
    r.gMult = clamp16(gMult * o.gMult / 256);
    r.bMult = clamp16(bMult * o.bMult / 256);
    r.aMult = clamp16(aMult * o.aMult / 256);
    // The inner offset is scaled by the outer multiplier before the outer offset is added: 100
    // with rMult 128 and rAdd 10 gives 60.
    r.rAdd = clamp16(o.rAdd * rMult / 256 + rAdd);
    r.gAdd = clamp16(o.gAdd * gMult / 256 + gAdd);
    r.bAdd = clamp16(o.bAdd * bMult / 256 + bAdd);
    r.aAdd = clamp16(o.aAdd * aMult / 256 + aAdd);
    return r;
}

Rgba ColorTransform::apply(Rgba c) const {
    return {transformChannel(c.r, rMult, rAdd), transformChannel(c.g, gMult, gAdd),
            transformChannel(c.b, bMult, bAdd), transformChannel(c.a, aMult, aAdd)};
}

}  // namespace swf
