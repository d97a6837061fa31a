// The right-click menu: the ContextMenu of the object under the point (a
// clip, a button, a text field that takes the mouse), or of the nearest
// clip up its parents that has one. The menu's onSelect runs as it opens,
// so that it may change the items; an item chosen runs the item's onSelect.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "avm1/button_object.h"
#include "avm1/clip_geometry.h"
#include "avm1/hit_test.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

constexpr size_t kMaxCustomItems = 15;
constexpr size_t kMaxCaption = 100;

// A caption as the player compares captions: without case, spaces or
// punctuation.
std::string captionKey(const std::string& caption) {
    std::string key;
    for (unsigned char c : caption)
        if (c >= 0x80 || std::isalnum(c)) key += char(std::tolower(c));
    return key;
}

bool showable(const std::string& caption) {
    return caption.size() <= kMaxCaption &&
           std::any_of(caption.begin(), caption.end(),
                       [](unsigned char c) { return c >= 0x80 || std::isgraph(c); });
}

}  // namespace

Object* Stage::menuTargetUnder(swf::TimelineInstance& instance, double x, double y, int depth) {
    if (depth > swf::TimelineInstance::kMaxNesting) return nullptr;
    ClipObject* clip = objectFor(instance);
    auto& list = instance.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        swf::DisplayObject& object = it->second;
        if (!object.visible || object.clipDepth != 0) continue;
        const swf::Point local = toLocal(object.matrix, x, y);
        if (object.sprite) {
            if (Object* found = menuTargetUnder(*object.sprite, local.x, local.y, depth + 1))
                return found;
        } else if (object.field) {
            const swf::Rect& b = object.field->field().bounds;
            if (local.x < b.xMin || local.x > b.xMax || local.y < b.yMin || local.y > b.yMax)
                continue;
            // A field that takes no clicks is part of its clip to the pointer.
            TextFieldObject* field = objectForField(*object.field);
            return field->isInput() || field->isSelectable() ? static_cast<Object*>(field) : clip;
        } else if (characterContains(movie_, object.characterId, local.x, local.y)) {
            const swf::Character* c = movie_.character(object.characterId);
            if (c && std::holds_alternative<swf::Button>(*c)) return buttonObject(clip, object);
            return clip;
        }
    }
    // What a script drew on the clip itself.
    return instanceContains(movie_, instance, x, y) ? clip : nullptr;
}

ContextMenuOffer Stage::contextMenu(double xTwips, double yTwips) {
    openMenu_ = {};
    ContextMenuOffer offer;
    if (!showMenu) {
        offer.builtIns.fill(false);
        return offer;
    }
    if (!scripted_) return offer;
    try {
        readMenuAt(xTwips, yTwips, offer);
    } catch (const Thrown&) {
        report("the context menu's script threw an error");
        openMenu_ = {};
        offer = {};
    } catch (const ScriptAbort& abort) {
        report(abort.message);
        openMenu_ = {};
        offer = {};
    }
    return offer;
}

// Kept in openMenu_ as soon as found, so that what the scripts it runs
// drop stays alive until the menu closes.
void Stage::readMenuAt(double x, double y, ContextMenuOffer& offer) {
    Object* owner = menuTargetUnder(*root_, x, y, 0);
    if (!owner) owner = rootClip();
    Object* menu = nullptr;
    for (int up = 0; owner && !menu && up <= swf::TimelineInstance::kMaxNesting + 1; ++up) {
        menu = vm_.get(owner, "menu").asObject();
        if (!menu) owner = vm_.get(owner, vm_.names.parent).asObject();
    }
    if (!menu) return;
    openMenu_.owner = owner;
    openMenu_.menu = menu;
    const Value onSelect = vm_.get(menu, "onSelect");
    if (onSelect.isObject()) {
        const Value args[] = {owner, menu};
        std::string error = vm_.callFromHost(onSelect, menu, args);
        if (!error.empty()) report(error);
        flushCreated();
        runQueue();
    }
    if (Object* builtIns = vm_.get(menu, "builtInItems").asObject())
        for (size_t i = 0; i < kBuiltInMenuItems.size(); ++i)
            offer.builtIns[i] = vm_.toBoolean(vm_.get(builtIns, kBuiltInMenuItems[i]));
    auto* items = dynamic_cast<ArrayObject*>(vm_.get(menu, "customItems").asObject());
    if (!items) return;
    const std::vector<Value> listed = items->elements;
    std::vector<std::string> keys;
    for (const Value& listedItem : listed) {
        if (offer.customItems.size() == kMaxCustomItems) break;
        Object* item = listedItem.asObject();
        if (!item) continue;
        openMenu_.items.push_back(item);
        CustomMenuItem shown{vm_.toStdString(vm_.get(item, "caption")),
                             vm_.toBoolean(vm_.get(item, "enabled")),
                             vm_.toBoolean(vm_.get(item, "visible")),
                             vm_.toBoolean(vm_.get(item, "separatorBefore"))};
        std::string key = captionKey(shown.caption);
        if (!showable(shown.caption) || std::ranges::find(keys, key) != keys.end()) {
            openMenu_.items.pop_back();
            continue;
        }
        keys.push_back(std::move(key));
        offer.customItems.push_back(std::move(shown));
    }
}

void Stage::selectMenuItem(size_t index) {
    if (!openMenu_.owner || index >= openMenu_.items.size()) return;
    const Value args[] = {openMenu_.owner, openMenu_.items[index]};
    std::string error;
    try {
        const Value onSelect = vm_.get(args[1], "onSelect");
        if (onSelect.isObject()) error = vm_.callFromHost(onSelect, args[1], args);
    } catch (const Thrown&) {
        error = "the context menu item's script threw an error";
    } catch (const ScriptAbort& abort) {
        error = abort.message;
    }
    openMenu_ = {};
    if (!error.empty()) report(error);
    flushCreated();
    runQueue();
}

}  // namespace avm1
