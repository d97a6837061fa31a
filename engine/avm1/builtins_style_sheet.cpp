// TextField.StyleSheet: styles by selector, read from CSS text or set one by
// one, each a plain object of properties (fontSize: "12px"); a field whose
// styleSheet is set draws its HTML text with them.
#include "avm1/builtins.h"
#include "avm1/style_sheet.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

// The styles live in a hidden member, an object with one member per
// selector, so that they are collected with the sheet.
Object* stylesOf(Vm& vm, const Value& sheet) {
    return vm.get(sheet, "__styles").as_object();
}

Value construct(Vm& vm, const Value& self, Args) {
    if (Object* o = self.as_object()) vm.define(o, "__styles", vm.new_object());
    return Value();
}

Object* styleObject(Vm& vm, const CssStyle& style) {
    Object* o = vm.new_object();
    for (const auto& [name, value] : style) vm.set(o, name, vm.str(value));
    return o;
}

// A copy of a script's style object, its values as strings.
Object* copyOfStyle(Vm& vm, Object* style) {
    Object* o = vm.new_object();
    for (const Value& name : vm.enumerate(style)) {
        String* key = vm.to_string(name);
        vm.set(o, key, vm.str(vm.to_std_string(vm.get(style, key))));
    }
    return o;
}

Value parseCSS(Vm& vm, const Value& self, Args args) {
    Object* styles = stylesOf(vm, self);
    StyleRules rules;
    if (!styles || !parseCss(vm.to_std_string(arg(args, 0)), rules)) return Value::boolean(false);
    for (const auto& [selector, style] : rules) {
        Object* existing = vm.get(styles, selector).as_object();
        Object* target = existing ? existing : styleObject(vm, {});
        for (const auto& [name, value] : style) vm.set(target, name, vm.str(value));
        if (!existing) vm.set(styles, selector, target);
    }
    return Value::boolean(true);
}

// setStyle(name, style): a copy of style, or none for null.
Value setStyle(Vm& vm, const Value& self, Args args) {
    Object* styles = stylesOf(vm, self);
    if (!styles || args.empty()) return Value();
    String* name = vm.heap.intern(text::to_lower(vm.to_std_string(args[0])));
    Object* style = arg(args, 1).as_object();
    if (style)
        vm.set(styles, name, copyOfStyle(vm, style));
    else
        styles->remove(vm.key(name));
    return Value();
}

Value getStyle(Vm& vm, const Value& self, Args args) {
    Object* styles = stylesOf(vm, self);
    if (!styles) return Value();
    Object* style = vm.get(styles, text::to_lower(vm.to_std_string(arg(args, 0)))).as_object();
    return style ? Value(copyOfStyle(vm, style)) : Value::null();
}

Value getStyleNames(Vm& vm, const Value& self, Args) {
    ArrayObject* names = vm.new_array();
    if (Object* styles = stylesOf(vm, self))
        for (const Value& name : vm.enumerate(styles)) names->elements.push_back(name);
    return names;
}

Value clear(Vm& vm, const Value& self, Args) {
    if (Object* o = self.as_object()) vm.define(o, "__styles", vm.new_object());
    return Value();
}

}  // namespace

StyleRules styleRulesOf(Vm& vm, const Value& sheet) {
    StyleRules rules;
    Object* styles = sheet.is_object() ? stylesOf(vm, sheet) : nullptr;
    if (!styles) return rules;
    for (const Value& selector : vm.enumerate(styles)) {
        String* key = vm.to_string(selector);
        Object* style = vm.get(styles, key).as_object();
        if (!style) continue;
        CssStyle& out = rules[text::to_lower(key->text())];
        for (const Value& name : vm.enumerate(style)) {
            String* property = vm.to_string(name);
            out.emplace_back(property->text(), vm.to_std_string(vm.get(style, property)));
        }
    }
    return rules;
}

void installStyleSheet(Vm& vm, Object* textField) {
    Object* p = vm.new_object();
    vm.define_method(p, "parseCSS", parseCSS);
    vm.define_method(p, "setStyle", setStyle);
    vm.define_method(p, "getStyle", getStyle);
    vm.define_method(p, "getStyleNames", getStyleNames);
    vm.define_method(p, "clear", clear);
    vm.define(textField, "StyleSheet", vm.new_class(construct, nullptr, p));
}

}  // namespace avm1
