// String: the constructor, fromCharCode and the prototype's methods, which
// count characters, not bytes.
#include <algorithm>
#include <cmath>
#include <string>

#include "avm1/builtins.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

String* thisString(Vm& vm, const Value& self) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(self.asObject()))
        if (p->kind() == ObjectKind::String) return vm.toString(p->value);
    return vm.toString(self);
}

Value stringCall(Vm& vm, const Value&, Args args) {
    return args.empty() ? Value(vm.names.empty) : Value(vm.toString(args[0]));
}

Value stringConstruct(Vm& vm, const Value&, Args args) {
    String* s = args.empty() ? vm.names.empty : vm.toString(args[0]);
    return vm.heap.make<PrimitiveObject>(vm.stringProto, ObjectKind::String, s);
}

Value valueOf(Vm& vm, const Value& self, Args) {
    return thisString(vm, self);
}

// A character position argument: integer part, NaN as 0.
double position(Vm& vm, const Value& v) {
    double n = std::trunc(vm.toNumber(v));
    return std::isnan(n) ? 0 : n;
}

Value charAt(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    double i = position(vm, arg(args, 0));
    if (i < 0) return vm.names.empty;
    return vm.str(text::substring(s, size_t(std::min(i, 1e9)), 1));
}

Value charCodeAt(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    double i = position(vm, arg(args, 0));
    int32_t code = i < 0 ? -1 : text::codeAt(s, size_t(std::min(i, 1e9)));
    return code < 0 ? Value(std::nan("")) : Value(double(code));
}

Value concat(Vm& vm, const Value& self, Args args) {
    std::string out = thisString(vm, self)->text();
    for (const Value& v : args) out += vm.toString(v)->text();
    return vm.str(out);
}

Value indexOf(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    const std::string& needle = vm.toString(arg(args, 0))->text();
    double start = args.size() > 1 ? std::max(0.0, position(vm, args[1])) : 0;
    size_t from = text::byteOffset(s, size_t(std::min(start, 1e9)));
    size_t found = s.find(needle, from);
    return found == std::string::npos ? -1.0 : double(text::charIndex(s, found));
}

Value lastIndexOf(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    const std::string& needle = vm.toString(arg(args, 0))->text();
    size_t from = std::string::npos;
    if (args.size() > 1) {
        double start = position(vm, args[1]);
        if (start < 0) return -1.0;
        from = text::byteOffset(s, size_t(std::min(start, 1e9)));
    }
    size_t found = s.rfind(needle, from);
    return found == std::string::npos ? -1.0 : double(text::charIndex(s, found));
}

Value slice(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    double n = double(text::length(s));
    auto relative = [&](const Value& v, double fallback) {
        if (v.isUndefined()) return fallback;
        double i = position(vm, v);
        return i < 0 ? std::max(0.0, n + i) : std::min(i, n);
    };
    double from = relative(arg(args, 0), 0), to = relative(arg(args, 1), n);
    if (from >= to) return vm.names.empty;
    return vm.str(text::substring(s, size_t(from), size_t(to - from)));
}

Value substring(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    double n = double(text::length(s));
    double from = std::clamp(position(vm, arg(args, 0)), 0.0, n);
    double to = arg(args, 1).isUndefined() ? n : std::clamp(position(vm, args[1]), 0.0, n);
    if (from > to) std::swap(from, to);
    return vm.str(text::substring(s, size_t(from), size_t(to - from)));
}

Value substr(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    double n = double(text::length(s));
    double from = position(vm, arg(args, 0));
    if (from < 0) from = std::max(0.0, n + from);
    from = std::min(from, n);
    double count = arg(args, 1).isUndefined() ? n - from : position(vm, args[1]);
    if (count <= 0) return vm.names.empty;
    return vm.str(text::substring(s, size_t(from), size_t(std::min(count, n))));
}

Value split(Vm& vm, const Value& self, Args args) {
    const std::string& s = thisString(vm, self)->text();
    ArrayObject* out = vm.newArray();
    if (arg(args, 0).isUndefined()) {
        out->elements.push_back(vm.str(s));
        return out;
    }
    std::string separator = vm.toStdString(args[0]);
    double limit = arg(args, 1).isUndefined() ? 1e18 : vm.toNumber(args[1]);
    auto add = [&](std::string piece) {
        if (double(out->elements.size()) >= limit) return false;
        if (out->elements.size() >= ArrayObject::kMaxLength)
            throw ScriptAbort{"an array grew past its limit"};
        out->elements.push_back(vm.str(std::move(piece)));
        return true;
    };
    if (separator.empty()) {
        size_t n = text::length(s);
        for (size_t i = 0; i < n; ++i)
            if (!add(text::substring(s, i, 1))) break;
        return out;
    }
    size_t start = 0;
    while (true) {
        size_t found = s.find(separator, start);
        if (found == std::string::npos) {
            add(s.substr(start));
            break;
        }
        if (!add(s.substr(start, found - start))) break;
        start = found + separator.size();
    }
    return out;
}

Value toLower(Vm& vm, const Value& self, Args) {
    return vm.str(text::toLower(thisString(vm, self)->text()));
}

Value toUpper(Vm& vm, const Value& self, Args) {
    return vm.str(text::toUpper(thisString(vm, self)->text()));
}

Value fromCharCode(Vm& vm, const Value&, Args args) {
    std::string out;
    for (const Value& v : args) {
        uint32_t code = vm.toUint32(v) & 0xFFFF;
        if (code) out += text::fromCode(code);
    }
    return vm.str(out);
}

}  // namespace

void installString(Vm& vm) {
    vm.stringProto = vm.newObject();
    Object* p = vm.stringProto;
    Function* string = vm.newClass(stringCall, stringConstruct, p);
    vm.defineMethod(p, "toString", valueOf);
    vm.defineMethod(p, "valueOf", valueOf);
    vm.defineMethod(p, "charAt", charAt);
    vm.defineMethod(p, "charCodeAt", charCodeAt);
    vm.defineMethod(p, "concat", concat);
    vm.defineMethod(p, "indexOf", indexOf);
    vm.defineMethod(p, "lastIndexOf", lastIndexOf);
    vm.defineMethod(p, "slice", slice);
    vm.defineMethod(p, "substring", substring);
    vm.defineMethod(p, "substr", substr);
    vm.defineMethod(p, "split", split);
    vm.defineMethod(p, "toLowerCase", toLower);
    vm.defineMethod(p, "toUpperCase", toUpper);
    vm.defineMethod(string, "fromCharCode", fromCharCode);
    vm.define(vm.global, "String", string);
}

}  // namespace avm1
