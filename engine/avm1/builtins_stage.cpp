// What a stage adds to the language: MovieClip, Key, Mouse, Stage, Color.
#include <algorithm>
#include <cmath>

#include "avm1/builtins.h"
#include "avm1/button_object.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

Stage* stageOf(Vm& vm) {
    return static_cast<Stage*>(vm.host);
}

Value keyIsDown(Vm& vm, const Value&, Args args) {
    return Value::boolean(stageOf(vm)->isKeyDown(vm.toUint32(arg(args, 0))));
}

Value keyIsToggled(Vm& vm, const Value&, Args args) {
    return Value::boolean(stageOf(vm)->isKeyToggled(vm.toUint32(arg(args, 0))));
}

// One movie plays in the control: no other movie could be denied the key.
Value keyIsAccessible(Vm&, const Value&, Args) {
    return Value::boolean(true);
}

Value keyGetCode(Vm& vm, const Value&, Args) {
    return double(stageOf(vm)->lastKey());
}

Value keyGetAscii(Vm& vm, const Value&, Args) {
    return double(stageOf(vm)->lastCharacter());
}

// Mouse.show() and Mouse.hide(): 1 when the pointer was shown before, else 0.
template <bool hide>
Value showMouse(Vm& vm, const Value&, Args) {
    Stage* stage = stageOf(vm);
    const bool wasShown = !stage->pointerHidden;
    stage->pointerHidden = hide;
    return wasShown ? 1.0 : 0.0;
}

// Color(target): the target clip's colour transform.
ClipObject* colorTarget(Vm& vm, const Value& self) {
    auto* c = dynamic_cast<ClipObject*>(vm.get(self, "__target").asObject());
    return c && c->instance && c->instance->owner() ? c : nullptr;
}

Value colorConstruct(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.asObject()) vm.define(o, "__target", arg(args, 0));
    return Value();
}

Value setRgb(Vm& vm, const Value& self, Args args) {
    ClipObject* c = colorTarget(vm, self);
    if (!c) return Value();
    uint32_t rgb = vm.toUint32(arg(args, 0));
    swf::ColorTransform& cx = c->instance->owner()->colorTransform;
    cx.rMult = cx.gMult = cx.bMult = 0;
    cx.rAdd = int16_t(rgb >> 16 & 0xFF);
    cx.gAdd = int16_t(rgb >> 8 & 0xFF);
    cx.bAdd = int16_t(rgb & 0xFF);
    c->instance->owner()->transformedByScript = true;
    return Value();
}

Value getRgb(Vm& vm, const Value& self, Args) {
    ClipObject* c = colorTarget(vm, self);
    if (!c) return Value();
    const swf::ColorTransform& cx = c->instance->owner()->colorTransform;
    return double((uint32_t(cx.rAdd & 0xFF) << 16) | (uint32_t(cx.gAdd & 0xFF) << 8) |
                  uint32_t(cx.bAdd & 0xFF));
}

// The members of Color's transform objects: multipliers as percentages
// (stored as 8.8) and offsets.
struct TransformMember {
    const char* name;
    int16_t swf::ColorTransform::*field;
    double perUnit;
};
constexpr TransformMember kTransformMembers[] = {
    {"ra", &swf::ColorTransform::rMult, 2.56}, {"ga", &swf::ColorTransform::gMult, 2.56},
    {"ba", &swf::ColorTransform::bMult, 2.56}, {"aa", &swf::ColorTransform::aMult, 2.56},
    {"rb", &swf::ColorTransform::rAdd, 1},     {"gb", &swf::ColorTransform::gAdd, 1},
    {"bb", &swf::ColorTransform::bAdd, 1},     {"ab", &swf::ColorTransform::aAdd, 1},
};

Value setTransform(Vm& vm, const Value& self, Args args) {
    ClipObject* c = colorTarget(vm, self);
    Object* t = arg(args, 0).asObject();
    if (!c || !t) return Value();
    swf::ColorTransform& cx = c->instance->owner()->colorTransform;
    for (const TransformMember& m : kTransformMembers) {
        if (!vm.hasProperty(t, vm.heap.intern(m.name))) continue;
        const double v = vm.toNumber(vm.get(t, m.name));
        if (std::isfinite(v)) cx.*m.field = int16_t(std::clamp(v * m.perUnit, -32768.0, 32767.0));
    }
    c->instance->owner()->transformedByScript = true;
    return Value();
}

