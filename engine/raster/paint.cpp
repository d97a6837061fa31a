#include "raster/paint.h"

#include <cmath>

namespace raster {

namespace {

uint8_t transformChannel(uint8_t c, float mul, float add) {
    const float v = std::floor(float(c) * mul + add + 0.5f);
    if (!(v > 0)) return 0;  // also maps NaN to 0
    return v >= 255 ? 255 : uint8_t(v);
}

}  // namespace

bool ColorTransform::isIdentity() const {
    return mulR == 1 && mulG == 1 && mulB == 1 && mulA == 1 && addR == 0 && addG == 0 &&
           addB == 0 && addA == 0;
}

Rgba ColorTransform::apply(Rgba c) const {
    return {transformChannel(c.r, mulR, addR), transformChannel(c.g, mulG, addG),
            transformChannel(c.b, mulB, addB), transformChannel(c.a, mulA, addA)};
}

ColorTransform ColorTransform::multiply(const ColorTransform& outer, const ColorTransform& inner) {
    // (c * mi + ai) * mo + ao; the clamp between the two steps is dropped, as
    // nested SWF colour transforms are combined before they are applied.
    ColorTransform r;
    r.mulR = inner.mulR * outer.mulR;
    r.mulG = inner.mulG * outer.mulG;
    r.mulB = inner.mulB * outer.mulB;
    r.mulA = inner.mulA * outer.mulA;
    r.addR = inner.addR * outer.mulR + outer.addR;
    r.addG = inner.addG * outer.mulG + outer.addG;
    r.addB = inner.addB * outer.mulB + outer.addB;
    r.addA = inner.addA * outer.mulA + outer.addA;
    return r;
}

}  // namespace raster
