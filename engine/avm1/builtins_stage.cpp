// What a stage adds to the language: MovieClip, Key, Mouse, Stage, Color.
#include <algorithm>
#include <cmath>

#include "avm1/builtins.h"
#include "avm1/button_object.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

Stage* stage_of(Vm& vm) {
    return static_cast<Stage*>(vm.host);
}

Value key_is_down(Vm& vm, const Value&, Args args) {
    return Value::boolean(stage_of(vm)->is_key_down(vm.to_uint32(arg(args, 0))));
}

Value key_get_code(Vm& vm, const Value&, Args) {
    return double(stage_of(vm)->last_key());
}

Value key_get_ascii(Vm& vm, const Value&, Args) {
    return double(stage_of(vm)->last_character());
}

// Mouse.show() and Mouse.hide(): 1 when the pointer was shown before, else 0.
Value mouseShow(Vm& vm, const Value&, Args) {
    Stage* stage = stage_of(vm);
    const bool wasShown = !stage->pointerHidden;
    stage->pointerHidden = false;
    return wasShown ? 1.0 : 0.0;
}

Value mouseHide(Vm& vm, const Value&, Args) {
    Stage* stage = stage_of(vm);
    const bool wasShown = !stage->pointerHidden;
    stage->pointerHidden = true;
    return wasShown ? 1.0 : 0.0;
}

// Color(target): the target clip's colour transform.
ClipObject* color_target(Vm& vm, const Value& self) {
    auto* c = dynamic_cast<ClipObject*>(vm.get(self, "__target").as_object());
    return c && c->instance && c->instance->owner() ? c : nullptr;
}

Value color_construct(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.as_object()) vm.define(o, "__target", arg(args, 0));
    return Value();
}

Value set_rgb(Vm& vm, const Value& self, Args args) {
    ClipObject* c = color_target(vm, self);
    if (!c) return Value();
    uint32_t rgb = vm.to_uint32(arg(args, 0));
    swf::ColorTransform& cx = c->instance->owner()->color_transform;
    cx.r_mult = cx.g_mult = cx.b_mult = 0;
    cx.r_add = int16_t(rgb >> 16 & 0xFF);
    cx.g_add = int16_t(rgb >> 8 & 0xFF);
    cx.b_add = int16_t(rgb & 0xFF);
    c->instance->owner()->transformed_by_script = true;
    return Value();
}

Value get_rgb(Vm& vm, const Value& self, Args) {
    ClipObject* c = color_target(vm, self);
    if (!c) return Value();
    const swf::ColorTransform& cx = c->instance->owner()->color_transform;
    return double((uint32_t(cx.r_add & 0xFF) << 16) | (uint32_t(cx.g_add & 0xFF) << 8) |
                  uint32_t(cx.b_add & 0xFF));
}

Value set_transform(Vm& vm, const Value& self, Args args) {
    ClipObject* c = color_target(vm, self);
    Object* t = arg(args, 0).as_object();
    if (!c || !t) return Value();
    swf::ColorTransform& cx = c->instance->owner()->color_transform;
    auto mult = [&](const char* k, swf::Fixed8& field) {
        if (!vm.has_property(t, vm.heap.intern(k))) return;
        double v = vm.to_number(vm.get(t, k));
        if (std::isfinite(v)) field = swf::Fixed8(std::clamp(v * 2.56, -32768.0, 32767.0));
    };
    auto add = [&](const char* k, int16_t& field) {
        if (!vm.has_property(t, vm.heap.intern(k))) return;
        double v = vm.to_number(vm.get(t, k));
        if (std::isfinite(v)) field = int16_t(std::clamp(v, -32768.0, 32767.0));
    };
    mult("ra", cx.r_mult);
    mult("ga", cx.g_mult);
    mult("ba", cx.b_mult);
    mult("aa", cx.a_mult);
    add("rb", cx.r_add);
    add("gb", cx.g_add);
    add("bb", cx.b_add);
    add("ab", cx.a_add);
    c->instance->owner()->transformed_by_script = true;
    return Value();
}

