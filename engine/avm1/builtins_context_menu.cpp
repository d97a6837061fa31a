// ContextMenu and ContextMenuItem: what a movie puts in the player's
// right-click menu. The menu a clip, button or text field names in its
// `menu` property is read when the menu opens (stage_menu.cpp); these
// classes only hold its state.
#include <utility>

#include "avm1/builtins.h"
#include "avm1/context_menu.h"

namespace avm1 {

namespace {

Object* newBuiltInItems(Vm& vm, Object* copyOf) {
    Object* items = vm.newObject();
    for (std::string_view name : kBuiltInMenuItems)
        vm.set(items, name, copyOf ? vm.get(copyOf, name) : Value::boolean(true));
    return items;
}

// new ContextMenu(onSelect): every built-in item shown, no custom items.
void setUpMenu(Vm& vm, Object* menu, const Value& onSelect, Object* builtInsOf) {
    vm.set(menu, "onSelect", onSelect);
    vm.set(menu, "builtInItems", newBuiltInItems(vm, builtInsOf));
    vm.set(menu, "customItems", vm.newArray());
}

Value constructMenu(Vm& vm, const Value& self, Args args) {
    if (Object* o = self.asObject()) setUpMenu(vm, o, arg(args, 0), nullptr);
    return Value();
}

Value hideBuiltInItems(Vm& vm, const Value& self, Args) {
    if (Object* items = vm.get(self, "builtInItems").asObject())
        for (std::string_view name : kBuiltInMenuItems) vm.set(items, name, Value::boolean(false));
    return Value();
}

// The flags an item is made with when new ContextMenuItem leaves them out.
constexpr std::pair<std::string_view, bool> kItemFlags[] = {
    {"separatorBefore", false}, {"enabled", true}, {"visible", true}};

// new ContextMenuItem(caption, onSelect, separatorBefore, enabled, visible)
Value constructItem(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value();
    vm.set(o, "caption", arg(args, 0));
    vm.set(o, "onSelect", arg(args, 1));
    for (size_t i = 0; i < std::size(kItemFlags); ++i) {
        const Value given = arg(args, 2 + i);
        const auto& [name, byDefault] = kItemFlags[i];
        vm.set(o, name, Value::boolean(given.isUndefined() ? byDefault : vm.toBoolean(given)));
    }
    return Value();
}

Object* copyItem(Vm& vm, Object* item) {
    Object* made = vm.instanceOf(item->proto());
    for (std::string_view name : {"caption", "onSelect"}) vm.set(made, name, vm.get(item, name));
    for (const auto& [name, byDefault] : kItemFlags) vm.set(made, name, vm.get(item, name));
    return made;
}

Value copyItemMethod(Vm& vm, const Value& self, Args) {
    Object* item = self.asObject();
    return item ? Value(copyItem(vm, item)) : Value();
}

// A menu of the same class with the same handler, built-in choices and a
// copy of each custom item.
Value copyMenu(Vm& vm, const Value& self, Args) {
    Object* menu = self.asObject();
    if (!menu) return Value();
    Object* made = vm.instanceOf(menu->proto());
    setUpMenu(vm, made, vm.get(menu, "onSelect"), vm.get(menu, "builtInItems").asObject());
    auto* from = dynamic_cast<ArrayObject*>(vm.get(menu, "customItems").asObject());
    auto* to = dynamic_cast<ArrayObject*>(vm.get(made, "customItems").asObject());
    if (from && to)
        for (const Value& item : from->elements)
            to->elements.push_back(item.isObject() ? Value(copyItem(vm, item.asObject())) : item);
    return made;
}

}  // namespace

void installContextMenu(Vm& vm) {
    Object* menu = vm.newObject();
    vm.defineMethod(menu, "hideBuiltInItems", hideBuiltInItems);
    vm.defineMethod(menu, "copy", copyMenu);
    vm.define(vm.global, "ContextMenu", vm.newClass(constructMenu, nullptr, menu));
    Object* item = vm.newObject();
    vm.defineMethod(item, "copy", copyItemMethod);
    vm.define(vm.global, "ContextMenuItem", vm.newClass(constructItem, nullptr, item));
}

}  // namespace avm1
