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

// The host draws a new frame after every pointer and key event it gives the
// movie, so a handler asking for one has nothing to add.
Value updateAfterEvent(Vm&, const Value&, Args) {
    return Value();
}

}  // namespace

void installGlobals(Vm& vm) {
    vm.errorProto = vm.newObject();
    Function* error = vm.newClass(errorConstruct, nullptr, vm.errorProto);
    vm.define(vm.errorProto, "message", vm.heap.intern("Error"));
    vm.define(vm.errorProto, "name", vm.heap.intern("Error"));
    vm.defineMethod(vm.errorProto, "toString", errorToString);
    vm.define(vm.global, "Error", error);
    vm.defineMethod(vm.global, "updateAfterEvent", updateAfterEvent);
}

}  // namespace avm1
