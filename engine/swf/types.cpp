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

uint8_t transform_channel(uint8_t value, Fixed8 mult, int16_t add) {
    return static_cast<uint8_t>(std::clamp(value * mult / 256 + add, 0, 255));
}

}  // namespace

ColorTransform ColorTransform::operator*(const ColorTransform& o) const {
    ColorTransform r;
    r.r_mult = clamp16(r_mult * o.r_mult / 256);
    r.g_mult = clamp16(g_mult * o.g_mult / 256);
    r.b_mult = clamp16(b_mult * o.b_mult / 256);
    r.a_mult = clamp16(a_mult * o.a_mult / 256);
    r.r_add = clamp16(o.r_add * r_mult / 256 + r_add);
    r.g_add = clamp16(o.g_add * g_mult / 256 + g_add);
    r.b_add = clamp16(o.b_add * b_mult / 256 + b_add);
    r.a_add = clamp16(o.a_add * a_mult / 256 + a_add);
    return r;
}

Rgba ColorTransform::apply(Rgba c) const {
    return {transform_channel(c.r, r_mult, r_add), transform_channel(c.g, g_mult, g_add),
            transform_channel(c.b, b_mult, b_add), transform_channel(c.a, a_mult, a_add)};
}

}  // namespace swf
