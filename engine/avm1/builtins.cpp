#include "avm1/builtins.h"

namespace avm1 {

namespace {

Value ignoreAssignment(Vm&, const Value&, Args) {
    return Value();
}

}  // namespace

void defineAccessor(Vm& vm, Object* object, std::string_view name, NativeFunction get,
                    NativeFunction set) {
    String* n = vm.heap.intern(name);
    object->put(vm.key(n), n, Value(), prop_flag::kDontEnum);
    Property* p = object->find_own(vm.key(n));
    p->getter = vm.new_native(get);
    p->setter = vm.new_native(set ? set : ignoreAssignment);
}

void install_builtins(Vm& vm) {
    // The two prototypes everything else hangs from come first.
    vm.object_proto = vm.heap.make<Object>(nullptr);
    vm.function_proto = vm.heap.make<Object>(vm.object_proto);
    vm.global = vm.new_object();
    install_object_and_function(vm);
    install_boolean_and_number(vm);
    install_math(vm);
    install_array(vm);
    install_string(vm);
    install_date(vm);
    install_timers(vm);
    install_globals(vm);
}

}  // namespace avm1
