// Error, and what is left of the global functions.
#include "avm1/builtins.h"

namespace avm1 {

namespace {

Value errorConstruct(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) o = vm.heap.make<Object>(vm.errorProto);
    if (!args.empty()) vm.set(o, "message", args[0]);
    return o;
}

Value errorToString(Vm& vm, const Value& self, Args) {
    return vm.toString(vm.get(self, "message"));
}

}  // namespace

void installGlobals(Vm& vm) {
    vm.errorProto = vm.newObject();
    Function* error = vm.newClass(errorConstruct, nullptr, vm.errorProto);
    vm.define(vm.errorProto, "message", vm.heap.intern("Error"));
    vm.define(vm.errorProto, "name", vm.heap.intern("Error"));
    vm.defineMethod(vm.errorProto, "toString", errorToString);
    vm.define(vm.global, "Error", error);
}

}  // namespace avm1
