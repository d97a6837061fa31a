// flash.geom: Matrix, ColorTransform and Transform (Point and Rectangle
// have files of their own), and MovieClip.transform, through which scripts
// read and set a clip's matrix and colour transform (alone, or concatenated
// with its parents').
#include <cmath>

#include "avm1/clip_geometry.h"
#include "avm1/geom_members.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

// Matrix, in pixels as scripts see it (a clip's is in twips).

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

Affine affineOf(Vm& vm, const Value& m) {
    return {numberMember(vm, m, "a"), numberMember(vm, m, "b"),  numberMember(vm, m, "c"),
            numberMember(vm, m, "d"), numberMember(vm, m, "tx"), numberMember(vm, m, "ty")};
}

void store(Vm& vm, const Value& self, const Affine& m) {
    Object* o = self.asObject();
    if (!o) return;
    vm.set(o, "a", m.a);
    vm.set(o, "b", m.b);
    vm.set(o, "c", m.c);
    vm.set(o, "d", m.d);
    vm.set(o, "tx", m.tx);
    vm.set(o, "ty", m.ty);
}

// first, then second.
Affine then(const Affine& first, const Affine& second) {
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
}

Affine affineOf(const swf::Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx / 20, m.ty / 20};
}

swf::Matrix swfMatrixOf(const Affine& m) {
    auto finite = [](double v, double otherwise) { return std::isfinite(v) ? v : otherwise; };
    return {finite(m.a, 1),
            finite(m.b, 0),
            finite(m.c, 0),
            finite(m.d, 1),
            std::round(std::clamp(finite(m.tx, 0) * 20, -1e9, 1e9)),
            std::round(std::clamp(finite(m.ty, 0) * 20, -1e9, 1e9))};
}

Value newMatrix(Vm& vm, const Affine& m) {
    return newGeom(vm, "Matrix", {m.a, m.b, m.c, m.d, m.tx, m.ty});
}

Value matrixConstruct(Vm& vm, const Value& self, Args args) {
    store(vm, self,
          {vm.toNumber(argOr(args, 0, 1)), vm.toNumber(argOr(args, 1, 0)),
           vm.toNumber(argOr(args, 2, 0)), vm.toNumber(argOr(args, 3, 1)),
           vm.toNumber(argOr(args, 4, 0)), vm.toNumber(argOr(args, 5, 0))});
    return Value();
}

Value matrixToString(Vm& vm, const Value& self, Args) {
    return describeMembers(
        vm, self, {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}, {"tx", "tx"}, {"ty", "ty"}});
}

Value matrixClone(Vm& vm, const Value& self, Args) {
    return newMatrix(vm, affineOf(vm, self));
}

Value matrixIdentity(Vm& vm, const Value& self, Args) {
    store(vm, self, {});
    return Value();
}

Value matrixConcat(Vm& vm, const Value& self, Args args) {
    store(vm, self, then(affineOf(vm, self), affineOf(vm, arg(args, 0))));
    return Value();
}

Value matrixTranslate(Vm& vm, const Value& self, Args args) {
    Affine m = affineOf(vm, self);
    m.tx += vm.toNumber(arg(args, 0));
    m.ty += vm.toNumber(arg(args, 1));
    store(vm, self, m);
    return Value();
}

Value matrixScale(Vm& vm, const Value& self, Args args) {
    const double sx = vm.toNumber(arg(args, 0)), sy = vm.toNumber(arg(args, 1));
    store(vm, self, then(affineOf(vm, self), {sx, 0, 0, sy, 0, 0}));
    return Value();
}

Value matrixRotate(Vm& vm, const Value& self, Args args) {
    const double r = vm.toNumber(arg(args, 0));
    store(vm, self,
          then(affineOf(vm, self), {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0}));
    return Value();
}

Value matrixInvert(Vm& vm, const Value& self, Args) {
    const Affine m = affineOf(vm, self);
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        store(vm, self, {});
        return Value();
    }
    Affine inverse{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    inverse.tx = -(inverse.a * m.tx + inverse.c * m.ty);
    inverse.ty = -(inverse.b * m.tx + inverse.d * m.ty);
    store(vm, self, inverse);
    return Value();
}

Value matrixTransformPoint(Vm& vm, const Value& self, Args args) {
    const Affine m = affineOf(vm, self);
    const double x = numberMember(vm, arg(args, 0), "x"), y = numberMember(vm, arg(args, 0), "y");
    return newGeom(vm, "Point", {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty});
}

