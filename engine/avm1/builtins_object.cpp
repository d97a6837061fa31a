// Object and Function, and the global functions of the language.
#include <cmath>
#include <limits>

#include "avm1/builtins.h"
#include "avm1/number_format.h"
#include "avm1/object.h"

namespace avm1 {

namespace {

// An object argument comes back as the same object, not a copy; anything else gives a new one. The
// installer passes this function for both function slots of newClass.
Value objectConstruct(Vm& vm, const Value&, Args args) {
    Value v = arg(args, 0);
    if (v.isObject()) return v;
    return vm.newObject();
}

// Only functions have a text of their own; every other self, even one that is not an object, gives
// "[object Object]".
Value objectToString(Vm& vm, const Value& self, Args) {
    if (Object* o = self.asObject())
        if (o->kind() == ObjectKind::Function) return vm.heap.intern("[type Function]");
    return vm.heap.intern("[object Object]");
}

Value objectValueOf(Vm&, const Value& self, Args) {
    return self;
}

// The answer is true for a property stored on the object itself and also for a name that
// getSpecial answers. The value getSpecial hands back is not needed, so it goes into a throwaway.
Value hasOwnProperty(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value::boolean(false);
    String* k = vm.key(vm.toString(arg(args, 0)));
    Value ignored;
    return Value::boolean(o->findOwn(k) != nullptr || o->getSpecial(vm, k, ignored));
}

// This asks findOwn alone, so a name known only to getSpecial gives false here although
// hasOwnProperty says true.
Value isPropertyEnumerable(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value::boolean(false);
    const Property* p = o->findOwn(vm.key(vm.toString(arg(args, 0))));
    return Value::boolean(p && !(p->flags & prop_flag::kDontEnum));
}

// The walk starts at the prototype of the argument, so an object does not count as its own
// prototype. An argument that is not an object leaves nothing to walk and gives false.
Value isPrototypeOf(Vm&, const Value& self, Args args) {
    Object* o = arg(args, 0).asObject();
    for (Object* p = o ? o->proto() : nullptr; p; p = p->proto())
        if (p == self.asObject()) return Value::boolean(true);
    return Value::boolean(false);
}

// addProperty(name, getter, setter): an accessor property.
Value addProperty(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    String* name = vm.toString(arg(args, 0));
    Object* getter = arg(args, 1).asObject();
    Value setter = arg(args, 2);
    // Every check comes before the put below, so a refused call leaves the object as it was.
    if (!o || name->text().empty() || !getter || getter->kind() != ObjectKind::Function)
        return Value::boolean(false);
    // A null or undefined setter is accepted and stored as a null pointer; any other value must be
    // a function.
    if (!setter.isNullish() &&
        (!setter.isObject() || setter.asObject()->kind() != ObjectKind::Function))
        return Value::boolean(false);
    String* k = vm.key(name);
    // The put makes sure the property exists, because the findOwn that follows is used without a
    // null check. The key serves for lookup, while the second argument keeps the name as the
    // script spelled it.
    o->put(k, vm.heap.intern(name->text()), Value());
    Property* p = o->findOwn(k);
    p->getter = getter;
    p->setter = setter.asObject();
    return Value::boolean(true);
}

Value watch(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o || !arg(args, 1).isObject()) return Value::boolean(false);
    // The table of callbacks is made on the first watch, so objects that are never watched carry
    // only a null pointer, which unwatch checks for.
    if (!o->watchers) o->watchers = vm.heap.make<Object>(nullptr);
    vm.set(o->watchers, vm.toString(arg(args, 0)), arg(args, 1));
    return Value::boolean(true);
}

Value unwatch(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o || !o->watchers) return Value::boolean(false);
    return Value::boolean(o->watchers->remove(vm.key(vm.toString(arg(args, 0)))));
}

Value registerClass(Vm& vm, const Value&, Args args) {
    // Kept on a hidden global table that attachMovie consults.
    Object* table = vm.get(vm.global, "__registeredClasses").asObject();
    // The first registration creates the table; later ones find it on the global object and add to
    // it.
    if (!table) {
        table = vm.heap.make<Object>(nullptr);
        vm.define(vm.global, "__registeredClasses", table);
    }
    vm.set(table, vm.toString(arg(args, 0)), arg(args, 1));
    return Value::boolean(true);
}

