// Conversions between values, by the SWF version's rules.
#include <cmath>
#include <limits>

#include "avm1/number_format.h"
#include "avm1/vm.h"

namespace avm1 {

Value Vm::to_primitive(const Value& v, bool prefer_string) {
    Object* o = v.as_object();
    if (!o) return v;
    // Dates prefer their string; everything else asks valueOf first.
    bool string_first = prefer_string || o->kind() == ObjectKind::Date;
    for (int pass = 0; pass < 2; ++pass) {
        String* method = (pass == 0) == string_first ? names.to_string : names.value_of;
        Value fn = get(o, method);
        if (!fn.is_object()) continue;
        Value r = call(fn, o, {});
        if (!r.is_object()) return r;
    }
    // An object that answers nothing primitive reads as undefined.
    return Value();
}

double Vm::to_number(const Value& v) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (v.type()) {
        case Type::Undefined:
        case Type::Null:
            return version >= 7 ? nan : 0.0;
        case Type::Boolean:
            return v.as_boolean() ? 1.0 : 0.0;
        case Type::Number:
            return v.as_number();
        case Type::String:
            return parse_number(v.as_string()->text(), version);
        case Type::Object: {
            Value p = to_primitive(v);
            if (p.is_object()) return nan;
            if (p.is_undefined()) return version >= 7 ? nan : 0.0;
            return to_number(p);
        }
    }
    return nan;
}

String* Vm::to_string(const Value& v) {
    switch (v.type()) {
        case Type::Undefined:
            return version >= 7 ? names.undefined : names.empty;
        case Type::Null:
            return names.null;
        case Type::Boolean:
            return v.as_boolean() ? names.true_ : names.false_;
        case Type::Number: {
            double n = v.as_number();
            // Small integers are the common case: keep them interned.
            if (n >= 0 && n < 1024 && n == std::floor(n)) return heap.intern(format_number(n));
            return str(format_number(n));
        }
        case Type::String:
            return v.as_string();
        case Type::Object: {
            Object* o = v.as_object();
            if (ClipControl* c = o->clip()) return str(c->path(false));
            Value p = to_primitive(v, true);
            if (p.is_object()) return heap.intern("[object Object]");
            if (p.is_undefined()) return to_string(p);
            return to_string(p);
        }
    }
    return names.empty;
}

bool Vm::to_boolean(const Value& v) {
    switch (v.type()) {
        case Type::Undefined:
        case Type::Null:
            return false;
        case Type::Boolean:
            return v.as_boolean();
        case Type::Number:
            return !std::isnan(v.as_number()) && v.as_number() != 0;
        case Type::String: {
            // Before SWF 7 a string is true when it reads as a nonzero number.
            if (version >= 7) return !v.as_string()->text().empty();
            double n = parse_number(v.as_string()->text(), version);
            return !std::isnan(n) && n != 0;
        }
        case Type::Object:
            return true;
    }
    return false;
}

int32_t Vm::to_int32(const Value& v) {
    double n = to_number(v);
    if (!std::isfinite(n)) return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

String* Vm::type_of(const Value& v) {
    switch (v.type()) {
        case Type::Undefined:
            return heap.intern("undefined");
        case Type::Null:
            return heap.intern("null");
        case Type::Boolean:
            return heap.intern("boolean");
        case Type::Number:
            return heap.intern("number");
        case Type::String:
            return heap.intern("string");
        case Type::Object: {
            Object* o = v.as_object();
            if (o->clip()) return heap.intern("movieclip");
            if (o->kind() == ObjectKind::Function) return heap.intern("function");
            return heap.intern("object");
        }
    }
    return heap.intern("undefined");
}

bool Vm::strictly_equal(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Boolean:
            return a.as_boolean() == b.as_boolean();
        case Type::Number:
            return a.as_number() == b.as_number();
        case Type::String:
            return a.as_string() == b.as_string() || a.as_string()->text() == b.as_string()->text();
        case Type::Object:
            return a.as_object() == b.as_object();
    }
    return false;
}

bool Vm::loosely_equal(const Value& a, const Value& b) {
    if (a.type() == b.type()) return strictly_equal(a, b);
    if (a.is_nullish() && b.is_nullish()) return true;
    if (a.is_nullish() || b.is_nullish()) return false;
    if (a.is_number() && b.is_string()) return a.as_number() == to_number(b);
    if (a.is_string() && b.is_number()) return to_number(a) == b.as_number();
    if (a.is_boolean()) return loosely_equal(Value(a.as_boolean() ? 1.0 : 0.0), b);
    if (b.is_boolean()) return loosely_equal(a, Value(b.as_boolean() ? 1.0 : 0.0));
    if (a.is_object() && !b.is_object()) {
        Value p = to_primitive(a);
        return !p.is_object() && loosely_equal(p, b);
    }
    if (b.is_object() && !a.is_object()) {
        Value p = to_primitive(b);
        return !p.is_object() && loosely_equal(a, p);
    }
    return false;
}

Value Vm::less_than(const Value& a, const Value& b) {
    Value x = to_primitive(a);
    Value y = to_primitive(b);
    if (x.is_string() && y.is_string())
        return Value::boolean(x.as_string()->text() < y.as_string()->text());
    double m = to_number(x), n = to_number(y);
    if (std::isnan(m) || std::isnan(n)) return Value();
    return Value::boolean(m < n);
}

bool Vm::instance_of(const Value& object, const Value& constructor) {
    Object* o = object.as_object();
    Object* c = constructor.as_object();
    if (!o || !c) return false;
    Object* prototype = get(c, names.prototype).as_object();
    if (!prototype) return false;
    int depth = 0;
    for (Object* p = o->proto(); p && depth < 256; p = p->proto(), ++depth) {
        if (p == prototype) return true;
        for (Object* i : p->interfaces) {
            if (i == c) return true;
            if (get(i, names.prototype).as_object() == prototype) return true;
        }
    }
    return false;
}

}  // namespace avm1
