/*
 * Translates between script units and the stored placement: pixels to twips, percent to matrix
 * scales, degrees to radians. Nothing but the matrix is stored for scale and rotation, so a read
 * derives them from it, and a write takes it apart, changes one part and rebuilds it with compose.
 * Sizes come from the caller's bounds callback, which lets this code serve any kind of object.
 */
#include "avm1/display_properties.h"

#include <algorithm>
#include <cmath>

#include "avm1/vm.h"

namespace avm1 {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The length of the transformed x axis, so it is never negative. A mirrored axis shows as a half
// turn in rotation instead, and compose rebuilds the same axis from the two.
double scaleX(const swf::Matrix& m) {
    return std::sqrt(m.a * m.a + m.b * m.b);
}
double scaleY(const swf::Matrix& m) {
    return std::sqrt(m.c * m.c + m.d * m.d);
}
double rotation(const swf::Matrix& m) {
    return std::atan2(m.b, m.a);
}
// The y axis has its own angle; it differs from rotation when the matrix is skewed. Both are
// passed to compose so that a change of scale keeps the skew.
double rotationY(const swf::Matrix& m) {
    return std::atan2(-m.c, m.d);
}

// Rebuilds a matrix from scales (1.0 = 100%) and rotations of its axes.
void compose(swf::Matrix& m, double sx, double sy, double rx, double ry) {
    m.a = sx * std::cos(rx);
    m.b = sx * std::sin(rx);
    m.c = -sy * std::sin(ry);
    m.d = sy * std::cos(ry);
}

}  // namespace

bool getPlacement(Vm& vm, int id, const swf::DisplayObject* d, const BoundsThrough& bounds,
                  Value& out) {
    // Stands in for the root, which has no display object and so no matrix.
    static const swf::Matrix identity;
    const swf::Matrix& m = d ? d->matrix : identity;
    switch (id) {
        case kX:
            out = m.tx / 20;
            return true;
        case kY:
            out = m.ty / 20;
            return true;
        case kXScale:
            out = scaleX(m) * 100;
            return true;
        case kYScale:
            out = scaleY(m) * 100;
            return true;
        case kRotation:
            out = rotation(m) * 180 / kPi;
            return true;
        case kAlpha:
            out = d ? d->colorTransform.aMult / 256.0 * 100 : 100.0;
            return true;
        case kVisible:
            out = Value::boolean(d ? d->visible : true);
            return true;
        case kName:
            out = vm.str(d ? d->name : "");
            return true;
        case kWidth:
        case kHeight: {
            // Measured through the object's own matrix, so its scale and rotation count in the
            // size.
            const swf::Rect r = bounds(m);
            out = (id == kWidth ? r.width() : r.height()) / 20.0;
            return true;
        }
        default:
            return false;
    }
}

bool setPlacement(Vm& vm, int id, swf::DisplayObject& d, const BoundsThrough& bounds,
                  const Value& value) {
    const double n = vm.toNumber(value);
    const bool finite = std::isfinite(n);
    swf::Matrix& m = d.matrix;
    switch (id) {
        case kX:
            // Stored in whole twips, so 10.03 becomes 201 and reads back as 10.05.
            if (finite) m.tx = std::round(n * 20);
            break;
        case kY:
            if (finite) m.ty = std::round(n * 20);
            break;
        case kXScale:
            if (finite) compose(m, n / 100, scaleY(m), rotation(m), rotationY(m));
            break;
        case kYScale:
            if (finite) compose(m, scaleX(m), n / 100, rotation(m), rotationY(m));
            break;
        case kRotation:
            if (finite) {
                // Both axes turn by the difference, which keeps any skew. From 30 degrees, writing
                // 450 is reduced to 90 and turns them by 60.
                const double turn = std::fmod(n, 360.0) * kPi / 180 - rotation(m);
                compose(m, scaleX(m), scaleY(m), rotation(m) + turn, rotationY(m) + turn);
            }
            break;
        case kAlpha:
            // 100 percent is 256, so 50 stores 128. Clamping first keeps the cast within the
            // 16-bit range.
            if (finite)
                d.colorTransform.aMult =
                    static_cast<swf::Fixed8>(std::clamp(n * 2.56, -32768.0, 32767.0));
            break;
        case kVisible:
            d.visible = vm.toBoolean(value);
            return true;
        case kName:
            d.name = vm.toStdString(value);
            return true;
        case kWidth:
        case kHeight: {
            if (!finite || n < 0) break;
            const swf::Rect r = bounds(m);
            const double size = (id == kWidth ? r.width() : r.height()) / 20.0;
            // An object without extent cannot be scaled to a size, and dividing by zero must be
            // avoided.
            if (size <= 0) break;
            // The size is set through the scale: writing 100 to an unrotated object 50 wide gives
            // a factor of 2 and doubles its x scale.
            const double factor = n / size;
            if (id == kWidth)
                compose(m, scaleX(m) * factor, scaleY(m), rotation(m), rotationY(m));
            else
                compose(m, scaleX(m), scaleY(m) * factor, rotation(m), rotationY(m));
            break;
        }
        default:
            return false;
    }
    // Visibility and name return before this point, so changing them does not set the mark.
    d.transformedByScript = true;
    return true;
}

}  // namespace avm1