// ASSetPropFlags(object, names, set, clear): names a comma list, an array or null.
Value asSetPropFlags(Vm& vm, const Value&, Args args) {
    Object* o = arg(args, 0).asObject();
    if (!o) return Value();
    // The mask keeps the low three bits of each argument, so no higher flag bit can be changed
    // from script.
    uint8_t set = static_cast<uint8_t>(vm.toInt32(arg(args, 2)) & 7);
    uint8_t clear = static_cast<uint8_t>(vm.toInt32(arg(args, 3)) & 7);
    // Clearing comes before setting, so a bit named in both ends up set. With flags 5, clear 4 and
    // set 2, the result is (5 & ~4) | 2 = 3.
    auto apply = [&](Property& p) { p.flags = static_cast<uint8_t>((p.flags & ~clear) | set); };
    Value which = arg(args, 1);
    // Null selects every property in the object's own list, so no keys need to be gathered.
    if (which.isNull()) {
        for (Property& p : o->properties()) apply(p);
        return Value();
    }
    std::vector<String*> keys;
    if (auto* array = dynamic_cast<ArrayObject*>(which.asObject())) {
        for (const Value& v : array->elements) keys.push_back(vm.key(vm.toString(v)));
    } else {
        std::string list = vm.toStdString(which);
        size_t start = 0;
        // For "a,b" the passes take "a" (start 0, comma 1) and "b" (start 2, end 3), then start
        // becomes 4 and the loop ends. Names are not trimmed, so a space after a comma stays part
        // of the name.
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            keys.push_back(vm.key(list.substr(start, comma - start)));
            start = comma + 1;
        }
    }
    // Names without an own property are skipped; nothing is created for them.
    for (String* k : keys)
        if (Property* p = o->findOwn(k)) apply(*p);
    return Value();
}

Value functionCall(Vm& vm, const Value& self, Args args) {
    Value thisArg = arg(args, 0);
    // Here self is the function being called. The size check keeps subspan(1) from being taken of
    // an empty argument list.
    return vm.call(self, thisArg.isNullish() ? Value() : thisArg,
                   args.size() > 1 ? args.subspan(1) : Args{});
}

Value functionApply(Vm& vm, const Value& self, Args args) {
    Value thisArg = arg(args, 0);
    std::vector<Value> list;
    // The elements are copied, so a callee that changes the array does not disturb its own
    // arguments. If the second argument is not an array, the call is made with none.
    if (auto* array = dynamic_cast<ArrayObject*>(arg(args, 1).asObject())) list = array->elements;
    return vm.call(self, thisArg.isNullish() ? Value() : thisArg, list);
}

// The arguments are ignored; each call makes a new native function that does nothing and returns
// an empty Value.
Value functionConstruct(Vm& vm, const Value&, Args) {
    return vm.newNative([](Vm&, const Value&, Args) { return Value(); });
}

}  // namespace

// The two prototypes must already exist on the Vm, since they are filled here rather than created.
// registerClass goes on the constructor, so scripts reach it as Object.registerClass and not
// through instances.
void installObjectAndFunction(Vm& vm) {
    Object* op = vm.objectProto;
    Function* object = vm.newClass(objectConstruct, objectConstruct, op);
    vm.defineMethod(op, "toString", objectToString);
    vm.defineMethod(op, "toLocaleString", objectToString);
    vm.defineMethod(op, "valueOf", objectValueOf);
    vm.defineMethod(op, "hasOwnProperty", hasOwnProperty);
    vm.defineMethod(op, "isPropertyEnumerable", isPropertyEnumerable);
    vm.defineMethod(op, "isPrototypeOf", isPrototypeOf);
    vm.defineMethod(op, "addProperty", addProperty);
    vm.defineMethod(op, "watch", watch);
    vm.defineMethod(op, "unwatch", unwatch);
    vm.defineMethod(object, "registerClass", registerClass);
    vm.define(vm.global, "Object", object);

    Object* fp = vm.functionProto;
    Function* function = vm.newClass(functionConstruct, functionConstruct, fp);
    vm.defineMethod(fp, "call", functionCall);
    vm.defineMethod(fp, "apply", functionApply);
    vm.define(vm.global, "Function", function);
    vm.defineMethod(vm.global, "ASSetPropFlags", asSetPropFlags);
}

}  // namespace avm1
