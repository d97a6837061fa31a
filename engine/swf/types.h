// Small value types shared by every record: twips, fixed-point numbers,
// rectangles, matrices, colours and colour transforms.
#pragma once

#include <cstdint>

namespace swf {

// One twentieth of a pixel: the unit of every coordinate in a movie.
using Twips = int32_t;
constexpr int kTwipsPerPixel = 20;

// Signed 8.8 fixed point (256 is 1.0), kept raw so that nothing is rounded.
using Fixed8 = int16_t;
// Signed 16.16 fixed point (65536 is 1.0), kept raw.
using Fixed16 = int32_t;

constexpr double toDouble(Fixed8 value) {
    return value / 256.0;
}
constexpr double fixed16ToDouble(Fixed16 value) {
    return value / 65536.0;
}

struct Rect {
    Twips xMin = 0;
    Twips xMax = 0;
    Twips yMin = 0;
    Twips yMax = 0;

    Twips width() const { return xMax - xMin; }
    Twips height() const { return yMax - yMin; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    Twips x = 0;
    Twips y = 0;
    bool operator==(const Point&) const = default;
};

// An affine transform of twips: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// a and d are the scales, b and c the rotate/skew terms as the file stores
// them (RotateSkew0 is b, RotateSkew1 is c). Fractions of a twip appear only
// once matrices are combined; the parsed ones hold whole twips.
struct Matrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static Matrix translate(double x, double y) { return {1.0, 0.0, 0.0, 1.0, x, y}; }
    // this * other: other's transform is applied first.
    Matrix operator*(const Matrix& other) const;
    Point apply(Point p) const;
    bool operator==(const Matrix&) const = default;
};

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

// A colour transform: each channel becomes channel * mult / 256 + add,
// clamped to 0..255. Multipliers are 8.8 fixed point; CXFORM without alpha
// leaves the alpha terms at identity.
struct ColorTransform {
    Fixed8 rMult = 256;
    Fixed8 gMult = 256;
    Fixed8 bMult = 256;
    Fixed8 aMult = 256;
    int16_t rAdd = 0;
    int16_t gAdd = 0;
    int16_t bAdd = 0;
    int16_t aAdd = 0;

    // this * other: other is applied to the colour first.
    ColorTransform operator*(const ColorTransform& other) const;
    Rgba apply(Rgba c) const;
    bool isIdentity() const { return *this == ColorTransform{}; }
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace swf
