// flash.geom.Rectangle: x, y, width and height, the edges and corners
// derived from them (setting an edge moves it and keeps the opposite one),
// tests of points and rectangles, and the set operations. A rectangle with
// no area is empty.
#include <algorithm>

#include "avm1/geom_members.h"

namespace avm1 {

namespace {

// A working copy of the four members as plain numbers. Changing a Box does nothing to the script
// object until store writes it back.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Written as a negated test so that a NaN size counts as empty, just as zero and negative
    // sizes do.
    bool empty() const { return !(width > 0 && height > 0); }
};

// The members are read in the order x, y, width, height, since a braced list is evaluated from
// left to right.
Box boxOf(Vm& vm, const Value& r) {
    return {numberMember(vm, r, "x"), numberMember(vm, r, "y"), numberMember(vm, r, "width"),
            numberMember(vm, r, "height")};
}

// All four members are written, including those the caller left unchanged. A self that is not an
// object is ignored, so the setters need no check of their own.
void store(Vm& vm, const Value& self, const Box& b) {
    Object* o = self.asObject();
    if (!o) return;
    vm.set(o, "x", b.x);
    vm.set(o, "y", b.y);
    vm.set(o, "width", b.width);
    vm.set(o, "height", b.height);
}

Value newRectangle(Vm& vm, const Box& b) {
    return newGeom(vm, "Rectangle", {b.x, b.y, b.width, b.height});
}

// Values left out default to 0, so a rectangle made with only x and y has no size and is empty.
Value rectangleConstruct(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.asObject()) {
        vm.set(o, "x", argOr(args, 0, 0));
        vm.set(o, "y", argOr(args, 1, 0));
        vm.set(o, "width", argOr(args, 2, 0));
        vm.set(o, "height", argOr(args, 3, 0));
    }
    return Value();
}

Value rectangleToString(Vm& vm, const Value& self, Args) {
    return describeMembers(vm, self, {{"x", "x"}, {"y", "y"}, {"w", "width"}, {"h", "height"}});
}

Value rectangleClone(Vm& vm, const Value& self, Args) {
    return newRectangle(vm, boxOf(vm, self));
}

// Edges and corners.

Value left(Vm& vm, const Value& self, Args) {
    return boxOf(vm, self).x;
}

Value setLeft(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    const double x = vm.toNumber(arg(args, 0));
    // The width must be adjusted while b.x still holds the old edge. With x = 10 and width = 20,
    // setting left to 15 gives width 15 and x 15, so the right edge stays at 30. An edge moved
    // past the right one gives a negative width, which is kept and counts as empty.
    b.width += b.x - x;
    b.x = x;
    store(vm, self, b);
    return Value();
}

Value top(Vm& vm, const Value& self, Args) {
    return boxOf(vm, self).y;
}

Value setTop(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    const double y = vm.toNumber(arg(args, 0));
    // As in setLeft, the height takes up the difference before b.y is overwritten, so the bottom
    // edge stays in place.
    b.height += b.y - y;
    b.y = y;
    store(vm, self, b);
    return Value();
}

Value right(Vm& vm, const Value& self, Args) {
    return boxOf(vm, self).right();
}

Value setRight(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    // The x stays and only the width follows: with x = 10, setting right to 25 gives width 15. A
    // value below x gives a negative width.
    b.width = vm.toNumber(arg(args, 0)) - b.x;
    store(vm, self, b);
    return Value();
}

Value bottom(Vm& vm, const Value& self, Args) {
    return boxOf(vm, self).bottom();
}

Value setBottom(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    // The y stays and the height is measured from it, so a bottom above the top gives a negative
    // height.
    b.height = vm.toNumber(arg(args, 0)) - b.y;
    store(vm, self, b);
    return Value();
}

Value topLeft(Vm& vm, const Value& self, Args) {
    const Box b = boxOf(vm, self);
    return newGeom(vm, "Point", {b.x, b.y});
}

// Moves the left and top edges together and keeps the bottom right corner. For (0, 0, 10, 10) and
// a new corner (2, 3), the result is (2, 3, 8, 7).
Value setTopLeft(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    const double x = numberMember(vm, arg(args, 0), "x"), y = numberMember(vm, arg(args, 0), "y");
    b.width += b.x - x;
    b.height += b.y - y;
    b.x = x;
    b.y = y;
    store(vm, self, b);
    return Value();
}

