// Error, and what is left of the global functions.
#include "avm1/builtins.h"

namespace avm1 {

namespace {

Value error_construct(Vm& vm, const Value& self, Args args) {
    Object* o = self.as_object();
    if (!o) o = vm.heap.make<Object>(vm.error_proto);
    if (!args.empty()) vm.set(o, "message", args[0]);
    return o;
}

Value error_to_string(Vm& vm, const Value& self, Args) {
    return vm.to_string(vm.get(self, "message"));
}

}  // namespace

void install_globals(Vm& vm) {
    vm.error_proto = vm.new_object();
    Function* error = vm.new_class(error_construct, nullptr, vm.error_proto);
    vm.define(vm.error_proto, "message", vm.heap.intern("Error"));
    vm.define(vm.error_proto, "name", vm.heap.intern("Error"));
    vm.define_method(vm.error_proto, "toString", error_to_string);
    vm.define(vm.global, "Error", error);
}

}  // namespace avm1
