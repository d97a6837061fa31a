// Object and Function, and the global functions of the language.
#include <cmath>
#include <limits>

#include "avm1/builtins.h"
#include "avm1/number_format.h"
#include "avm1/object.h"

namespace avm1 {

namespace {

Value object_construct(Vm& vm, const Value&, Args args) {
    Value v = arg(args, 0);
    if (v.is_object()) return v;
    return vm.new_object();
}

Value object_to_string(Vm& vm, const Value& self, Args) {
    if (Object* o = self.as_object())
        if (o->kind() == ObjectKind::Function) return vm.heap.intern("[type Function]");
    return vm.heap.intern("[object Object]");
}

Value object_value_of(Vm&, const Value& self, Args) {
    return self;
}

Value has_own_property(Vm& vm, const Value& self, Args args) {
    Object* o = self.as_object();
    if (!o) return Value::boolean(false);
    String* k = vm.key(vm.to_string(arg(args, 0)));
    Value ignored;
    return Value::boolean(o->find_own(k) != nullptr || o->get_special(vm, k, ignored));
}

Value is_property_enumerable(Vm& vm, const Value& self, Args args) {
    Object* o = self.as_object();
    if (!o) return Value::boolean(false);
    const Property* p = o->find_own(vm.key(vm.to_string(arg(args, 0))));
    return Value::boolean(p && !(p->flags & prop_flag::kDontEnum));
}

Value is_prototype_of(Vm&, const Value& self, Args args) {
    Object* o = arg(args, 0).as_object();
    for (Object* p = o ? o->proto() : nullptr; p; p = p->proto())
        if (p == self.as_object()) return Value::boolean(true);
    return Value::boolean(false);
}

// addProperty(name, getter, setter): an accessor property.
Value add_property(Vm& vm, const Value& self, Args args) {
    Object* o = self.as_object();
    String* name = vm.to_string(arg(args, 0));
    Object* getter = arg(args, 1).as_object();
    Value setter = arg(args, 2);
    if (!o || name->text().empty() || !getter || getter->kind() != ObjectKind::Function)
        return Value::boolean(false);
    if (!setter.is_nullish() &&
        (!setter.is_object() || setter.as_object()->kind() != ObjectKind::Function))
        return Value::boolean(false);
    String* k = vm.key(name);
    o->put(k, vm.heap.intern(name->text()), Value());
    Property* p = o->find_own(k);
    p->getter = getter;
    p->setter = setter.as_object();
    return Value::boolean(true);
}

Value watch(Vm& vm, const Value& self, Args args) {
    Object* o = self.as_object();
    if (!o || !arg(args, 1).is_object()) return Value::boolean(false);
    if (!o->watchers) o->watchers = vm.heap.make<Object>(nullptr);
    vm.set(o->watchers, vm.to_string(arg(args, 0)), arg(args, 1));
    return Value::boolean(true);
}

Value unwatch(Vm& vm, const Value& self, Args args) {
    Object* o = self.as_object();
    if (!o || !o->watchers) return Value::boolean(false);
    return Value::boolean(o->watchers->remove(vm.key(vm.to_string(arg(args, 0)))));
}

Value register_class(Vm& vm, const Value&, Args args) {
    // Kept on a hidden global table that attachMovie consults.
    Object* table = vm.get(vm.global, "__registeredClasses").as_object();
    if (!table) {
        table = vm.heap.make<Object>(nullptr);
        vm.define(vm.global, "__registeredClasses", table);
    }
    vm.set(table, vm.to_string(arg(args, 0)), arg(args, 1));
    return Value::boolean(true);
}

// ASSetPropFlags(object, names, set, clear): names a comma list, an array or null.
Value as_set_prop_flags(Vm& vm, const Value&, Args args) {
    Object* o = arg(args, 0).as_object();
    if (!o) return Value();
    uint8_t set = static_cast<uint8_t>(vm.to_int32(arg(args, 2)) & 7);
    uint8_t clear = static_cast<uint8_t>(vm.to_int32(arg(args, 3)) & 7);
    auto apply = [&](Property& p) { p.flags = static_cast<uint8_t>((p.flags & ~clear) | set); };
    Value which = arg(args, 1);
    if (which.is_null()) {
        for (Property& p : o->properties()) apply(p);
        return Value();
    }
    std::vector<String*> keys;
    if (auto* array = dynamic_cast<ArrayObject*>(which.as_object())) {
        for (const Value& v : array->elements) keys.push_back(vm.key(vm.to_string(v)));
    } else {
        std::string list = vm.to_std_string(which);
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            keys.push_back(vm.key(list.substr(start, comma - start)));
            start = comma + 1;
        }
    }
    for (String* k : keys)
        if (Property* p = o->find_own(k)) apply(*p);
    return Value();
}

Value function_call(Vm& vm, const Value& self, Args args) {
    Value this_arg = arg(args, 0);
    return vm.call(self, this_arg.is_nullish() ? Value() : this_arg,
                   args.size() > 1 ? args.subspan(1) : Args{});
}

Value function_apply(Vm& vm, const Value& self, Args args) {
    Value this_arg = arg(args, 0);
    std::vector<Value> list;
    if (auto* array = dynamic_cast<ArrayObject*>(arg(args, 1).as_object())) list = array->elements;
    return vm.call(self, this_arg.is_nullish() ? Value() : this_arg, list);
}

Value function_construct(Vm& vm, const Value&, Args) {
    return vm.new_native([](Vm&, const Value&, Args) { return Value(); });
}

}  // namespace

void install_object_and_function(Vm& vm) {
    Object* op = vm.object_proto;
    Function* object = vm.new_class(object_construct, object_construct, op);
    vm.define_method(op, "toString", object_to_string);
    vm.define_method(op, "toLocaleString", object_to_string);
    vm.define_method(op, "valueOf", object_value_of);
    vm.define_method(op, "hasOwnProperty", has_own_property);
    vm.define_method(op, "isPropertyEnumerable", is_property_enumerable);
    vm.define_method(op, "isPrototypeOf", is_prototype_of);
    vm.define_method(op, "addProperty", add_property);
    vm.define_method(op, "watch", watch);
    vm.define_method(op, "unwatch", unwatch);
    vm.define_method(object, "registerClass", register_class);
    vm.define(vm.global, "Object", object);

    Object* fp = vm.function_proto;
    Function* function = vm.new_class(function_construct, function_construct, fp);
    vm.define_method(fp, "call", function_call);
    vm.define_method(fp, "apply", function_apply);
    vm.define(vm.global, "Function", function);
    vm.define_method(vm.global, "ASSetPropFlags", as_set_prop_flags);
}

}  // namespace avm1
