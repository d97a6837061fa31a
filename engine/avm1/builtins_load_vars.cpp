// LoadVars, and the loading members it shares with XML. The movie reaches
// no network and no file: a load that is asked for starts (the methods
// answer true, as for any URL) and then fails, reported through onData and
// onLoad(false) as a failed request would be; send, which would open a
// browser window, answers false since nothing is sent.
#include "avm1/builtins.h"
#include "avm1/url_encoding.h"

namespace avm1 {

namespace {

bool startLoad(Vm& vm, const Value& target, const Value& url) {
    Object* o = target.asObject();
    if (!o || url.isNullish()) return false;
    vm.set(o, "loaded", Value::boolean(false));
    callSoon(vm, target, "onData", {Value()});
    return true;
}

Value load(Vm& vm, const Value& self, Args args) {
    return Value::boolean(startLoad(vm, self, arg(args, 0)));
}

Value sendAndLoad(Vm& vm, const Value& self, Args args) {
    (void)self;
    return Value::boolean(startLoad(vm, arg(args, 1), arg(args, 0)));
}

Value send(Vm&, const Value&, Args) {
    return Value::boolean(false);
}

// No bytes ever arrive: none loaded once a load was asked for (loaded is
// then set), undefined before; the total is never known.
Value bytesLoaded(Vm& vm, const Value& self, Args) {
    return vm.get(self, "loaded").isUndefined() ? Value() : Value(0.0);
}

Value bytesTotal(Vm&, const Value&, Args) {
    return Value();
}

// "a=1&b=two+words" sets a and b; a pair without '=' sets nothing.
Value decode(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value();
    const std::string text = vm.toStdString(arg(args, 0));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view pair = std::string_view(text).substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos)
            vm.set(o, urlDecode(pair.substr(0, equals)),
                   vm.str(urlDecode(pair.substr(equals + 1))));
        start = end + 1;
    }
    return Value();
}

// The enumerable variables as name=value pairs; functions (onLoad and the
// like) are behaviour, not variables, and are left out.
Value loadVarsToString(Vm& vm, const Value& self, Args) {
    Object* o = self.asObject();
    if (!o) return vm.str("");
    std::string out;
    for (const Value& name : vm.enumerate(o)) {
        String* n = vm.toString(name);
        const Value v = vm.get(o, n);
        if (v.isObject() && v.asObject()->kind() == ObjectKind::Function) continue;
        if (!out.empty()) out += '&';
        out += urlEncode(n->text()) + '=' + urlEncode(vm.toStdString(v));
    }
    return vm.str(out);
}

Value loadVarsOnData(Vm& vm, const Value& self, Args args) {
    return deliverLoad(vm, self, args, decode);
}

}  // namespace

Value deliverLoad(Vm& vm, const Value& self, Args args, NativeFunction read) {
    Object* o = self.asObject();
    if (!o) return Value();
    const Value text = arg(args, 0);
    const bool arrived = !text.isUndefined();
    if (arrived) read(vm, self, {&text, 1});
    vm.set(o, "loaded", Value::boolean(arrived));
    const Value success = Value::boolean(arrived);
    vm.callMethod(self, vm.heap.intern("onLoad"), {&success, 1});
    return Value();
}

void defineLoadingMembers(Vm& vm, Object* prototype) {
    const std::pair<const char*, NativeFunction> methods[] = {
        {"load", load},
        {"send", send},
        {"sendAndLoad", sendAndLoad},
        {"getBytesLoaded", bytesLoaded},
        {"getBytesTotal", bytesTotal},
        {"addRequestHeader", nothing},
    };
    for (const auto& [name, f] : methods) vm.defineMethod(prototype, name, f);
    vm.define(prototype, "contentType", vm.str("application/x-www-form-urlencoded"));
}

void installLoadVars(Vm& vm) {
    Object* p = vm.newObject();
    defineLoadingMembers(vm, p);
    vm.defineMethod(p, "decode", decode);
    vm.defineMethod(p, "toString", loadVarsToString);
    vm.defineMethod(p, "onData", loadVarsOnData);
    vm.define(vm.global, "LoadVars", vm.newClass(nothing, nullptr, p));
}

}  // namespace avm1
