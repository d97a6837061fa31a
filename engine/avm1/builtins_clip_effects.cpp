// What Flash 8 lets scripts put on a movie clip's drawing: filters, blend
// mode and bitmap caching (on buttons and text fields too), kept where a
// PlaceObject3 puts them (the root keeps an object of its own for them) so
// that the renderer draws a script's choice as it draws the file's; an
// opaque background, a scroll rectangle, a nine-slice grid and forced
// smoothing, kept by the clip itself, the root's included.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "avm1/builtins.h"
#include "avm1/button_object.h"
#include "avm1/clip_object.h"
#include "avm1/geom_members.h"
#include "avm1/script_filters.h"
#include "avm1/stage.h"
#include "avm1/text_field_object.h"

namespace avm1 {

namespace {

// The clip (the root too), button or text field as placed.
swf::DisplayObject* placedOf(const Value& self) {
    Object* o = self.asObject();
    if (auto* c = dynamic_cast<ClipObject*>(o))
        return c->instance ? c->instance->placement() : nullptr;
    if (auto* b = dynamic_cast<ButtonObject*>(o)) return b->placed();
    if (auto* f = dynamic_cast<TextFieldObject*>(o))
        return f->instance ? f->instance->owner() : nullptr;
    return nullptr;
}

swf::TimelineInstance* clipOf(const Value& self) {
    auto* c = dynamic_cast<ClipObject*>(self.asObject());
    return c ? c->instance : nullptr;
}

// Copies: changing what the getter gave changes nothing until it is set.
Value getFilters(Vm& vm, const Value& self, Args) {
    ArrayObject* list = vm.newArray();
    if (swf::DisplayObject* d = placedOf(self))
        for (const swf::Filter& f : d->filters) list->elements.push_back(filterToScript(vm, f));
    return list;
}

// Members of the array that are not filters are passed over.
Value setFilters(Vm& vm, const Value& self, Args args) {
    swf::DisplayObject* d = placedOf(self);
    if (!d) return Value();
    std::vector<swf::Filter> filters;
    if (auto* list = dynamic_cast<ArrayObject*>(arg(args, 0).asObject()))
        for (const Value& v : list->elements)
            if (std::optional<swf::Filter> f = filterFromScript(vm, v)) filters.push_back(*f);
    d->filters = std::move(filters);
    return Value();
}

// The names scripts use, in the order of the stored values from 1.
constexpr std::string_view kBlendNames[] = {
    "normal", "layer",    "multiply", "screen", "lighten", "darken",  "difference",
    "add",    "subtract", "invert",   "alpha",  "erase",   "overlay", "hardlight",
};

Value getBlendMode(Vm& vm, const Value& self, Args) {
    swf::DisplayObject* d = placedOf(self);
    if (!d) return Value();
    const auto mode = size_t(swf::blendModeOf(d->blendMode));
    return vm.heap.intern(kBlendNames[mode - 1]);
}

// Anything but a mode leaves the mode as it is.
Value setBlendMode(Vm& vm, const Value& self, Args args) {
    swf::DisplayObject* d = placedOf(self);
    if (!d) return Value();
    if (const std::optional<uint8_t> mode = blendModeFromScript(vm, arg(args, 0)))
        d->blendMode = *mode;
    return Value();
}

Value getCacheAsBitmap(Vm&, const Value& self, Args) {
    swf::DisplayObject* d = placedOf(self);
    return d ? Value::boolean(d->cacheAsBitmap) : Value();
}

Value setCacheAsBitmap(Vm& vm, const Value& self, Args args) {
    if (swf::DisplayObject* d = placedOf(self)) d->cacheAsBitmap = vm.toBoolean(arg(args, 0));
    return Value();
}

// A colour 0xRRGGBB, or undefined for none.
Value getOpaqueBackground(Vm&, const Value& self, Args) {
    swf::TimelineInstance* d = clipOf(self);
    if (!d || !d->opaqueBackground) return Value();
    const swf::Rgba c = *d->opaqueBackground;
    return double(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
}

// undefined or null takes the background away.
Value setOpaqueBackground(Vm& vm, const Value& self, Args args) {
    swf::TimelineInstance* d = clipOf(self);
    if (!d) return Value();
    const Value color = arg(args, 0);
    if (color.isUndefined() || color.isNull()) {
        d->opaqueBackground.reset();
        return Value();
    }
    const uint32_t rgb = vm.toUint32(color);
    d->opaqueBackground = swf::Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    return Value();
}

// A new Rectangle each time, in pixels; undefined for none.
Value rectToScript(Vm& vm, const std::optional<swf::Rect>& rect) {
    if (!rect) return Value();
    const swf::Rect& r = *rect;
    return newGeom(vm, "Rectangle",
                   {r.xMin / 20.0, r.yMin / 20.0, r.width() / 20.0, r.height() / 20.0});
}

// A script's Rectangle in twips; none for anything but an object. A member
// that is not a number is 0; sides shorter than leastSide (pixels) are
// that long.
std::optional<swf::Rect> rectFromScript(Vm& vm, const Value& rect, double leastSide) {
    if (!rect.isObject()) return std::nullopt;
    auto twips = [&](const char* name, double least) {
        const double v = numberMember(vm, rect, name) * 20;
        return swf::Twips(std::isfinite(v) ? std::clamp(std::round(v), least, 1e8) : 0);
    };
    const swf::Twips x = twips("x", -1e8), y = twips("y", -1e8);
    return swf::Rect{x, x + twips("width", leastSide * 20), y, y + twips("height", leastSide * 20)};
}

Value getScrollRect(Vm& vm, const Value& self, Args) {
    swf::TimelineInstance* d = clipOf(self);
    return d ? rectToScript(vm, d->scrollRect) : Value();
}

// Anything but an object takes the rectangle away; a side of no length, or
// one that is not a number, shows nothing.
Value setScrollRect(Vm& vm, const Value& self, Args args) {
    if (swf::TimelineInstance* d = clipOf(self))
        d->scrollRect = rectFromScript(vm, arg(args, 0), 0);
    return Value();
}

Value getForceSmoothing(Vm&, const Value& self, Args) {
    swf::TimelineInstance* d = clipOf(self);
    return d ? Value::boolean(d->forceSmoothing) : Value();
}

Value setForceSmoothing(Vm& vm, const Value& self, Args args) {
    if (swf::TimelineInstance* d = clipOf(self)) d->forceSmoothing = vm.toBoolean(arg(args, 0));
    return Value();
}

Value getScale9Grid(Vm& vm, const Value& self, Args) {
    swf::TimelineInstance* d = clipOf(self);
    return d ? rectToScript(vm, d->scale9Grid) : Value();
}

// Anything but an object takes the grid away, the one the file gave too. A
// grid of negative width or height is kept as given but slices nothing.
Value setScale9Grid(Vm& vm, const Value& self, Args args) {
    if (swf::TimelineInstance* d = clipOf(self))
        d->scale9Grid = rectFromScript(vm, arg(args, 0), -5e6);
    return Value();
}

}  // namespace

std::optional<uint8_t> blendModeFromScript(Vm& vm, const Value& mode) {
    if (mode.isNumber()) {
        const double n = mode.asNumber();
        if (n >= 1 && n <= std::size(kBlendNames) && n == double(int(n))) return uint8_t(n);
        return {};
    }
    const std::string name = vm.toStdString(mode);
    for (size_t i = 0; i < std::size(kBlendNames); ++i)
        if (name == kBlendNames[i]) return uint8_t(i + 1);
    return {};
}

void installClipEffects(Stage& stage) {
    Vm& vm = stage.vm();
    Object* flash = flashPackage(vm);
    installFilters(vm, flash);
    for (Object* proto : {vm.movieClipProto, stage.buttonProto, stage.textFieldProto}) {
        defineAccessor(vm, proto, "filters", getFilters, setFilters);
        defineAccessor(vm, proto, "blendMode", getBlendMode, setBlendMode);
        defineAccessor(vm, proto, "cacheAsBitmap", getCacheAsBitmap, setCacheAsBitmap);
    }
    defineAccessor(vm, vm.movieClipProto, "opaqueBackground", getOpaqueBackground,
                   setOpaqueBackground);
    defineAccessor(vm, vm.movieClipProto, "scrollRect", getScrollRect, setScrollRect);
    defineAccessor(vm, vm.movieClipProto, "scale9Grid", getScale9Grid, setScale9Grid);
    defineAccessor(vm, vm.movieClipProto, "forceSmoothing", getForceSmoothing, setForceSmoothing);
}

}  // namespace avm1
