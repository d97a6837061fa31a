// What the flash.geom classes share: numbers read from members, arguments
// with defaults, the "(x=1, y=2)" form of toString, and new instances made
// through the package's constructors.
#pragma once

#include <initializer_list>
#include <utility>

#include "avm1/builtins.h"
#include "swf/types.h"

namespace avm1 {

// The side of the square that gradients of the drawing API fill, in pixels:
// the format's gradient square of 32768 twips.
constexpr double kGradientSquare = 1638.4;

inline double numberMember(Vm& vm, const Value& object, const char* name) {
    return vm.toNumber(vm.get(object, name));
}

// An argument, or `otherwise` when it is not given.
inline Value argOr(Args args, size_t i, double otherwise) {
    return i < args.size() && !args[i].isUndefined() ? args[i] : Value(otherwise);
}

// "(a=1, b=0)" from members' names, each shown under its label.
Value describeMembers(Vm& vm, const Value& self,
                      std::initializer_list<std::pair<const char*, const char*>> members);

// new flash.geom.<name>(args), found again by name each time: scripts may
// replace the classes, as they could in the Flash Player.
Value newGeom(Vm& vm, const char* name, std::initializer_list<Value> args);

// A class of the package: statics go on the constructor, methods on the
// prototype.
struct GeomClass {
    Function* constructor;
    Object* prototype;
};
GeomClass addGeomClass(Vm& vm, Object* package, const char* name, NativeFunction construct);

// A flash.geom.Matrix's members as a matrix of twips (tx and ty scaled),
// and a ColorTransform's, with what is not a finite number left as the
// identity's.
swf::Matrix matrixOf(Vm& vm, const Value& matrix);
swf::ColorTransform colorTransformOf(Vm& vm, const Value& transform);

void installPoint(Vm& vm, Object* package);
void installRectangle(Vm& vm, Object* package);

}  // namespace avm1
