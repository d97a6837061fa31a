#include "swfwriter/records.h"

#include <algorithm>
#include <initializer_list>
#include <numbers>

#include "swfwriter/error.h"

namespace swfw {

namespace {

unsigned maxSignedBits(std::initializer_list<int32_t> values) {
    unsigned bits = 0;
    for (int32_t v : values) bits = std::max(bits, Encoder::signedBits(v));
    return bits;
}

int32_t fixed16Raw(double v) {
    const double raw = std::round(v * 65536.0);
    if (!(raw >= -2147483648.0 && raw <= 2147483647.0)) {
        throw Error("matrix factor " + std::to_string(v) + " is out of range");
    }
    return static_cast<int32_t>(raw);
}

}  // namespace

void writeRgb(Encoder& e, Rgba c) {
    if (c.a != 255) throw Error("a translucent colour where the format keeps only RGB");
    e.u8(c.r);
    e.u8(c.g);
    e.u8(c.b);
}

void writeRgba(Encoder& e, Rgba c) {
    e.u8(c.r);
    e.u8(c.g);
    e.u8(c.b);
    e.u8(c.a);
}

Rect Rect::united(const Rect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return {std::min(xMin, other.xMin), std::max(xMax, other.xMax), std::min(yMin, other.yMin),
            std::max(yMax, other.yMax)};
}

void writeRect(Encoder& e, const Rect& r) {
    const Rect w = r.empty() ? Rect{} : r;
    const unsigned bits = maxSignedBits({w.xMin, w.xMax, w.yMin, w.yMax});
    if (bits > 31) throw Error("rectangle coordinates too large");
    e.align();
    e.ub(bits, 5);
    e.sb(w.xMin, bits);
    e.sb(w.xMax, bits);
    e.sb(w.yMin, bits);
    e.sb(w.yMax, bits);
    e.align();
}

Matrix Matrix::rotate(double degrees, double s, int32_t x, int32_t y) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r) * s, sn = std::sin(r) * s;
    return {c, sn, -sn, c, x, y};
}

Matrix Matrix::after(const Matrix& in) const {
    Matrix m;
    m.scaleX = scaleX * in.scaleX + rotateSkew1 * in.rotateSkew0;
    m.rotateSkew1 = scaleX * in.rotateSkew1 + rotateSkew1 * in.scaleY;
    m.rotateSkew0 = rotateSkew0 * in.scaleX + scaleY * in.rotateSkew0;
    m.scaleY = rotateSkew0 * in.rotateSkew1 + scaleY * in.scaleY;
    m.translateX = static_cast<int32_t>(
        std::lround(scaleX * in.translateX + rotateSkew1 * in.translateY + translateX));
    m.translateY = static_cast<int32_t>(
        std::lround(rotateSkew0 * in.translateX + scaleY * in.translateY + translateY));
    return m;
}

void writeMatrix(Encoder& e, const Matrix& m) {
    e.align();
    const int32_t sx = fixed16Raw(m.scaleX), sy = fixed16Raw(m.scaleY);
    const int32_t r0 = fixed16Raw(m.rotateSkew0), r1 = fixed16Raw(m.rotateSkew1);
    const bool hasScale = sx != 0x10000 || sy != 0x10000;
    e.flag(hasScale);
    if (hasScale) {
        const unsigned bits = maxSignedBits({sx, sy});
        if (bits > 31) throw Error("matrix scale too large");
        e.ub(bits, 5);
        e.fb(sx, bits);
        e.fb(sy, bits);
    }
    const bool hasRotate = r0 != 0 || r1 != 0;
    e.flag(hasRotate);
    if (hasRotate) {
        const unsigned bits = maxSignedBits({r0, r1});
        if (bits > 31) throw Error("matrix rotation too large");
        e.ub(bits, 5);
        e.fb(r0, bits);
        e.fb(r1, bits);
    }
    const unsigned bits = maxSignedBits({m.translateX, m.translateY});
    if (bits > 31) throw Error("matrix translation too large");
    e.ub(bits, 5);
    e.sb(m.translateX, bits);
    e.sb(m.translateY, bits);
    e.align();
}

namespace {

void writeCx(Encoder& e, const CxForm& c, bool withAlpha) {
    e.align();
    const bool add = c.hasAdd(), mult = c.hasMult();
    e.flag(add);
    e.flag(mult);
    unsigned bits = 0;
    if (mult) bits = std::max(bits, maxSignedBits({c.multR, c.multG, c.multB, c.multA}));
    if (add) bits = std::max(bits, maxSignedBits({c.addR, c.addG, c.addB, c.addA}));
    if (bits > 15) throw Error("colour transform term too large");
    e.ub(bits, 4);
    if (mult) {
        e.sb(c.multR, bits);
        e.sb(c.multG, bits);
        e.sb(c.multB, bits);
        if (withAlpha) e.sb(c.multA, bits);
    }
    if (add) {
        e.sb(c.addR, bits);
        e.sb(c.addG, bits);
        e.sb(c.addB, bits);
        if (withAlpha) e.sb(c.addA, bits);
    }
    e.align();
}

}  // namespace

void writeCxForm(Encoder& e, const CxForm& c) {
    if (c.multA != 256 || c.addA != 0) {
        throw Error("an alpha term in a colour transform that has no alpha");
    }
    writeCx(e, c, false);
}

void writeCxFormWithAlpha(Encoder& e, const CxForm& c) {
    writeCx(e, c, true);
}

}  // namespace swfw
