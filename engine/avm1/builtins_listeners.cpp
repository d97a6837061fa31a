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

}  // namespace avm1
