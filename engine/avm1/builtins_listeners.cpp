// Listener lists, as AsBroadcaster keeps them: an object's _listeners
// array, which broadcastMessage calls each member of.
#include <algorithm>

#include "avm1/builtins.h"

namespace avm1 {

Value addListener(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o || !arg(args, 0).isObject()) return Value::boolean(false);
    auto* list = dynamic_cast<ArrayObject*>(vm.get(o, "_listeners").asObject());
    if (!list) {
        list = vm.newArray();
        vm.define(o, "_listeners", list);
    }
    for (const Value& v : list->elements)
        if (v.asObject() == args[0].asObject()) return Value::boolean(true);
    list->elements.push_back(args[0]);
    return Value::boolean(true);
}

Value removeListener(Vm& vm, const Value& self, Args args) {
    auto* list = dynamic_cast<ArrayObject*>(vm.get(self, "_listeners").asObject());
    if (!list) return Value::boolean(false);
    size_t before = list->elements.size();
    std::erase_if(list->elements,
                  [&](const Value& v) { return v.asObject() == arg(args, 0).asObject(); });
    return Value::boolean(list->elements.size() != before);
}

namespace {

// broadcastMessage(name, args...): every listener there when it starts has
// its method of that name called, even if one of them changes the list;
// true when there were listeners, else undefined.
Value broadcastMessage(Vm& vm, const Value& self, Args args) {
    auto* list = dynamic_cast<ArrayObject*>(vm.get(self, "_listeners").asObject());
    if (args.empty() || !list || list->elements.empty()) return Value();
    String* name = vm.toString(args[0]);
    const std::vector<Value> listeners = list->elements;
    for (const Value& listener : listeners)
        if (listener.isObject()) vm.callMethod(listener, name, args.subspan(1));
    return Value::boolean(true);
}

Value initialize(Vm& vm, const Value&, Args args) {
    if (Object* target = arg(args, 0).asObject()) makeBroadcaster(vm, target);
    return Value();
}

}  // namespace

void makeBroadcaster(Vm& vm, Object* object) {
    vm.defineMethod(object, "addListener", addListener);
    vm.defineMethod(object, "removeListener", removeListener);
    vm.defineMethod(object, "broadcastMessage", broadcastMessage);
    vm.define(object, "_listeners", vm.newArray());
}

void installBroadcaster(Vm& vm) {
    Object* broadcaster = vm.newObject();
    makeBroadcaster(vm, broadcaster);
    vm.defineMethod(broadcaster, "initialize", initialize);
    vm.define(vm.global, "AsBroadcaster", broadcaster);
}

}  // namespace avm1
