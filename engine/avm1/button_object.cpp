#include "avm1/button_object.h"

#include "avm1/clip_geometry.h"
#include "avm1/clip_object.h"
#include "avm1/display_properties.h"
#include "avm1/stage.h"
#include "avm1/vm.h"

namespace avm1 {

ButtonObject::ButtonObject(Object* proto, Stage& s, ClipObject* p, swf::Depth d)
    : Object(proto, ObjectKind::Button), stage(s), parent(p), depth(d) {}

swf::DisplayObject* ButtonObject::placed() {
    if (!parent || !parent->instance) return nullptr;
    auto& list = parent->instance->displayList();
    auto found = list.find(depth);
    if (found != list.end() && found->second.scriptObject == this) return &found->second;
    // Swapped to another depth by a clip's swapDepths.
    for (auto& [at, object] : list)
        if (object.scriptObject == this) {
            depth = at;
            return &object;
        }
    return nullptr;
}

swf::Matrix ButtonObject::globalMatrix() {
    swf::DisplayObject* d = placed();
    return d ? parent->globalMatrix() * d->matrix : swf::Matrix{};
}

bool ButtonObject::getSpecial(Vm& vm, String* key, Value& out) {
    swf::DisplayObject* d = placed();
    if (!d) return false;
    const int id = stage.displayProperty(key);
    const uint16_t character = d->characterId;
    const BoundsThrough bounds = [this, character](const swf::Matrix& m) {
        return characterBoundsThrough(stage.movie(), character, m);
    };
    if (getPlacement(vm, id, d, bounds, out)) return true;
    switch (id) {
        case kTarget:
            out = vm.str(parent->path(true) == "/" ? "/" + d->name
                                                   : parent->path(true) + "/" + d->name);
            return true;
        case kParent:
            out = parent;
            return true;
        case kXMouse:
        case kYMouse: {
            const swf::Point local = toLocal(globalMatrix(), stage.mouseX(), stage.mouseY());
            out = (id == kXMouse ? local.x : local.y) / 20.0;
            return true;
        }
        default:
            return false;
    }
}

bool ButtonObject::setSpecial(Vm& vm, String* key, const Value& value) {
    const int id = stage.displayProperty(key);
    // A button's _focusrect is a plain member: unset, the global one decides.
    if (id < 0 || id == kFocusRect) return false;
    swf::DisplayObject* d = placed();
    if (!d) return true;
    const uint16_t character = d->characterId;
    const BoundsThrough bounds = [this, character](const swf::Matrix& m) {
        return characterBoundsThrough(stage.movie(), character, m);
    };
    setPlacement(vm, id, *d, bounds, value);
    return true;
}

void ButtonObject::trace(Tracer& t) {
    Object::trace(t);
    t.mark(parent);
}

}  // namespace avm1
