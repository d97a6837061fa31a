#include "raster/affine.h"

#include <cmath>

namespace raster {

Affine Affine::multiply(const Affine& outer, const Affine& inner) {
    Affine r;
    r.a = outer.a * inner.a + outer.c * inner.b;
    r.b = outer.b * inner.a + outer.d * inner.b;
    r.c = outer.a * inner.c + outer.c * inner.d;
    r.d = outer.b * inner.c + outer.d * inner.d;
    r.tx = outer.a * inner.tx + outer.c * inner.ty + outer.tx;
    r.ty = outer.b * inner.tx + outer.d * inner.ty + outer.ty;
    return r;
}

std::optional<Affine> Affine::inverted() const {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det) || !isFinite()) return std::nullopt;
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    if (!r.isFinite()) return std::nullopt;
    return r;
}

Point Affine::apply(Point p) const {
    return {float(applyX(p.x, p.y)), float(applyY(p.x, p.y))};
}

bool Affine::isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(tx) && std::isfinite(ty);
}

}  // namespace raster