Value getTransform(Vm& vm, const Value& self, Args) {
    ClipObject* c = colorTarget(vm, self);
    if (!c) return Value();
    const swf::ColorTransform& cx = c->instance->owner()->colorTransform;
    Object* o = vm.newObject();
    for (const TransformMember& m : kTransformMembers) vm.set(o, m.name, cx.*m.field / m.perUnit);
    return o;
}

Value movieClipConstruct(Vm&, const Value&, Args) {
    return Value();
}

Value buttonGetDepth(Vm&, const Value& self, Args) {
    auto* b = dynamic_cast<ButtonObject*>(self.asObject());
    swf::DisplayObject* d = b ? b->placed() : nullptr;
    return d ? Value(double(d->depth - swf::kScriptDepths)) : Value();
}

Value getVersion(Vm& vm, const Value&, Args) {
    return vm.heap.intern(kPlayerVersion);
}

}  // namespace

void installStageBuiltins(Stage& stage) {
    Vm& vm = stage.vm();
    vm.movieClipProto = vm.newObject();
    vm.define(vm.global, "MovieClip", vm.newClass(movieClipConstruct, nullptr, vm.movieClipProto));
    installMovieClip(stage);
    // Nothing is ever loaded into this movie, so its clips' _root is always
    // its own root and _lockroot has nothing to change; it reads false
    // until a script sets it.
    vm.define(vm.movieClipProto, "_lockroot", Value::boolean(false));
    installSound(stage);
    installTextField(stage);
    installTextInput(stage);
    installSelection(stage);
    installGeom(stage);
    stage.buttonProto = vm.newObject();
    vm.define(stage.buttonProto, "enabled", Value::boolean(true));
    vm.define(stage.buttonProto, "useHandCursor", Value::boolean(true));
    vm.defineMethod(stage.buttonProto, "getDepth", buttonGetDepth);
    vm.define(vm.global, "Button", vm.newClass(movieClipConstruct, nullptr, stage.buttonProto));
    installClipEffects(stage);
    installTextSnapshot(stage);
    installBitmapData(stage);
    installSystem(stage);

    Object* key = vm.newObject();
    vm.defineMethod(key, "isDown", keyIsDown);
    vm.defineMethod(key, "isToggled", keyIsToggled);
    vm.defineMethod(key, "isAccessible", keyIsAccessible);
    vm.defineMethod(key, "getCode", keyGetCode);
    vm.defineMethod(key, "getAscii", keyGetAscii);
    makeBroadcaster(vm, key);
    const std::pair<const char*, int> codes[] = {
        {"BACKSPACE", 8}, {"TAB", 9},     {"ENTER", 13},     {"SHIFT", 16}, {"CONTROL", 17},
        {"CAPSLOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32},     {"PGUP", 33},  {"PGDN", 34},
        {"END", 35},      {"HOME", 36},   {"LEFT", 37},      {"UP", 38},    {"RIGHT", 39},
        {"DOWN", 40},     {"INSERT", 45}, {"DELETEKEY", 46},
    };
    for (const auto& [name, code] : codes) vm.define(key, name, double(code));
    vm.define(vm.global, "Key", key);

    Object* mouse = vm.newObject();
    vm.defineMethod(mouse, "show", showMouse<false>);
    vm.defineMethod(mouse, "hide", showMouse<true>);
    makeBroadcaster(vm, mouse);
    vm.define(vm.global, "Mouse", mouse);

    Object* stageObject = vm.newObject();
    installStageObject(stage, stageObject);
    makeBroadcaster(vm, stageObject);
    vm.define(vm.global, "Stage", stageObject);

    Object* colorProto = vm.newObject();
    vm.defineMethod(colorProto, "setRGB", setRgb);
    vm.defineMethod(colorProto, "getRGB", getRgb);
    vm.defineMethod(colorProto, "setTransform", setTransform);
    vm.defineMethod(colorProto, "getTransform", getTransform);
    vm.define(vm.global, "Color", vm.newClass(colorConstruct, nullptr, colorProto));
    vm.defineMethod(vm.global, "getVersion", getVersion);
    installAsNative(vm);
}

}  // namespace avm1
