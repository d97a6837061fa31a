/*
 * Connects a script's view of a movie clip to the sprite instance behind it. Member reads and
 * writes are first matched against the built-in display properties, and reads then fall back to
 * sprites, buttons and text fields found by instance name. Timeline actions check that the
 * instance is still there, then change it directly or hand the work to the stage, which also
 * supplies the script objects for other instances. The root is the instance without an owner, so
 * it has no placement, name or parent of its own.
 */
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
    // A different length settles it without interning either string.
    if (name.size() != wanted.size()) return false;
    return vm.version >= 7
               ? name == wanted
               : vm.heap.folded(vm.heap.intern(name)) == vm.heap.folded(vm.heap.intern(wanted));
}

}  // namespace

// The first sprite in display list order wins when several share a name.
ClipObject* ClipObject::child(Vm& vm, String* name) {
    if (!instance) return nullptr;
    for (auto& [depth, object] : instance->displayList())
        if (object.sprite && sameName(vm, object.name, name->text()))
            return stage.objectFor(*object.sprite);
    return nullptr;
}

Object* ClipObject::button(Vm& vm, String* name) {
    if (!instance) return nullptr;
    for (auto& [depth, object] : instance->displayList()) {
        if (object.sprite || object.name.empty() || !sameName(vm, object.name, name->text()))
            continue;
        // A match that yields no object does not end the search, so a later entry of the same name
        // can still answer.
        if (Object* b = stage.buttonObject(this, object)) return b;
    }
    return nullptr;
}

Object* ClipObject::childField(Vm& vm, String* name) {
    if (!instance) return nullptr;
    for (auto& [depth, object] : instance->displayList())
        if (object.field && !object.name.empty() && sameName(vm, object.name, name->text()))
            return stage.objectForField(*object.field);
    return nullptr;
}

// Sprites' script objects are not marked from here; only those held by other kinds of entries are.
void ClipObject::trace(Tracer& t) {
    Object::trace(t);
    // Buttons' objects live as long as the buttons stay placed.
    if (instance)
        for (auto& [depth, object] : instance->displayList())
            if (object.scriptObject && !object.sprite)
                t.mark(static_cast<Object*>(object.scriptObject));
}

swf::Matrix ClipObject::globalMatrix() const {
    swf::Matrix m;
    // Each ancestor's matrix goes on the left, so it applies after those below it. A clip at tx
    // 100 inside a parent with scale 2 and tx 50 ends at 2 * 100 + 50 = 250. The walk ends at the
    // root, which has no owner.
    for (const swf::TimelineInstance* t = instance; t && t->owner(); t = t->parent())
        m = t->owner()->matrix * m;
    return m;
}

