// Keyboard focus as the Flash Player keeps it: one button, clip or text
// field at a time has it; Tab and Shift+Tab move it through the objects that
// take it, in tabIndex order when any sets one and otherwise by where they
// are on the stage; a focused button or clip shows a yellow rectangle when
// the keyboard moved the focus there, and Enter or Space presses it.
#include <algorithm>
#include <cmath>

#include "avm1/button_object.h"
#include "avm1/clip_geometry.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

constexpr uint32_t kShiftKey = 16;

bool isBoolean(const Value& v, bool which) {
    return v.isBoolean() && v.asBoolean() == which;
}

}  // namespace

bool Stage::focusAlive(Object* object) {
    if (auto* clip = dynamic_cast<ClipObject*>(object)) return clip->instance != nullptr;
    if (auto* button = dynamic_cast<ButtonObject*>(object)) return button->placed() != nullptr;
    if (auto* field = dynamic_cast<TextFieldObject*>(object)) return field->instance != nullptr;
    return false;
}

std::optional<swf::Rect> Stage::stageBounds(Object* object) {
    if (auto* clip = dynamic_cast<ClipObject*>(object)) {
        if (!clip->instance) return std::nullopt;
        return transformedBounds(movie_, *clip->instance, clip->globalMatrix());
    }
    if (auto* button = dynamic_cast<ButtonObject*>(object)) {
        swf::DisplayObject* placed = button->placed();
        if (!placed) return std::nullopt;
        return characterBoundsThrough(movie_, placed->characterId, button->globalMatrix());
    }
    if (auto* field = dynamic_cast<TextFieldObject*>(object)) {
        if (!field->instance || !field->instance->owner()) return std::nullopt;
        return transformedRect(field->instance->field().bounds, field->globalMatrix());
    }
    return std::nullopt;
}

std::string Stage::focusPath(Object* object) {
    if (auto* clip = dynamic_cast<ClipObject*>(object)) return clip->path(false);
    if (auto* button = dynamic_cast<ButtonObject*>(object)) {
        swf::DisplayObject* placed = button->placed();
        return placed ? button->parent->path(false) + "." + placed->name : "";
    }
    if (auto* field = dynamic_cast<TextFieldObject*>(object)) {
        if (!field->instance || !field->instance->owner()) return "";
        return objectFor(field->instance->parent())->path(false) + "." +
               field->instance->owner()->name;
    }
    return "";
}

void Stage::tellWithListeners(Object* object, const char* method, std::vector<Value> args) {
    if (!object) return;
    std::vector<Value> receivers{object};
    if (auto* listeners = dynamic_cast<ArrayObject*>(vm_.get(object, "_listeners").asObject()))
        receivers.insert(receivers.end(), listeners->elements.begin(), listeners->elements.end());
    for (const Value& receiver : receivers) {
        const Value fn = vm_.get(receiver, method);
        if (!fn.isObject()) continue;
        std::string error = vm_.callFromHost(fn, receiver, args);
        if (!error.empty()) report(error);
        flushCreated();
    }
    runQueue();
}

bool Stage::setFocus(Object* object, bool byKeyboard) {
    // Only buttons, clips and fields on the stage take it.
    if (object && !focusAlive(object)) return false;
    // A clip takes it only as a button, or when a script lets it
    // (focusEnabled, or tabEnabled, which puts it in the Tab order).
    if (auto* clip = dynamic_cast<ClipObject*>(object);
        clip && !actsAsButton(clip) && !vm_.toBoolean(vm_.get(clip, "focusEnabled")) &&
        !vm_.toBoolean(vm_.get(clip, "tabEnabled")))
        return false;
    Object* old = focus_ && focusAlive(focus_) ? focus_ : nullptr;
    focusRectShown_ = byKeyboard && object && !dynamic_cast<TextFieldObject*>(object);
    if (old == object) return true;
    if (auto* field = dynamic_cast<TextFieldObject*>(old)) field->focusChanged(false);
    focus_ = object;
    focusPressed_ = false;
    if (auto* field = dynamic_cast<TextFieldObject*>(object)) field->focusChanged(true);
    const Value oldValue = old ? Value(old) : Value::null();
    const Value newValue = object ? Value(object) : Value::null();
    tellWithListeners(old, "onKillFocus", {newValue});
    tellWithListeners(object, "onSetFocus", {oldValue});
    // And so do Selection's listeners.
    if (Object* selection = vm_.get(vm_.global, "Selection").asObject())
        tellWithListeners(selection, "onSetFocus", {oldValue, newValue});
    return true;
}

