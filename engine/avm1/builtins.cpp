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
    Property* p = object->findOwn(vm.key(n));
    p->getter = vm.newNative(get);
    p->setter = vm.newNative(set ? set : ignoreAssignment);
}

Function* defineClass(Vm& vm, std::string_view name, std::initializer_list<NamedNative> methods) {
    Object* prototype = vm.newObject();
    for (const auto& [method, f] : methods) vm.defineMethod(prototype, method, f);
    Function* made = vm.newClass(nothing, nullptr, prototype);
    vm.define(vm.global, name, made);
    return made;
}

Object* flashPackage(Vm& vm) {
    Object* flash = vm.get(vm.global, "flash").asObject();
    if (!flash) {
        flash = vm.newObject();
        vm.define(vm.global, "flash", flash);
    }
    return flash;
}

void installBuiltins(Vm& vm) {
    // The two prototypes everything else hangs from come first.
    vm.objectProto = vm.heap.make<Object>(nullptr);
    vm.functionProto = vm.heap.make<Object>(vm.objectProto);
    vm.global = vm.newObject();
    installObjectAndFunction(vm);
    installBooleanAndNumber(vm);
    installMath(vm);
    installArray(vm);
    installString(vm);
    installDate(vm);
    installTimers(vm);
    installBroadcaster(vm);
    installXml(vm);
    installLoadVars(vm);
    installConnections(vm);
    installContextMenu(vm);
    installGlobals(vm);
}

}  // namespace avm1
