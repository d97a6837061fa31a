#include "avm1/clip_object.h"

#include <algorithm>
#include <cmath>

#include "avm1/button_object.h"
#include "avm1/clip_geometry.h"
#include "avm1/display_properties.h"
#include "avm1/stage.h"
#include "avm1/vm.h"

namespace avm1 {

ClipObject::ClipObject(Object* proto, Stage& s, swf::TimelineInstance* i)
    : Object(proto, ObjectKind::MovieClip), instance(i), stage(s) {}

std::string ClipObject::name() const {
    if (!instance || !instance->owner()) return "";
    return instance->owner()->name;
}

namespace {

// Instance names ignore case before SWF 7.
bool sameName(Vm& vm, const std::string& name, const std::string& wanted) {
    if (name.size() != wanted.size()) return false;
    return vm.version >= 7
               ? name == wanted
               : vm.heap.folded(vm.heap.intern(name)) == vm.heap.folded(vm.heap.intern(wanted));
}

}  // namespace

ClipObject* ClipObject::child(Vm& vm, String* name) {
    if (!instance) return nullptr;
    for (auto& [depth, object] : instance->display_list())
        if (object.sprite && sameName(vm, object.name, name->text()))
            return stage.object_for(*object.sprite);
    return nullptr;
}

Object* ClipObject::button(Vm& vm, String* name) {
    if (!instance) return nullptr;
    for (auto& [depth, object] : instance->display_list()) {
        if (object.sprite || object.name.empty() || !sameName(vm, object.name, name->text()))
            continue;
        if (Object* b = stage.buttonObject(this, object)) return b;
    }
    return nullptr;
}

Object* ClipObject::childField(Vm& vm, String* name) {
    if (!instance) return nullptr;
    for (auto& [depth, object] : instance->display_list())
        if (object.field && !object.name.empty() && sameName(vm, object.name, name->text()))
            return stage.objectForField(*object.field);
    return nullptr;
}

void ClipObject::trace(Tracer& t) {
    Object::trace(t);
    // Buttons' objects live as long as the buttons stay placed.
    if (instance)
        for (auto& [depth, object] : instance->display_list())
            if (object.script_object && !object.sprite)
                t.mark(static_cast<Object*>(object.script_object));
}

swf::Matrix ClipObject::global_matrix() const {
    swf::Matrix m;
    for (const swf::TimelineInstance* t = instance; t && t->owner(); t = t->parent())
        m = t->owner()->matrix * m;
    return m;
}

bool ClipObject::get_special(Vm& vm, String* key, Value& out) {
    if (!instance) return false;
    int id = stage.display_property(key);
    swf::DisplayObject* d = instance->owner();
    const BoundsThrough bounds = [this](const swf::Matrix& m) {
        return transformed_bounds(stage.movie(), *instance, m);
    };
    if (getPlacement(vm, id, d, bounds, out)) return true;
    switch (id) {
        case kCurrentFrame:
            out = double(instance->current_frame() + 1);
            return true;
        case kTotalFrames:
        case kFramesLoaded:
            out = double(instance->frame_count());
            return true;
        case kTarget:
            out = vm.str(path(true));
            return true;
        case kUrl:
            out = vm.names.empty;
            return true;
        case kDropTarget:
            out = vm.heap.intern(dropTarget);
            return true;
        case kHighQuality:
            out = 1.0;
            return true;
        case kQuality:
            out = vm.heap.intern("HIGH");
            return true;
        case kFocusRect:
            // The root's is the global one; a clip's own overrides it, or is
            // null and does not.
            if (instance == &stage.root())
                out = Value::boolean(stage.focusRectGlobal);
            else
                out = focusRect ? Value::boolean(*focusRect) : Value::null();
            return true;
        case kSoundBufTime:
            out = 5.0;
            return true;
        case kXMouse:
        case kYMouse: {
            swf::Point local = to_local(global_matrix(), stage.mouse_x(), stage.mouse_y());
            out = (id == kXMouse ? local.x : local.y) / 20.0;
            return true;
        }
        case kParent: {
            Object* p = parent_clip();
            out = p ? Value(p) : Value();
            return true;
        }
        default:
            break;
    }
    if (ClipObject* c = child(vm, key)) {
        out = c;
        return true;
    }
    if (Object* b = button(vm, key)) {
        out = b;
        return true;
    }
    if (Object* field = childField(vm, key)) {
        out = field;
        return true;
    }
    return false;
}

bool ClipObject::set_special(Vm& vm, String* key, const Value& value) {
    int id = stage.display_property(key);
    if (id < 0) return false;
    swf::DisplayObject* d = instance ? instance->owner() : nullptr;
    if (id == kFocusRect) {
        if (instance == &stage.root())
            stage.focusRectGlobal = vm.to_boolean(value);
        else
            focusRect = value.is_nullish() ? std::nullopt : std::optional(vm.to_boolean(value));
        return true;
    }
    if (!d) return id != kName ? true : false;
    const BoundsThrough bounds = [this](const swf::Matrix& m) {
        return transformed_bounds(stage.movie(), *instance, m);
    };
    setPlacement(vm, id, *d, bounds, value);
    // The rest are read-only or have no effect here.
    return true;
}

void ClipObject::special_names(Vm& vm, std::vector<Value>& out) {
    if (!instance) return;
    for (auto& [depth, object] : instance->display_list())
        if (!object.name.empty() && (object.sprite || stage.buttonObject(this, object)))
            out.push_back(vm.str(object.name));
}

void ClipObject::play() {
    if (instance) instance->playing = true;
}

void ClipObject::stop() {
    if (instance) instance->playing = false;
}

void ClipObject::goto_frame(uint32_t frame) {
    if (!instance) return;
    frame = std::min(frame, instance->frame_count() - 1);
    if (frame == instance->current_frame()) return;
    instance->goto_frame(frame);
    stage.queue_entered_frame(this);
}

void ClipObject::next_frame() {
    if (instance && instance->current_frame() + 1 < instance->frame_count())
        goto_frame(instance->current_frame() + 1);
    stop();
}

void ClipObject::prev_frame() {
    if (instance && instance->current_frame() > 0) goto_frame(instance->current_frame() - 1);
    stop();
}

bool ClipObject::goto_label(const std::string& label) {
    if (!instance) return false;
    auto frame = instance->timeline().frame_of_label(label);
    if (!frame) return false;
    goto_frame(*frame);
    return true;
}

void ClipObject::call_frame(Vm& vm, const Value& frame) {
    if (!instance) return;
    std::optional<uint32_t> f;
    if (frame.is_string()) {
        f = instance->timeline().frame_of_label(frame.as_string()->text());
        if (!f) {
            double n = vm.to_number(frame);
            if (n >= 1) f = static_cast<uint32_t>(std::min(n, 1e9)) - 1;
        }
    } else {
        double n = vm.to_number(frame);
        if (n >= 1) f = static_cast<uint32_t>(std::min(n, 1e9)) - 1;
    }
    if (f) stage.call_frame(this, *f);
}

Object* ClipObject::parent_clip() {
    if (!instance || !instance->parent()) return nullptr;
    return stage.object_for(*instance->parent());
}

Object* ClipObject::root_clip() {
    return stage.root_clip();
}

std::string ClipObject::path(bool slashes) {
    if (!instance) return "";
    std::string out;
    for (swf::TimelineInstance* t = instance; t && t->owner(); t = t->parent())
        out = (slashes ? "/" : ".") + t->owner()->name + out;
    if (slashes) return out.empty() ? "/" : out;
    return "_level0" + out;
}

void ClipObject::remove() {
    // Only clips at script depths may be removed by scripts.
    if (!instance || !instance->owner() || !instance->parent()) return;
    swf::Depth depth = instance->owner()->depth;
    if (depth < swf::kScriptDepths || depth >= swf::kScriptDepths + 1048576) return;
    instance->parent()->remove(depth);
}

Object* ClipObject::duplicate(Vm&, const std::string& new_name, int32_t depth) {
    if (!instance || !instance->owner() || !instance->parent()) return nullptr;
    swf::TimelineInstance* parent = instance->parent();
    swf::DisplayObject* made = parent->duplicate(instance->owner()->depth, depth, new_name);
    if (!made || !made->sprite) return nullptr;
    ClipObject* copy = stage.object_for(*made->sprite);
    copy->handlers = handlers;
    stage.run_queue();
    return copy;
}

void ClipObject::start_drag(bool lock_center, std::optional<DragBounds> bounds) {
    stage.startDrag(this, lock_center, bounds);
}

void ClipObject::stop_drag() {
    stage.stopDrag();
}

}  // namespace avm1