Value matrixDeltaTransformPoint(Vm& vm, const Value& self, Args args) {
    const Affine m = affineOf(vm, self);
    const double x = numberMember(vm, arg(args, 0), "x"), y = numberMember(vm, arg(args, 0), "y");
    return newGeom(vm, "Point", {m.a * x + m.c * y, m.b * x + m.d * y});
}

// createBox(scaleX, scaleY, rotation, tx, ty): as identity(), rotate(rotation),
// scale(scaleX, scaleY) and translate(tx, ty) one after the other.
Affine box(double sx, double sy, double r, double tx, double ty) {
    return {sx * std::cos(r), sy * std::sin(r), -sx * std::sin(r), sy * std::cos(r), tx, ty};
}

Value matrixCreateBox(Vm& vm, const Value& self, Args args) {
    store(vm, self,
          box(vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1)), vm.toNumber(argOr(args, 2, 0)),
              vm.toNumber(argOr(args, 3, 0)), vm.toNumber(argOr(args, 4, 0))));
    return Value();
}

// createGradientBox(width, height, rotation, tx, ty): the matrix that maps
// the gradient square of beginGradientFill (1638.4 pixels a side, centred
// on the origin) onto a box of width x height whose top left is (tx, ty).
Value matrixCreateGradientBox(Vm& vm, const Value& self, Args args) {
    const double width = vm.toNumber(arg(args, 0)), height = vm.toNumber(arg(args, 1));
    store(vm, self,
          box(width / kGradientSquare, height / kGradientSquare, vm.toNumber(argOr(args, 2, 0)),
              vm.toNumber(argOr(args, 3, 0)) + width / 2,
              vm.toNumber(argOr(args, 4, 0)) + height / 2));
    return Value();
}

// ColorTransform, multipliers as fractions and offsets in colour levels.

constexpr std::pair<const char*, int> kColorMembers[] = {
    {"redMultiplier", 1}, {"greenMultiplier", 1}, {"blueMultiplier", 1}, {"alphaMultiplier", 1},
    {"redOffset", 0},     {"greenOffset", 0},     {"blueOffset", 0},     {"alphaOffset", 0},
};

Value colorConstruct(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value();
    size_t i = 0;
    for (const auto& [name, otherwise] : kColorMembers)
        vm.set(o, name, argOr(args, i++, otherwise));
    return Value();
}

Value colorToString(Vm& vm, const Value& self, Args) {
    return describeMembers(vm, self,
                           {{"redMultiplier", "redMultiplier"},
                            {"greenMultiplier", "greenMultiplier"},
                            {"blueMultiplier", "blueMultiplier"},
                            {"alphaMultiplier", "alphaMultiplier"},
                            {"redOffset", "redOffset"},
                            {"greenOffset", "greenOffset"},
                            {"blueOffset", "blueOffset"},
                            {"alphaOffset", "alphaOffset"}});
}

struct Tint {
    double mult[4] = {1, 1, 1, 1};
    double add[4] = {0, 0, 0, 0};
};

Tint tintOf(Vm& vm, const Value& t) {
    Tint out;
    for (int i = 0; i < 4; ++i) {
        out.mult[i] = numberMember(vm, t, kColorMembers[i].first);
        out.add[i] = numberMember(vm, t, kColorMembers[4 + i].first);
    }
    return out;
}

Tint tintOf(const swf::ColorTransform& c) {
    return {{c.rMult / 256.0, c.gMult / 256.0, c.bMult / 256.0, c.aMult / 256.0},
            {double(c.rAdd), double(c.gAdd), double(c.bAdd), double(c.aAdd)}};
}

swf::ColorTransform swfTintOf(const Tint& t) {
    auto mult = [](double v) {
        return swf::Fixed8(std::isfinite(v) ? std::clamp(std::round(v * 256), -32768.0, 32767.0)
                                            : 256);
    };
    auto add = [](double v) {
        return int16_t(std::isfinite(v) ? std::clamp(std::round(v), -32768.0, 32767.0) : 0);
    };
    swf::ColorTransform c;
    c.rMult = mult(t.mult[0]);
    c.gMult = mult(t.mult[1]);
    c.bMult = mult(t.mult[2]);
    c.aMult = mult(t.mult[3]);
    c.rAdd = add(t.add[0]);
    c.gAdd = add(t.add[1]);
    c.bAdd = add(t.add[2]);
    c.aAdd = add(t.add[3]);
    return c;
}

