// What text fields add for typing: listeners told of onChanged and
// onScroller, replaceSel, and restrict (the characters typing may enter).
#include "avm1/builtins.h"
#include "avm1/stage.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

TextFieldObject* fieldOf(const Value& self) {
    auto* f = dynamic_cast<TextFieldObject*>(self.asObject());
    return f && f->instance ? f : nullptr;
}

Value replaceSel(Vm& vm, const Value& self, Args args) {
    if (TextFieldObject* field = fieldOf(self))
        field->replaceSelection(vm, vm.toStdString(arg(args, 0)));
    return Value();
}

Value getRestrict(Vm& vm, const Value& self, Args) {
    TextFieldObject* field = fieldOf(self);
    if (!field || !field->restriction) return Value::null();
    return vm.str(text::encode(*field->restriction));
}

// null or undefined lets anything in; "" too, as the Flash Player has it.
Value setRestrict(Vm& vm, const Value& self, Args args) {
    TextFieldObject* field = fieldOf(self);
    if (!field) return Value();
    const Value rule = arg(args, 0);
    const std::string text = rule.isNullish() ? "" : vm.toStdString(rule);
    if (text.empty())
        field->restriction.reset();
    else
        field->restriction = text::decode(text);
    return Value();
}

}  // namespace

void installTextInput(Stage& stage) {
    Vm& vm = stage.vm();
    Object* p = stage.textFieldProto;
    vm.defineMethod(p, "addListener", addListener);
    vm.defineMethod(p, "removeListener", removeListener);
    vm.defineMethod(p, "replaceSel", replaceSel);
    defineAccessor(vm, p, "restrict", getRestrict, setRestrict);
}

}  // namespace avm1
