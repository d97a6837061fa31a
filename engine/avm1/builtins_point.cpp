// flash.geom.Point: a pair of coordinates with vector arithmetic; the
// results are new points, except offset and normalize, which change this
// one.
#include <cmath>

#include "avm1/geom_members.h"

namespace avm1 {

namespace {

// No class is checked here or in yOf, so the functions below work on the members x and y of
// whatever value they are given.
double xOf(Vm& vm, const Value& point) {
    return numberMember(vm, point, "x");
}

double yOf(Vm& vm, const Value& point) {
    return numberMember(vm, point, "y");
}

Value newPoint(Vm& vm, double x, double y) {
    return newGeom(vm, "Point", {x, y});
}

// Coordinates left out default to 0, so a Point made with only 5 is (5, 0).
Value pointConstruct(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.asObject()) {
        vm.set(o, "x", argOr(args, 0, 0));
        vm.set(o, "y", argOr(args, 1, 0));
    }
    return Value();
}

Value pointToString(Vm& vm, const Value& self, Args) {
    return describeMembers(vm, self, {{"x", "x"}, {"y", "y"}});
}

Value pointClone(Vm& vm, const Value& self, Args) {
    return newPoint(vm, xOf(vm, self), yOf(vm, self));
}

// Neither operand is changed: (1, 2) plus (3, 4) gives a new point (4, 6).
Value pointAdd(Vm& vm, const Value& self, Args args) {
    const Value other = arg(args, 0);
    return newPoint(vm, xOf(vm, self) + xOf(vm, other), yOf(vm, self) + yOf(vm, other));
}

Value pointSubtract(Vm& vm, const Value& self, Args args) {
    const Value other = arg(args, 0);
    return newPoint(vm, xOf(vm, self) - xOf(vm, other), yOf(vm, self) - yOf(vm, other));
}

// Only another object with equal coordinates is equal; a missing argument
// is not.
Value pointEquals(Vm& vm, const Value& self, Args args) {
    const Value other = arg(args, 0);
    if (!other.isObject()) return Value::boolean(false);
    // The comparison is exact, with no tolerance, and a NaN coordinate makes a point unequal even
    // to itself.
    return Value::boolean(xOf(vm, self) == xOf(vm, other) && yOf(vm, self) == yOf(vm, other));
}

// The length is worked out afresh at each read, so it follows any change of x or y. It is
// installed without a setter.
Value pointLength(Vm& vm, const Value& self, Args) {
    return std::hypot(xOf(vm, self), yOf(vm, self));
}

// Scales the point to the given length; a zero point stays where it is.
Value pointNormalize(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    // Both coordinates are read before either is stored, so the length and the scale come from the
    // old point.
    const double x = xOf(vm, self), y = yOf(vm, self);
    const double length = std::hypot(x, y);
    // A zero length has to leave here, since the division below would yield an infinite or NaN
    // scale.
    if (!o || length == 0) return Value();
    // For (3, 4) and a requested length of 10, the scale is 10 / 5 = 2 and the point becomes (6,
    // 8). A negative length turns it to the opposite direction.
    const double scale = vm.toNumber(arg(args, 0)) / length;
    vm.set(o, "x", x * scale);
    vm.set(o, "y", y * scale);
    return Value();
}

// The point itself is changed and nothing is returned, unlike add, which leaves it alone and
// returns a new one.
Value pointOffset(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.asObject()) {
        vm.set(o, "x", xOf(vm, self) + vm.toNumber(arg(args, 0)));
        vm.set(o, "y", yOf(vm, self) + vm.toNumber(arg(args, 1)));
    }
    return Value();
}

// Point.distance(a, b)
Value pointDistance(Vm& vm, const Value&, Args args) {
    const Value a = arg(args, 0), b = arg(args, 1);
    return std::hypot(xOf(vm, a) - xOf(vm, b), yOf(vm, a) - yOf(vm, b));
}

// Point.interpolate(a, b, f): a at f = 1, b at f = 0.
Value pointInterpolate(Vm& vm, const Value&, Args args) {
    const Value a = arg(args, 0), b = arg(args, 1);
    const double f = vm.toNumber(arg(args, 2));
    const double bx = xOf(vm, b), by = yOf(vm, b);
    // The walk starts at b and covers the fraction f of the way to a: from b = (0, 0) to a = (10,
    // 0), f = 0.25 gives (2.5, 0). The fraction is not clamped, so f = 2 goes beyond a, to (20,
    // 0).
    return newPoint(vm, bx + (xOf(vm, a) - bx) * f, by + (yOf(vm, a) - by) * f);
}

// Point.polar(length, angle in radians)
Value pointPolar(Vm& vm, const Value&, Args args) {
    const double length = vm.toNumber(arg(args, 0)), angle = vm.toNumber(arg(args, 1));
    // A length of 2 at an angle of 0 gives (2, 0); at pi / 2 it gives (0, 2), up to rounding.
    return newPoint(vm, length * std::cos(angle), length * std::sin(angle));
}

}  // namespace

// Methods that work on an instance go on the prototype; distance, interpolate and polar go on the
// constructor because they take all their input as arguments.
void installPoint(Vm& vm, Object* package) {
    const GeomClass point = addGeomClass(vm, package, "Point", pointConstruct);
    vm.defineMethod(point.prototype, "toString", pointToString);
    vm.defineMethod(point.prototype, "clone", pointClone);
    vm.defineMethod(point.prototype, "add", pointAdd);
    vm.defineMethod(point.prototype, "subtract", pointSubtract);
    vm.defineMethod(point.prototype, "equals", pointEquals);
    vm.defineMethod(point.prototype, "normalize", pointNormalize);
    vm.defineMethod(point.prototype, "offset", pointOffset);
    defineAccessor(vm, point.prototype, "length", pointLength);
    vm.defineMethod(point.constructor, "distance", pointDistance);
    vm.defineMethod(point.constructor, "interpolate", pointInterpolate);
    vm.defineMethod(point.constructor, "polar", pointPolar);
}

}  // namespace avm1