// inner, then outer.
Tint then(const Tint& inner, const Tint& outer) {
    Tint out;
    for (int i = 0; i < 4; ++i) {
        out.mult[i] = inner.mult[i] * outer.mult[i];
        out.add[i] = inner.add[i] * outer.mult[i] + outer.add[i];
    }
    return out;
}

Value newColorTransform(Vm& vm, const Tint& t) {
    return newGeom(
        vm, "ColorTransform",
        {t.mult[0], t.mult[1], t.mult[2], t.mult[3], t.add[0], t.add[1], t.add[2], t.add[3]});
}

void store(Vm& vm, const Value& self, const Tint& t) {
    Object* o = self.asObject();
    if (!o) return;
    for (int i = 0; i < 4; ++i) {
        vm.set(o, kColorMembers[i].first, t.mult[i]);
        vm.set(o, kColorMembers[4 + i].first, t.add[i]);
    }
}

Value colorConcat(Vm& vm, const Value& self, Args args) {
    store(vm, self, then(tintOf(vm, arg(args, 0)), tintOf(vm, self)));
    return Value();
}

Value colorRgb(Vm& vm, const Value& self, Args) {
    auto level = [&](const char* name) {
        return uint32_t(std::clamp(numberMember(vm, self, name), 0.0, 255.0));
    };
    return double(level("redOffset") << 16 | level("greenOffset") << 8 | level("blueOffset"));
}

Value setColorRgb(Vm& vm, const Value& self, Args args) {
    const uint32_t rgb = vm.toUint32(arg(args, 0));
    Object* o = self.asObject();
    if (!o) return Value();
    vm.set(o, "redMultiplier", 0);
    vm.set(o, "greenMultiplier", 0);
    vm.set(o, "blueMultiplier", 0);
    vm.set(o, "redOffset", double(rgb >> 16 & 0xFF));
    vm.set(o, "greenOffset", double(rgb >> 8 & 0xFF));
    vm.set(o, "blueOffset", double(rgb & 0xFF));
    return Value();
}

// Transform(clip)

ClipObject* clipOf(Vm& vm, const Value& transform) {
    auto* c = dynamic_cast<ClipObject*>(vm.get(transform, "__clip").asObject());
    return c && c->instance && c->instance->owner() ? c : nullptr;
}

Value transformConstruct(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.asObject()) vm.define(o, "__clip", arg(args, 0));
    return Value();
}

Value transformMatrix(Vm& vm, const Value& self, Args) {
    ClipObject* c = clipOf(vm, self);
    return c ? newMatrix(vm, affineOf(c->instance->owner()->matrix)) : Value();
}

Value setTransformMatrix(Vm& vm, const Value& self, Args args) {
    ClipObject* c = clipOf(vm, self);
    if (!c || !arg(args, 0).isObject()) return Value();
    swf::DisplayObject* d = c->instance->owner();
    d->matrix = swfMatrixOf(affineOf(vm, args[0]));
    d->transformedByScript = true;
    return Value();
}

Value transformColor(Vm& vm, const Value& self, Args) {
    ClipObject* c = clipOf(vm, self);
    return c ? newColorTransform(vm, tintOf(c->instance->owner()->colorTransform)) : Value();
}

Value setTransformColor(Vm& vm, const Value& self, Args args) {
    ClipObject* c = clipOf(vm, self);
    if (!c || !arg(args, 0).isObject()) return Value();
    swf::DisplayObject* d = c->instance->owner();
    d->colorTransform = swfTintOf(tintOf(vm, args[0]));
    d->transformedByScript = true;
    return Value();
}

Value concatenatedMatrix(Vm& vm, const Value& self, Args) {
    ClipObject* c = clipOf(vm, self);
    return c ? newMatrix(vm, affineOf(c->globalMatrix())) : Value();
}

Value concatenatedColor(Vm& vm, const Value& self, Args) {
    ClipObject* c = clipOf(vm, self);
    if (!c) return Value();
    Tint t;
    for (const swf::TimelineInstance* i = c->instance; i && i->owner(); i = i->parent())
        t = then(t, tintOf(i->owner()->colorTransform));
    return newColorTransform(vm, t);
}

