// The basic records that tags are built from: colours, rectangles, matrices and
// colour transforms. Coordinates are in twips (1/20 pixel) throughout.
#pragma once

#include <cmath>
#include <cstdint>

#include "swfwriter/encoder.h"

namespace swfw {

// Twips from pixels, rounded to the nearest twip.
inline int32_t px(double pixels) {
    return static_cast<int32_t>(std::lround(pixels * 20.0));
}

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// 0xRRGGBB, opaque.
inline Rgba rgb(uint32_t hex) {
    return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
            static_cast<uint8_t>(hex), 255};
}
inline Rgba rgba(uint32_t hex, uint8_t alpha) {
    Rgba c = rgb(hex);
    c.a = alpha;
    return c;
}

// RGB: refuses a colour that is not opaque, since the field cannot keep alpha.
void writeRgb(Encoder& e, Rgba c);
void writeRgba(Encoder& e, Rgba c);

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool operator==(const Rect&) const = default;
    bool empty() const { return xMax < xMin || yMax < yMin; }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& other) const;
    Rect grown(int32_t by) const { return {xMin - by, xMax + by, yMin - by, yMax + by}; }
};

// A rectangle that holds nothing yet (for accumulating bounds).
inline Rect emptyRect() {
    return {1, 0, 1, 0};
}

void writeRect(Encoder& e, const Rect& r);

// x' = scaleX * x + rotateSkew1 * y + translateX
// y' = rotateSkew0 * x + scaleY * y + translateY
struct Matrix {
    double scaleX = 1, rotateSkew0 = 0, rotateSkew1 = 0, scaleY = 1;
    int32_t translateX = 0, translateY = 0;

    static Matrix translate(int32_t x, int32_t y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy, int32_t x = 0, int32_t y = 0) {
        return {sx, 0, 0, sy, x, y};
    }
    // Turns by the angle in degrees (clockwise on screen, where y points down),
    // scales by s, then moves to (x, y).
    static Matrix rotate(double degrees, double s = 1, int32_t x = 0, int32_t y = 0);
    // This transform applied after `inner`.
    Matrix after(const Matrix& inner) const;
    bool operator==(const Matrix&) const = default;
};

void writeMatrix(Encoder& e, const Matrix& m);

// Multipliers are 8.8 fixed point (256 is 1.0); additions are added after.
struct CxForm {
    int32_t multR = 256, multG = 256, multB = 256, multA = 256;
    int32_t addR = 0, addG = 0, addB = 0, addA = 0;

    static CxForm alpha(double a) {
        CxForm c;
        c.multA = static_cast<int32_t>(std::lround(a * 256));
        return c;
    }
    static CxForm tint(Rgba add) {
        CxForm c;
        c.addR = add.r;
        c.addG = add.g;
        c.addB = add.b;
        return c;
    }
    bool hasMult() const { return multR != 256 || multG != 256 || multB != 256 || multA != 256; }
    bool hasAdd() const { return addR != 0 || addG != 0 || addB != 0 || addA != 0; }
    bool operator==(const CxForm&) const = default;
};

// CXFORM (no alpha terms; refuses alpha terms other than the identity) and
// CXFORMWITHALPHA.
void writeCxForm(Encoder& e, const CxForm& c);
void writeCxFormWithAlpha(Encoder& e, const CxForm& c);

}  // namespace swfw