// The corner is a new Point, so changing it does not move the rectangle; assigning a point to the
// property does.
Value bottomRight(Vm& vm, const Value& self, Args) {
    const Box b = boxOf(vm, self);
    return newGeom(vm, "Point", {b.right(), b.bottom()});
}

// The top left corner stays, and the size becomes the distance from it to the given point.
Value setBottomRight(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    b.width = numberMember(vm, arg(args, 0), "x") - b.x;
    b.height = numberMember(vm, arg(args, 0), "y") - b.y;
    store(vm, self, b);
    return Value();
}

// The size travels as a Point, with the width in x and the height in y; setSize reads it the same
// way.
Value size(Vm& vm, const Value& self, Args) {
    const Box b = boxOf(vm, self);
    return newGeom(vm, "Point", {b.width, b.height});
}

Value setSize(Vm& vm, const Value& self, Args args) {
    Box b = boxOf(vm, self);
    b.width = numberMember(vm, arg(args, 0), "x");
    b.height = numberMember(vm, arg(args, 0), "y");
    store(vm, self, b);
    return Value();
}

// Tests.

Value rectangleIsEmpty(Vm& vm, const Value& self, Args) {
    return Value::boolean(boxOf(vm, self).empty());
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so rectangles
// laid side by side never share a point. In (0, 0, 10, 10) the point (0, 0) is inside and (10, 5)
// is not. A rectangle without area contains no point.
bool containsPoint(const Box& b, double x, double y) {
    return x >= b.x && x < b.right() && y >= b.y && y < b.bottom();
}

Value rectangleContains(Vm& vm, const Value& self, Args args) {
    return Value::boolean(
        containsPoint(boxOf(vm, self), vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1))));
}

// The same test as contains, with the coordinates taken from one point argument instead of two
// numbers.
Value rectangleContainsPoint(Vm& vm, const Value& self, Args args) {
    return Value::boolean(containsPoint(boxOf(vm, self), numberMember(vm, arg(args, 0), "x"),
                                        numberMember(vm, arg(args, 0), "y")));
}

Value rectangleContainsRectangle(Vm& vm, const Value& self, Args args) {
    const Box outer = boxOf(vm, self), inner = boxOf(vm, arg(args, 0));
    // Unlike the test for points, all four edges may coincide, so a rectangle with an ordinary
    // size contains itself. An empty inner rectangle gets no special treatment: one of zero size
    // at (10, 10) lies within (0, 0, 10, 10).
    return Value::boolean(inner.x >= outer.x && inner.y >= outer.y &&
                          inner.right() <= outer.right() && inner.bottom() <= outer.bottom());
}

Value rectangleEquals(Vm& vm, const Value& self, Args args) {
    if (!arg(args, 0).isObject()) return Value::boolean(false);
    // args[0] can be indexed directly because a missing argument has already been turned away by
    // the check above.
    const Box a = boxOf(vm, self), b = boxOf(vm, args[0]);
    return Value::boolean(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

// The common part, or an empty rectangle at the origin when there is none.
Box intersection(const Box& a, const Box& b) {
    // The overlap begins at the greater of the near edges and ends at the lesser of the far ones.
    // For (0, 0, 10, 10) and (5, 5, 10, 10) it runs from 5 to 10 both ways, giving (5, 5, 5, 5).
    const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const double right = std::min(a.right(), b.right());
    const double bottom = std::min(a.bottom(), b.bottom());
    // Rectangles that merely touch have right equal to left, or bottom equal to top, and so have
    // no common part.
    if (!(right > left && bottom > top)) return {};
    return {left, top, right - left, bottom - top};
}

Value rectangleIntersection(Vm& vm, const Value& self, Args args) {
    return newRectangle(vm, intersection(boxOf(vm, self), boxOf(vm, arg(args, 0))));
}

// Defined through intersection so that the two agree: rectangles that only share an edge do not
// intersect.
Value rectangleIntersects(Vm& vm, const Value& self, Args args) {
    return Value::boolean(!intersection(boxOf(vm, self), boxOf(vm, arg(args, 0))).empty());
}

// The smallest rectangle holding both; an empty one adds nothing.
Value rectangleUnion(Vm& vm, const Value& self, Args args) {
    const Box a = boxOf(vm, self), b = boxOf(vm, arg(args, 0));
    // Empty rectangles are dealt with first because they still have a position, which would
    // otherwise stretch the result. If both are empty, the result is a copy of the argument.
    if (a.empty()) return newRectangle(vm, b);
    if (b.empty()) return newRectangle(vm, a);
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    // The sizes are the outermost far edges less the outermost near ones: (0, 0, 10, 10) and (20,
    // 5, 10, 10) give (0, 0, 30, 15).
    return newRectangle(vm, {left, top, std::max(a.right(), b.right()) - left,
                             std::max(a.bottom(), b.bottom()) - top});
}

// Changes in place.

void inflate(Vm& vm, const Value& self, double dx, double dy) {
    Box b = boxOf(vm, self);
    // Each edge moves outward by dx or dy, so the size grows by twice that and the centre stays.
    // With x = 10, width = 20 and dx = 5, x becomes 5 and the width 30. Negative amounts shrink
    // the rectangle, and the size may fall below zero.
    store(vm, self, {b.x - dx, b.y - dy, b.width + 2 * dx, b.height + 2 * dy});
}

Value rectangleInflate(Vm& vm, const Value& self, Args args) {
    inflate(vm, self, vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1)));
    return Value();
}

