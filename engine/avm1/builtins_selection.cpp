// Selection: which button, clip or text field has the keyboard focus, and
// the selection and caret of a focused field; its listeners hear
// onSetFocus.
#include <cmath>

#include "avm1/builtins.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

Stage* stageOf(Vm& vm) {
    return static_cast<Stage*>(vm.host);
}

TextFieldObject* focusedField(Vm& vm) {
    return dynamic_cast<TextFieldObject*>(stageOf(vm)->focus());
}

// An object, or a target path from the root ("form.name", "_level0.name",
// "/form/name").
Object* focusTarget(Vm& vm, const Value& target) {
    if (target.isObject()) return target.asObject();
    Object* at = vm.host ? vm.host->rootClip() : nullptr;
    const std::string path = vm.toStdString(target);
    size_t from = 0;
    while (at && from <= path.size()) {
        size_t next = path.find_first_of("./", from);
        if (next == std::string::npos) next = path.size();
        const std::string part = path.substr(from, next - from);
        from = next + 1;
        if (part.empty() || part == "_root" || part == "_level0") continue;
        at = vm.get(at, part).asObject();
    }
    return at;
}

Value getFocus(Vm& vm, const Value&, Args) {
    Stage* stage = stageOf(vm);
    Object* focus = stage->focus();
    if (!focus || !stage->stageBounds(focus)) return Value::null();
    return vm.str(stage->focusPath(focus));
}

Value setFocus(Vm& vm, const Value&, Args args) {
    const Value target = arg(args, 0);
    if (target.isNullish()) return Value::boolean(stageOf(vm)->setFocus(nullptr));
    Object* object = focusTarget(vm, target);
    if (!object || !stageOf(vm)->setFocus(object, /*byKeyboard=*/true))
        return Value::boolean(false);
    // A field focused so shows all its text selected, as when tabbed to.
    if (auto* field = dynamic_cast<TextFieldObject*>(object)) field->selectAll();
    return Value::boolean(true);
}

Value getBeginIndex(Vm& vm, const Value&, Args) {
    TextFieldObject* field = focusedField(vm);
    return field ? double(field->selectionBegin()) : -1.0;
}

Value getEndIndex(Vm& vm, const Value&, Args) {
    TextFieldObject* field = focusedField(vm);
    return field ? double(field->selectionEnd()) : -1.0;
}

Value getCaretIndex(Vm& vm, const Value&, Args) {
    TextFieldObject* field = focusedField(vm);
    return field ? double(field->caretIndex()) : -1.0;
}

// setSelection(begin, end) on the focused field; negative or missing
// indices count as 0.
Value setSelection(Vm& vm, const Value&, Args args) {
    TextFieldObject* field = focusedField(vm);
    if (!field) return Value();
    auto index = [&](size_t i) {
        const double n = vm.toNumber(arg(args, i));
        return std::isfinite(n) && n > 0 ? size_t(std::min(n, 1e9)) : size_t(0);
    };
    field->setSelection(index(0), index(1));
    return Value();
}

}  // namespace

void installSelection(Stage& stage) {
    Vm& vm = stage.vm();
    Object* selection = vm.newObject();
    vm.defineMethod(selection, "getFocus", getFocus);
    vm.defineMethod(selection, "setFocus", setFocus);
    vm.defineMethod(selection, "getBeginIndex", getBeginIndex);
    vm.defineMethod(selection, "getEndIndex", getEndIndex);
    vm.defineMethod(selection, "getCaretIndex", getCaretIndex);
    vm.defineMethod(selection, "setSelection", setSelection);
    makeBroadcaster(vm, selection);
    vm.define(vm.global, "Selection", selection);
}

}  // namespace avm1
