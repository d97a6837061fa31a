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
    return vm.get(sheet, "__styles").asObject();
}

Value construct(Vm& vm, const Value& self, Args) {
    if (Object* o = self.asObject()) vm.define(o, "__styles", vm.newObject());
    return Value();
}

Object* styleObject(Vm& vm, const CssStyle& style) {
    Object* o = vm.newObject();
    for (const auto& [name, value] : style) vm.set(o, name, vm.str(value));
    return o;
}

// A copy of a script's style object, its values as strings.
Object* copyOfStyle(Vm& vm, Object* style) {
    Object* o = vm.newObject();
    for (const Value& name : vm.enumerate(style)) {
        String* key = vm.toString(name);
        vm.set(o, key, vm.str(vm.toStdString(vm.get(style, key))));
    }
    return o;
}

Value parseCSS(Vm& vm, const Value& self, Args args) {
    Object* styles = stylesOf(vm, self);
    StyleRules rules;
    if (!styles || !parseCss(vm.toStdString(arg(args, 0)), rules)) return Value::boolean(false);
    for (const auto& [selector, style] : rules) {
        Object* existing = vm.get(styles, selector).asObject();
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
    String* name = vm.heap.intern(text::toLower(vm.toStdString(args[0])));
    Object* style = arg(args, 1).asObject();
    if (style)
        vm.set(styles, name, copyOfStyle(vm, style));
    else
        styles->remove(vm.key(name));
    return Value();
}

Value getStyle(Vm& vm, const Value& self, Args args) {
    Object* styles = stylesOf(vm, self);
    if (!styles) return Value();
    Object* style = vm.get(styles, text::toLower(vm.toStdString(arg(args, 0)))).asObject();
    return style ? Value(copyOfStyle(vm, style)) : Value::null();
}

Value getStyleNames(Vm& vm, const Value& self, Args) {
    ArrayObject* names = vm.newArray();
    if (Object* styles = stylesOf(vm, self))
        for (const Value& name : vm.enumerate(styles)) names->elements.push_back(name);
    return names;
}

Value clear(Vm& vm, const Value& self, Args) {
    if (Object* o = self.asObject()) vm.define(o, "__styles", vm.newObject());
    return Value();
}

}  // namespace

StyleRules styleRulesOf(Vm& vm, const Value& sheet) {
    StyleRules rules;
    Object* styles = sheet.isObject() ? stylesOf(vm, sheet) : nullptr;
    if (!styles) return rules;
    for (const Value& selector : vm.enumerate(styles)) {
        String* key = vm.toString(selector);
        Object* style = vm.get(styles, key).asObject();
        if (!style) continue;
        CssStyle& out = rules[text::toLower(key->text())];
        for (const Value& name : vm.enumerate(style)) {
            String* property = vm.toString(name);
            out.emplace_back(property->text(), vm.toStdString(vm.get(style, property)));
        }
    }
    return rules;
}

void installStyleSheet(Vm& vm, Object* textField) {
    Object* p = vm.newObject();
    vm.defineMethod(p, "parseCSS", parseCSS);
    vm.defineMethod(p, "setStyle", setStyle);
    vm.defineMethod(p, "getStyle", getStyle);
    vm.defineMethod(p, "getStyleNames", getStyleNames);
    vm.defineMethod(p, "clear", clear);
    vm.define(textField, "StyleSheet", vm.newClass(construct, nullptr, p));
}

}  // namespace avm1
