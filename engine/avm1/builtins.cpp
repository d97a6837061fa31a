#include "avm1/builtins.h"

namespace avm1 {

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