// Differs from rectangleInflate only in where the amounts come from: the x and y of one point
// argument.
Value rectangleInflatePoint(Vm& vm, const Value& self, Args args) {
    inflate(vm, self, numberMember(vm, arg(args, 0), "x"), numberMember(vm, arg(args, 0), "y"));
    return Value();
}

void offset(Vm& vm, const Value& self, double dx, double dy) {
    Box b = boxOf(vm, self);
    // Only the position moves; the size goes along unchanged because store needs a whole Box.
    store(vm, self, {b.x + dx, b.y + dy, b.width, b.height});
}

Value rectangleOffset(Vm& vm, const Value& self, Args args) {
    offset(vm, self, vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1)));
    return Value();
}

Value rectangleOffsetPoint(Vm& vm, const Value& self, Args args) {
    offset(vm, self, numberMember(vm, arg(args, 0), "x"), numberMember(vm, arg(args, 0), "y"));
    return Value();
}

Value rectangleSetEmpty(Vm& vm, const Value& self, Args) {
    // The braces make a Box with its default zeros, so the position is reset to the origin along
    // with the size.
    store(vm, self, {});
    return Value();
}

}  // namespace

// Only the prototype is kept from addGeomClass, as nothing is added to the constructor. Edges,
// corners and size are accessors computed from the four stored members, so they cannot disagree
// with them; each has a setter that writes those members back.
void installRectangle(Vm& vm, Object* package) {
    Object* p = addGeomClass(vm, package, "Rectangle", rectangleConstruct).prototype;
    vm.defineMethod(p, "toString", rectangleToString);
    vm.defineMethod(p, "clone", rectangleClone);
    vm.defineMethod(p, "isEmpty", rectangleIsEmpty);
    vm.defineMethod(p, "setEmpty", rectangleSetEmpty);
    vm.defineMethod(p, "contains", rectangleContains);
    vm.defineMethod(p, "containsPoint", rectangleContainsPoint);
    vm.defineMethod(p, "containsRectangle", rectangleContainsRectangle);
    vm.defineMethod(p, "equals", rectangleEquals);
    vm.defineMethod(p, "intersection", rectangleIntersection);
    vm.defineMethod(p, "intersects", rectangleIntersects);
    vm.defineMethod(p, "union", rectangleUnion);
    vm.defineMethod(p, "inflate", rectangleInflate);
    vm.defineMethod(p, "inflatePoint", rectangleInflatePoint);
    vm.defineMethod(p, "offset", rectangleOffset);
    vm.defineMethod(p, "offsetPoint", rectangleOffsetPoint);
    defineAccessor(vm, p, "left", left, setLeft);
    defineAccessor(vm, p, "top", top, setTop);
    defineAccessor(vm, p, "right", right, setRight);
    defineAccessor(vm, p, "bottom", bottom, setBottom);
    defineAccessor(vm, p, "topLeft", topLeft, setTopLeft);
    defineAccessor(vm, p, "bottomRight", bottomRight, setBottomRight);
    defineAccessor(vm, p, "size", size, setSize);
}

}  // namespace avm1