// Built-in properties are tried before children, so a child named _x cannot hide the property. A
// detached clip answers nothing here.
bool ClipObject::getSpecial(Vm& vm, String* key, Value& out) {
    if (!instance) return false;
    int id = stage.displayProperty(key);
    swf::DisplayObject* d = instance->owner();
    const BoundsThrough bounds = [this](const swf::Matrix& m) {
        return transformedBounds(stage.movie(), *instance, m);
    };
    // d is null for the root, which then reads as untransformed, fully opaque and unnamed.
    if (getPlacement(vm, id, d, bounds, out)) return true;
    switch (id) {
        case kCurrentFrame:
            // Frames are counted from 0 internally and from 1 in scripts, so frame 0 reads as 1.
            out = double(instance->currentFrame() + 1);
            return true;
        case kTotalFrames:
        case kFramesLoaded:
            out = double(instance->frameCount());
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
            // The pointer is kept in stage twips. It is taken back through the clip's full matrix
            // and then to pixels, so a local 250 reads as 12.5.
            swf::Point local = toLocal(globalMatrix(), stage.mouseX(), stage.mouseY());
            out = (id == kXMouse ? local.x : local.y) / 20.0;
            return true;
        }
        case kParent: {
            Object* p = parentClip();
            // The root has no parent and reads as undefined.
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

// Returning true claims the key, even when the write has no effect. Children are not looked up
// here, though getSpecial answers for them by name.
bool ClipObject::setSpecial(Vm& vm, String* key, const Value& value) {
    int id = stage.displayProperty(key);
    if (id < 0) return false;
    swf::DisplayObject* d = instance ? instance->owner() : nullptr;
    if (id == kFocusRect) {
        if (instance == &stage.root())
            stage.focusRectGlobal = vm.toBoolean(value);
        else
            focusRect = value.isNullish() ? std::nullopt : std::optional(vm.toBoolean(value));
        return true;
    }
    // With no placement to change, as on the root, writes are swallowed, except that _name is left
    // unclaimed.
    if (!d) return id != kName ? true : false;
    // d came from the instance, so the instance cannot be null from here on.
    const BoundsThrough bounds = [this](const swf::Matrix& m) {
        return transformedBounds(stage.movie(), *instance, m);
    };
    setPlacement(vm, id, *d, bounds, value);
    // The rest are read-only or have no effect here.
    return true;
}

// Lists named children only; built-in properties such as _x are not added.
void ClipObject::specialNames(Vm& vm, std::vector<Value>& out) {
    if (!instance) return;
    for (auto& [depth, object] : instance->displayList())
        if (!object.name.empty() && (object.sprite || stage.buttonObject(this, object)))
            out.push_back(vm.str(object.name));
}

void ClipObject::play() {
    if (instance) instance->playing = true;
}

void ClipObject::stop() {
    if (instance) instance->playing = false;
}

void ClipObject::gotoFrame(uint32_t frame) {
    if (!instance) return;
    // A target past the end becomes the last frame: index 50 in a clip of 10 frames goes to index
    // 9.
    frame = std::min(frame, instance->frameCount() - 1);
    // Going to the current frame does nothing, so the frame is not queued as entered a second
    // time.
    if (frame == instance->currentFrame()) return;
    instance->gotoFrame(frame);
    stage.queueEnteredFrame(this);
}

void ClipObject::nextFrame() {
    if (instance && instance->currentFrame() + 1 < instance->frameCount())
        gotoFrame(instance->currentFrame() + 1);
    // Runs even on the last frame: the clip stops although it could not advance.
    stop();
}

void ClipObject::prevFrame() {
    if (instance && instance->currentFrame() > 0) gotoFrame(instance->currentFrame() - 1);
    stop();
}

// An unknown label returns false and leaves the clip where it was.
bool ClipObject::gotoLabel(const std::string& label) {
    if (!instance) return false;
    auto frame = instance->timeline().frameOfLabel(label);
    if (!frame) return false;
    gotoFrame(*frame);
    return true;
}

// A string is tried as a label first and as a number only if no label matches, so "5" can mean
// index 4. NaN and numbers below 1 call nothing.
void ClipObject::callFrame(Vm& vm, const Value& frame) {
    if (!instance) return;
    std::optional<uint32_t> f;
    if (frame.isString()) {
        f = instance->timeline().frameOfLabel(frame.asString()->text());
        if (!f) {
            double n = vm.toNumber(frame);
            // The cap comes before the cast because converting a double too large for uint32_t is
            // undefined.
            if (n >= 1) f = static_cast<uint32_t>(std::min(n, 1e9)) - 1;
        }
    } else {
        double n = vm.toNumber(frame);
        if (n >= 1) f = static_cast<uint32_t>(std::min(n, 1e9)) - 1;
    }
    if (f) stage.callFrame(this, *f);
}

Object* ClipObject::parentClip() {
    if (!instance || !instance->parent()) return nullptr;
    return stage.objectFor(*instance->parent());
}

Object* ClipObject::rootClip() {
    return stage.rootClip();
}

// Names are put in front while walking up, giving "/a/b" or "_level0.a.b". The root adds no name,
// so it alone gives "/" or "_level0".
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
    // The range is half open: kScriptDepths itself is allowed, kScriptDepths + 1048576 is not.
    if (depth < swf::kScriptDepths || depth >= swf::kScriptDepths + 1048576) return;
    instance->parent()->remove(depth);
}

// Returns null for the root, for a detached clip, and when the parent makes no sprite.
Object* ClipObject::duplicate(Vm&, const std::string& newName, int32_t depth) {
    if (!instance || !instance->owner() || !instance->parent()) return nullptr;
    swf::TimelineInstance* parent = instance->parent();
    swf::DisplayObject* made = parent->duplicate(instance->owner()->depth, depth, newName);
    if (!made || !made->sprite) return nullptr;
    ClipObject* copy = stage.objectFor(*made->sprite);
    // The pointer is shared, not the list copied. It is set before runQueue so that anything the
    // queue runs for the copy already finds its handlers.
    copy->handlers = handlers;
    stage.runQueue();
    return copy;
}

void ClipObject::startDrag(bool lockCenter, std::optional<DragBounds> bounds) {
    stage.startDrag(this, lockCenter, bounds);
}

// The stage keeps the drag, so this ends it whichever clip it is called on.
void ClipObject::stopDrag() {
    stage.stopDrag();
}

}  // namespace avm1
