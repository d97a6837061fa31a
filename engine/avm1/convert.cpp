// Conversions between values, by the SWF version's rules.
#include <cmath>
#include <limits>

#include "avm1/number_format.h"
#include "avm1/vm.h"

namespace avm1 {

// Tries two methods in turn and skips one that is not an object or that returns an object. The
// result is therefore never an object, which lets callers convert it again without looping.
Value Vm::toPrimitive(const Value& v, bool preferString) {
    Object* o = v.asObject();
    if (!o) return v;
    // Dates prefer their string; everything else asks valueOf first.
    bool stringFirst = preferString || o->kind() == ObjectKind::Date;
    for (int pass = 0; pass < 2; ++pass) {
        // The comparison swaps the order: with stringFirst, pass 0 picks toString and pass 1
        // valueOf; without it, pass 0 picks valueOf.
        String* method = (pass == 0) == stringFirst ? names.toString : names.valueOf;
        Value fn = get(o, method);
        if (!fn.isObject()) continue;
        Value r = call(fn, o, {});
        if (!r.isObject()) return r;
    }
    // An object that answers nothing primitive reads as undefined.
    return Value();
}

double Vm::toNumber(const Value& v) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (v.type()) {
        case Type::Undefined:
        case Type::Null:
            // Before SWF 7 missing values count as 0, so undefined + 1 style arithmetic still
            // gives a number; from 7 on they give NaN.
            return version >= 7 ? nan : 0.0;
        case Type::Boolean:
            return v.asBoolean() ? 1.0 : 0.0;
        case Type::Number:
            return v.asNumber();
        case Type::String:
            return parseNumber(v.asString()->text(), version);
        case Type::Object: {
            Value p = toPrimitive(v);
            if (p.isObject()) return nan;
            if (p.isUndefined()) return version >= 7 ? nan : 0.0;
            // p is primitive here, so this goes only one level deeper.
            return toNumber(p);
        }
    }
    return nan;
}

String* Vm::toString(const Value& v) {
    switch (v.type()) {
        case Type::Undefined:
            // Before SWF 7 undefined turns into an empty string instead of the word.
            return version >= 7 ? names.undefined : names.empty;
        case Type::Null:
            return names.null;
        case Type::Boolean:
            return v.asBoolean() ? names.trueWord : names.falseWord;
        case Type::Number: {
            double n = v.asNumber();
            // Small integers are the common case: keep them interned.
            if (n >= 0 && n < 1024 && n == std::floor(n)) return heap.intern(formatNumber(n));
            return str(formatNumber(n));
        }
        case Type::String:
            return v.asString();
        case Type::Object: {
            Object* o = v.asObject();
            // A live clip reads as its dot path, such as _level0.a, and its toString method is not
            // asked. Once its instance is gone, clip() is null and it converts like other objects.
            if (ClipControl* c = o->clip()) return str(c->path(false));
            Value p = toPrimitive(v, true);
            if (p.isObject()) return heap.intern("[object Object]");
            if (p.isUndefined()) return toString(p);
            return toString(p);
        }
    }
    return names.empty;
}

// Objects are true without being converted, so no script method runs.
bool Vm::toBoolean(const Value& v) {
    switch (v.type()) {
        case Type::Undefined:
        case Type::Null:
            return false;
        case Type::Boolean:
            return v.asBoolean();
        case Type::Number:
            return !std::isnan(v.asNumber()) && v.asNumber() != 0;
        case Type::String: {
            // Before SWF 7 a string is true when it reads as a nonzero number.
            if (version >= 7) return !v.asString()->text().empty();
            // By this rule "0" and text that does not parse are false here, while from SWF 7 on
            // both are true because they are not empty.
            double n = parseNumber(v.asString()->text(), version);
            return !std::isnan(n) && n != 0;
        }
        case Type::Object:
            return true;
    }
    return false;
}

