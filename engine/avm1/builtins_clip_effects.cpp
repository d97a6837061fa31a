// What Flash 8 lets scripts put on a movie clip's drawing: filters, blend
// mode and bitmap caching, kept where a PlaceObject3 puts them so that the
// renderer draws a script's choice as it draws the file's.
#include <string_view>

#include "avm1/builtins.h"
#include "avm1/clip_object.h"
#include "avm1/script_filters.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

swf::DisplayObject* placedOf(const Value& self) {
    auto* c = dynamic_cast<ClipObject*>(self.asObject());
    return c && c->instance ? c->instance->owner() : nullptr;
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

// A name or its number (1 to 14); anything else leaves the mode as it is.
Value setBlendMode(Vm& vm, const Value& self, Args args) {
    swf::DisplayObject* d = placedOf(self);
    const Value mode = arg(args, 0);
    if (!d) return Value();
    if (mode.isNumber()) {
        const double n = mode.asNumber();
        if (n >= 1 && n <= std::size(kBlendNames) && n == double(int(n))) d->blendMode = uint8_t(n);
        return Value();
    }
    const std::string name = vm.toStdString(mode);
    for (size_t i = 0; i < std::size(kBlendNames); ++i)
        if (name == kBlendNames[i]) d->blendMode = uint8_t(i + 1);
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

}  // namespace

void installClipEffects(Stage& stage) {
    Vm& vm = stage.vm();
    Object* flash = flashPackage(vm);
    installFilters(vm, flash);
    defineAccessor(vm, vm.movieClipProto, "filters", getFilters, setFilters);
    defineAccessor(vm, vm.movieClipProto, "blendMode", getBlendMode, setBlendMode);
    defineAccessor(vm, vm.movieClipProto, "cacheAsBitmap", getCacheAsBitmap, setCacheAsBitmap);
}

}  // namespace avm1