Value pixelBounds(Vm& vm, const Value& self, Args) {
    ClipObject* c = clipOf(vm, self);
    if (!c) return Value();
    const swf::Rect r = transformedBounds(c->stage.movie(), *c->instance, c->globalMatrix());
    return newGeom(vm, "Rectangle",
                   {std::floor(r.xMin / 20.0), std::floor(r.yMin / 20.0),
                    std::ceil(r.xMax / 20.0) - std::floor(r.xMin / 20.0),
                    std::ceil(r.yMax / 20.0) - std::floor(r.yMin / 20.0)});
}

// MovieClip.transform: a new Transform of the clip each time; setting one
// copies its matrix and colour transform.
Value clipTransform(Vm& vm, const Value& self, Args) {
    return newGeom(vm, "Transform", {self});
}

Value setClipTransform(Vm& vm, const Value& self, Args args) {
    if (!arg(args, 0).isObject()) return Value();
    Value mine = clipTransform(vm, self, {});
    Value matrix = vm.get(args[0], "matrix"), color = vm.get(args[0], "colorTransform");
    if (matrix.isObject()) setTransformMatrix(vm, mine, Args(&matrix, 1));
    if (color.isObject()) setTransformColor(vm, mine, Args(&color, 1));
    return Value();
}

}  // namespace

Value describeMembers(Vm& vm, const Value& self,
                      std::initializer_list<std::pair<const char*, const char*>> members) {
    std::string out = "(";
    bool first = true;
    for (const auto& [label, name] : members) {
        if (!first) out += ", ";
        first = false;
        out += std::string(label) + "=" + vm.toStdString(vm.get(self, name));
    }
    return vm.str(out + ")");
}

swf::Matrix matrixOf(Vm& vm, const Value& matrix) {
    return swfMatrixOf(affineOf(vm, matrix));
}

swf::ColorTransform colorTransformOf(Vm& vm, const Value& transform) {
    return swfTintOf(tintOf(vm, transform));
}

Value newGeom(Vm& vm, const char* name, std::initializer_list<Value> args) {
    const Value flash = vm.get(vm.global, "flash");
    std::vector<Value> list(args);
    return vm.construct(vm.get(vm.get(flash, "geom"), name), list);
}

GeomClass addGeomClass(Vm& vm, Object* package, const char* name, NativeFunction construct) {
    Object* prototype = vm.newObject();
    Function* constructor = vm.newClass(construct, nullptr, prototype);
    vm.define(package, name, constructor);
    return {constructor, prototype};
}

void installGeom(Stage& stage) {
    Vm& vm = stage.vm();
    Object* flash = flashPackage(vm);
    Object* geom = vm.newObject();
    vm.define(flash, "geom", geom);

    installPoint(vm, geom);
    installRectangle(vm, geom);

    Object* matrix = addGeomClass(vm, geom, "Matrix", matrixConstruct).prototype;
    vm.defineMethod(matrix, "toString", matrixToString);
    vm.defineMethod(matrix, "clone", matrixClone);
    vm.defineMethod(matrix, "identity", matrixIdentity);
    vm.defineMethod(matrix, "concat", matrixConcat);
    vm.defineMethod(matrix, "translate", matrixTranslate);
    vm.defineMethod(matrix, "scale", matrixScale);
    vm.defineMethod(matrix, "rotate", matrixRotate);
    vm.defineMethod(matrix, "invert", matrixInvert);
    vm.defineMethod(matrix, "transformPoint", matrixTransformPoint);
    vm.defineMethod(matrix, "deltaTransformPoint", matrixDeltaTransformPoint);
    vm.defineMethod(matrix, "createBox", matrixCreateBox);
    vm.defineMethod(matrix, "createGradientBox", matrixCreateGradientBox);

    Object* color = addGeomClass(vm, geom, "ColorTransform", colorConstruct).prototype;
    vm.defineMethod(color, "toString", colorToString);
    vm.defineMethod(color, "concat", colorConcat);
    defineAccessor(vm, color, "rgb", colorRgb, setColorRgb);

    Object* transform = addGeomClass(vm, geom, "Transform", transformConstruct).prototype;
    defineAccessor(vm, transform, "matrix", transformMatrix, setTransformMatrix);
    defineAccessor(vm, transform, "colorTransform", transformColor, setTransformColor);
    defineAccessor(vm, transform, "concatenatedMatrix", concatenatedMatrix);
    defineAccessor(vm, transform, "concatenatedColorTransform", concatenatedColor);
    defineAccessor(vm, transform, "pixelBounds", pixelBounds);

    defineAccessor(vm, vm.movieClipProto, "transform", clipTransform, setClipTransform);
}

}  // namespace avm1