// Wraps modulo 2^32 instead of saturating; NaN and infinities give 0. So 4294967301 becomes 5, and
// -1 becomes 4294967295, which reads as -1 once signed. The reduction is done in double because
// casting an out-of-range double is undefined.
int32_t Vm::toInt32(const Value& v) {
    double n = toNumber(v);
    if (!std::isfinite(n)) return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

String* Vm::typeOf(const Value& v) {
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
            Object* o = v.asObject();
            // Asked before the kind, so only a clip that still has its instance is a "movieclip";
            // a detached one falls through to "object".
            if (o->clip()) return heap.intern("movieclip");
            if (o->kind() == ObjectKind::Function) return heap.intern("function");
            return heap.intern("object");
        }
    }
    return heap.intern("undefined");
}

bool Vm::strictlyEqual(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Boolean:
            return a.asBoolean() == b.asBoolean();
        case Type::Number:
            // Plain floating-point equality: NaN differs from itself, and 0 equals -0.
            return a.asNumber() == b.asNumber();
        case Type::String:
            // Equal pointers settle it quickly, but two separate strings with the same text must
            // also match.
            return a.asString() == b.asString() || a.asString()->text() == b.asString()->text();
        case Type::Object:
            return a.asObject() == b.asObject();
    }
    return false;
}

// Each recursive step replaces a boolean or an object with a simpler value, so the recursion ends.
// For true and "1", true becomes 1, then "1" is read as a number and they match.
bool Vm::looselyEqual(const Value& a, const Value& b) {
    if (a.type() == b.type()) return strictlyEqual(a, b);
    if (a.isNullish() && b.isNullish()) return true;
    // Null and undefined equal each other and nothing else, so null == 0 is false, and no object
    // is converted to find out.
    if (a.isNullish() || b.isNullish()) return false;
    if (a.isNumber() && b.isString()) return a.asNumber() == toNumber(b);
    if (a.isString() && b.isNumber()) return toNumber(a) == b.asNumber();
    if (a.isBoolean()) return looselyEqual(Value(a.asBoolean() ? 1.0 : 0.0), b);
    if (b.isBoolean()) return looselyEqual(a, Value(b.asBoolean() ? 1.0 : 0.0));
    if (a.isObject() && !b.isObject()) {
        Value p = toPrimitive(a);
        return !p.isObject() && looselyEqual(p, b);
    }
    if (b.isObject() && !a.isObject()) {
        Value p = toPrimitive(b);
        return !p.isObject() && looselyEqual(a, p);
    }
    return false;
}

// Gives undefined rather than false when either side is NaN, so the caller can tell "not less"
// from "cannot be compared".
Value Vm::lessThan(const Value& a, const Value& b) {
    // a is converted before b; the order matters because script methods may run and have side
    // effects.
    Value x = toPrimitive(a);
    Value y = toPrimitive(b);
    // Two strings compare by text, so "10" is less than "9"; if either is not a string, both are
    // compared as numbers.
    if (x.isString() && y.isString())
        return Value::boolean(x.asString()->text() < y.asString()->text());
    double m = toNumber(x), n = toNumber(y);
    if (std::isnan(m) || std::isnan(n)) return Value();
    return Value::boolean(m < n);
}

// Walks the object's prototype chain looking for the constructor's prototype. A constructor whose
// prototype is not an object matches nothing.
bool Vm::instanceOf(const Value& object, const Value& constructor) {
    Object* o = object.asObject();
    Object* c = constructor.asObject();
    if (!o || !c) return false;
    Object* prototype = get(c, names.prototype).asObject();
    if (!prototype) return false;
    int depth = 0;
    // The limit of 256 steps ends the walk even if scripts have linked the chain into a loop.
    for (Object* p = o->proto(); p && depth < 256; p = p->proto(), ++depth) {
        if (p == prototype) return true;
        // An interface matches by being the constructor itself or by sharing its prototype. Only
        // interfaces listed on the chain are checked, not those an interface lists in turn.
        for (Object* i : p->interfaces) {
            if (i == c) return true;
            if (get(i, names.prototype).asObject() == prototype) return true;
        }
    }
    return false;
}

}  // namespace avm1