Value get_transform(Vm& vm, const Value& self, Args) {
    ClipObject* c = color_target(vm, self);
    if (!c) return Value();
    const swf::ColorTransform& cx = c->instance->owner()->color_transform;
    Object* o = vm.new_object();
    vm.set(o, "ra", cx.r_mult / 2.56);
    vm.set(o, "ga", cx.g_mult / 2.56);
    vm.set(o, "ba", cx.b_mult / 2.56);
    vm.set(o, "aa", cx.a_mult / 2.56);
    vm.set(o, "rb", double(cx.r_add));
    vm.set(o, "gb", double(cx.g_add));
    vm.set(o, "bb", double(cx.b_add));
    vm.set(o, "ab", double(cx.a_add));
    return o;
}

Value movie_clip_construct(Vm&, const Value&, Args) {
    return Value();
}

Value buttonGetDepth(Vm&, const Value& self, Args) {
    auto* b = dynamic_cast<ButtonObject*>(self.as_object());
    swf::DisplayObject* d = b ? b->placed() : nullptr;
    return d ? Value(double(d->depth - swf::kScriptDepths)) : Value();
}

Value get_version(Vm& vm, const Value&, Args) {
    return vm.heap.intern("WIN 8,0,0,0");
}

}  // namespace

void install_stage_builtins(Stage& stage) {
    Vm& vm = stage.vm();
    vm.movie_clip_proto = vm.new_object();
    vm.define(vm.global, "MovieClip",
              vm.new_class(movie_clip_construct, nullptr, vm.movie_clip_proto));
    install_movie_clip(stage);
    installSound(stage);
    installTextField(stage);
    installTextInput(stage);
    installSelection(stage);
    installGeom(stage);

    stage.buttonProto = vm.new_object();
    vm.define(stage.buttonProto, "enabled", Value::boolean(true));
    vm.define(stage.buttonProto, "useHandCursor", Value::boolean(true));
    vm.define_method(stage.buttonProto, "getDepth", buttonGetDepth);
    vm.define(vm.global, "Button", vm.new_class(movie_clip_construct, nullptr, stage.buttonProto));

    Object* key = vm.new_object();
    vm.define_method(key, "isDown", key_is_down);
    vm.define_method(key, "getCode", key_get_code);
    vm.define_method(key, "getAscii", key_get_ascii);
    vm.define_method(key, "addListener", addListener);
    vm.define_method(key, "removeListener", removeListener);
    const std::pair<const char*, int> codes[] = {
        {"BACKSPACE", 8}, {"TAB", 9},     {"ENTER", 13},     {"SHIFT", 16}, {"CONTROL", 17},
        {"CAPSLOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32},     {"PGUP", 33},  {"PGDN", 34},
        {"END", 35},      {"HOME", 36},   {"LEFT", 37},      {"UP", 38},    {"RIGHT", 39},
        {"DOWN", 40},     {"INSERT", 45}, {"DELETEKEY", 46},
    };
    for (const auto& [name, code] : codes) vm.define(key, name, double(code));
    vm.define(vm.global, "Key", key);

    Object* mouse = vm.new_object();
    vm.define_method(mouse, "show", mouseShow);
    vm.define_method(mouse, "hide", mouseHide);
    vm.define_method(mouse, "addListener", addListener);
    vm.define_method(mouse, "removeListener", removeListener);
    vm.define(vm.global, "Mouse", mouse);

    Object* stage_object = vm.new_object();
    installStageObject(stage, stage_object);
    vm.define_method(stage_object, "addListener", addListener);
    vm.define_method(stage_object, "removeListener", removeListener);
    vm.define(vm.global, "Stage", stage_object);

    Object* color_proto = vm.new_object();
    vm.define_method(color_proto, "setRGB", set_rgb);
    vm.define_method(color_proto, "getRGB", get_rgb);
    vm.define_method(color_proto, "setTransform", set_transform);
    vm.define_method(color_proto, "getTransform", get_transform);
    vm.define(vm.global, "Color", vm.new_class(color_construct, nullptr, color_proto));
    vm.define_method(vm.global, "getVersion", get_version);
}

}  // namespace avm1
