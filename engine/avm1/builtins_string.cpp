// String: the constructor, fromCharCode and the prototype's methods, which
// count characters, not bytes.
#include <algorithm>
#include <cmath>
#include <string>

#include "avm1/builtins.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

String* this_string(Vm& vm, const Value& self) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(self.as_object()))
        if (p->kind() == ObjectKind::String) return vm.to_string(p->value);
    return vm.to_string(self);
}

Value string_call(Vm& vm, const Value&, Args args) {
    return args.empty() ? Value(vm.names.empty) : Value(vm.to_string(args[0]));
}

Value string_construct(Vm& vm, const Value&, Args args) {
    String* s = args.empty() ? vm.names.empty : vm.to_string(args[0]);
    return vm.heap.make<PrimitiveObject>(vm.string_proto, ObjectKind::String, s);
}

Value value_of(Vm& vm, const Value& self, Args) {
    return this_string(vm, self);
}

// A character position argument: integer part, NaN as 0.
double position(Vm& vm, const Value& v) {
    double n = std::trunc(vm.to_number(v));
    return std::isnan(n) ? 0 : n;
}

Value char_at(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    double i = position(vm, arg(args, 0));
    if (i < 0) return vm.names.empty;
    return vm.str(text::substring(s, size_t(std::min(i, 1e9)), 1));
}

Value char_code_at(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    double i = position(vm, arg(args, 0));
    int32_t code = i < 0 ? -1 : text::code_at(s, size_t(std::min(i, 1e9)));
    return code < 0 ? Value(std::nan("")) : Value(double(code));
}

Value concat(Vm& vm, const Value& self, Args args) {
    std::string out = this_string(vm, self)->text();
    for (const Value& v : args) out += vm.to_string(v)->text();
    return vm.str(out);
}

Value index_of(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    const std::string& needle = vm.to_string(arg(args, 0))->text();
    double start = args.size() > 1 ? std::max(0.0, position(vm, args[1])) : 0;
    size_t from = text::byte_offset(s, size_t(std::min(start, 1e9)));
    size_t found = s.find(needle, from);
    return found == std::string::npos ? -1.0 : double(text::char_index(s, found));
}

Value last_index_of(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    const std::string& needle = vm.to_string(arg(args, 0))->text();
    size_t from = std::string::npos;
    if (args.size() > 1) {
        double start = position(vm, args[1]);
        if (start < 0) return -1.0;
        from = text::byte_offset(s, size_t(std::min(start, 1e9)));
    }
    size_t found = s.rfind(needle, from);
    return found == std::string::npos ? -1.0 : double(text::char_index(s, found));
}

Value slice(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    double n = double(text::length(s));
    auto relative = [&](const Value& v, double fallback) {
        if (v.is_undefined()) return fallback;
        double i = position(vm, v);
        return i < 0 ? std::max(0.0, n + i) : std::min(i, n);
    };
    double from = relative(arg(args, 0), 0), to = relative(arg(args, 1), n);
    if (from >= to) return vm.names.empty;
    return vm.str(text::substring(s, size_t(from), size_t(to - from)));
}

Value substring(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    double n = double(text::length(s));
    double from = std::clamp(position(vm, arg(args, 0)), 0.0, n);
    double to = arg(args, 1).is_undefined() ? n : std::clamp(position(vm, args[1]), 0.0, n);
    if (from > to) std::swap(from, to);
    return vm.str(text::substring(s, size_t(from), size_t(to - from)));
}

Value substr(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    double n = double(text::length(s));
    double from = position(vm, arg(args, 0));
    if (from < 0) from = std::max(0.0, n + from);
    from = std::min(from, n);
    double count = arg(args, 1).is_undefined() ? n - from : position(vm, args[1]);
    if (count <= 0) return vm.names.empty;
    return vm.str(text::substring(s, size_t(from), size_t(std::min(count, n))));
}

Value split(Vm& vm, const Value& self, Args args) {
    const std::string& s = this_string(vm, self)->text();
    ArrayObject* out = vm.new_array();
    if (arg(args, 0).is_undefined()) {
        out->elements.push_back(vm.str(s));
        return out;
    }
    std::string separator = vm.to_std_string(args[0]);
    double limit = arg(args, 1).is_undefined() ? 1e18 : vm.to_number(args[1]);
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

Value to_lower(Vm& vm, const Value& self, Args) {
    return vm.str(text::to_lower(this_string(vm, self)->text()));
}

Value to_upper(Vm& vm, const Value& self, Args) {
    return vm.str(text::to_upper(this_string(vm, self)->text()));
}

Value from_char_code(Vm& vm, const Value&, Args args) {
    std::string out;
    for (const Value& v : args) {
        uint32_t code = vm.to_uint32(v) & 0xFFFF;
        if (code) out += text::from_code(code);
    }
    return vm.str(out);
}

}  // namespace

void install_string(Vm& vm) {
    vm.string_proto = vm.new_object();
    Object* p = vm.string_proto;
    Function* string = vm.new_class(string_call, string_construct, p);
    vm.define_method(p, "toString", value_of);
    vm.define_method(p, "valueOf", value_of);
    vm.define_method(p, "charAt", char_at);
    vm.define_method(p, "charCodeAt", char_code_at);
    vm.define_method(p, "concat", concat);
    vm.define_method(p, "indexOf", index_of);
    vm.define_method(p, "lastIndexOf", last_index_of);
    vm.define_method(p, "slice", slice);
    vm.define_method(p, "substring", substring);
    vm.define_method(p, "substr", substr);
    vm.define_method(p, "split", split);
    vm.define_method(p, "toLowerCase", to_lower);
    vm.define_method(p, "toUpperCase", to_upper);
    vm.define_method(string, "fromCharCode", from_char_code);
    vm.define(vm.global, "String", string);
}

}  // namespace avm1