std::optional<swf::Rect> Stage::focusRect() {
    if (!focusRectShown_ || !focus_ || !focusAlive(focus_)) return std::nullopt;
    // The object's own _focusrect, when set, overrides the global one.
    const Value own = vm_.get(focus_, "_focusrect");
    const bool shown = own.isNullish() ? focusRectGlobal : vm_.toBoolean(own);
    if (!shown) return std::nullopt;
    return stageBounds(focus_);
}

void Stage::collectTabbable(ClipObject* clip, std::vector<Tabbable>& out, int depth) {
    if (depth > swf::TimelineInstance::kMaxNesting || !clip->instance) return;
    auto tabIndexOf = [this](Object* o) {
        const Value v = vm_.get(o, "tabIndex");
        return v.isNumber() ? v.asNumber() : std::nan("");
    };
    for (auto& [at, object] : clip->instance->displayList()) {
        if (!object.visible) continue;
        if (object.sprite) {
            ClipObject* child = objectFor(*object.sprite);
            const Value tabEnabled = vm_.get(child, "tabEnabled");
            if (isBoolean(tabEnabled, true) ||
                (!isBoolean(tabEnabled, false) && actsAsButton(child)))
                out.push_back({child, tabIndexOf(child)});
            if (!isBoolean(vm_.get(child, "tabChildren"), false))
                collectTabbable(child, out, depth + 1);
        } else if (object.field) {
            TextFieldObject* field = objectForField(*object.field);
            if (field->isInput() && !isBoolean(vm_.get(field, "tabEnabled"), false))
                out.push_back({field, tabIndexOf(field)});
        } else if (ButtonObject* button = buttonObject(clip, object)) {
            if (isFalse(button, "enabled") || isBoolean(vm_.get(button, "tabEnabled"), false))
                continue;
            out.push_back({button, tabIndexOf(button)});
        }
    }
}

std::vector<Object*> Stage::tabOrder() {
    std::vector<Tabbable> all;
    collectTabbable(objectFor(*root_), all, 0);
    const bool indexed = std::any_of(all.begin(), all.end(),
                                     [](const Tabbable& t) { return !std::isnan(t.tabIndex); });
    std::vector<Object*> order;
    if (indexed) {
        // Once any object has a tabIndex, only those that have one take part.
        std::erase_if(all, [](const Tabbable& t) { return std::isnan(t.tabIndex); });
        std::stable_sort(all.begin(), all.end(), [](const Tabbable& a, const Tabbable& b) {
            return a.tabIndex < b.tabIndex;
        });
        for (const Tabbable& t : all) order.push_back(t.object);
        return order;
    }
    // Otherwise top to bottom, then left to right.
    std::vector<std::pair<swf::Rect, Object*>> placed;
    for (const Tabbable& t : all)
        if (auto bounds = stageBounds(t.object)) placed.push_back({*bounds, t.object});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.first.yMin != b.first.yMin) return a.first.yMin < b.first.yMin;
        return a.first.xMin < b.first.xMin;
    });
    for (const auto& [bounds, object] : placed) order.push_back(object);
    return order;
}

void Stage::moveFocus(bool backwards) {
    const std::vector<Object*> order = tabOrder();
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), focus_);
    size_t next = 0;
    if (at == order.end()) {
        next = backwards ? order.size() - 1 : 0;
    } else {
        const size_t here = size_t(at - order.begin());
        next = backwards ? (here + order.size() - 1) % order.size() : (here + 1) % order.size();
    }
    setFocus(order[next], /*byKeyboard=*/true);
    if (auto* field = dynamic_cast<TextFieldObject*>(focus_)) field->selectAll();
}

TextFieldObject* Stage::fieldUnder(swf::TimelineInstance& instance, double x, double y, int depth) {
    if (depth > swf::TimelineInstance::kMaxNesting) return nullptr;
    auto& list = instance.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        swf::DisplayObject& object = it->second;
        if (!object.visible || object.clipDepth != 0) continue;
        if (object.sprite) {
            if (TextFieldObject* found = fieldUnder(*object.sprite, x, y, depth + 1)) return found;
        } else if (object.field) {
            TextFieldObject* field = objectForField(*object.field);
            if (!field->isInput() && !field->isSelectable()) continue;
            const swf::Point local = toLocal(field->globalMatrix(), x, y);
            const swf::Rect& b = object.field->field().bounds;
            if (local.x >= b.xMin && local.x <= b.xMax && local.y >= b.yMin && local.y <= b.yMax)
                return field;
        }
    }
    return nullptr;
}

void Stage::clickFocus() {
    TextFieldObject* field = pressed_ ? nullptr : fieldUnder(*root_, mouseX_, mouseY_, 0);
    if (!field) {
        setFocus(nullptr);
        return;
    }
    const bool extend = focus_ == field && isKeyDown(kShiftKey);
    setFocus(field);
    field->pointerAt(mouseX_, mouseY_, extend);
    selectingText_ = true;
}

}  // namespace avm1
