// Array: the constructor and every method of the prototype, sort's flags
// included.
#include <algorithm>
#include <cmath>
#include <string>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

namespace sort_flag {
constexpr int kCaseInsensitive = 1;
constexpr int kDescending = 2;
constexpr int kUniqueSort = 4;
constexpr int kReturnIndexedArray = 8;
constexpr int kNumeric = 16;
}  // namespace sort_flag

ArrayObject* thisArray(const Value& self) {
    return dynamic_cast<ArrayObject*>(self.asObject());
}

Value arrayConstruct(Vm& vm, const Value&, Args args) {
    ArrayObject* array = vm.newArray();
    if (args.size() == 1 && args[0].isNumber()) {
        array->resize(vm, std::floor(args[0].asNumber()));
    } else {
        array->elements.assign(args.begin(), args.end());
    }
    return array;
}

// Relative start/end arguments of slice and splice.
size_t clampIndex(Vm& vm, const Value& v, size_t length, size_t fallback) {
    if (v.isUndefined()) return fallback;
    double n = std::trunc(vm.toNumber(v));
    if (std::isnan(n)) return 0;
    if (n < 0) n = std::max(0.0, double(length) + n);
    return static_cast<size_t>(std::min(n, double(length)));
}

Value push(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    if (!a) return Value();
    if (a->elements.size() + args.size() > ArrayObject::kMaxLength)
        throw ScriptAbort{"an array grew past its limit"};
    a->elements.insert(a->elements.end(), args.begin(), args.end());
    (void)vm;
    return double(a->elements.size());
}

Value pop(Vm&, const Value& self, Args) {
    ArrayObject* a = thisArray(self);
    if (!a || a->elements.empty()) return Value();
    Value v = a->elements.back();
    a->elements.pop_back();
    return v;
}

Value shift(Vm&, const Value& self, Args) {
    ArrayObject* a = thisArray(self);
    if (!a || a->elements.empty()) return Value();
    Value v = a->elements.front();
    a->elements.erase(a->elements.begin());
    return v;
}

Value unshift(Vm&, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    if (!a) return Value();
    if (a->elements.size() + args.size() > ArrayObject::kMaxLength)
        throw ScriptAbort{"an array grew past its limit"};
    a->elements.insert(a->elements.begin(), args.begin(), args.end());
    return double(a->elements.size());
}

std::string joinWith(Vm& vm, ArrayObject* a, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < a->elements.size(); ++i) {
        if (i) out += separator;
        const Value& v = a->elements[i];
        // Holes and undefined read as "undefined" after SWF 6, empty before.
        out += vm.toString(v)->text();
        if (out.size() > (size_t(64) << 20)) throw ScriptAbort{"a joined string grew too long"};
    }
    return out;
}

Value join(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    if (!a) return Value();
    std::string separator = arg(args, 0).isUndefined() ? "," : vm.toStdString(args[0]);
    return vm.str(joinWith(vm, a, separator));
}

Value toString(Vm& vm, const Value& self, Args) {
    ArrayObject* a = thisArray(self);
    if (!a) return vm.heap.intern("[object Object]");
    return vm.str(joinWith(vm, a, ","));
}

Value reverse(Vm&, const Value& self, Args) {
    ArrayObject* a = thisArray(self);
    if (a) std::reverse(a->elements.begin(), a->elements.end());
    return self;
}

Value concat(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    ArrayObject* out = vm.newArray();
    if (a) out->elements = a->elements;
    for (const Value& v : args) {
        if (auto* other = dynamic_cast<ArrayObject*>(v.asObject()))
            out->elements.insert(out->elements.end(), other->elements.begin(),
                                 other->elements.end());
        else
            out->elements.push_back(v);
        if (out->elements.size() > ArrayObject::kMaxLength)
            throw ScriptAbort{"an array grew past its limit"};
    }
    return out;
}

Value slice(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    ArrayObject* out = vm.newArray();
    if (!a) return out;
    size_t n = a->elements.size();
    size_t from = clampIndex(vm, arg(args, 0), n, 0);
    size_t to = clampIndex(vm, arg(args, 1), n, n);
    if (from < to) out->elements.assign(a->elements.begin() + from, a->elements.begin() + to);
    return out;
}

Value splice(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    if (!a || args.empty()) return Value();
    size_t n = a->elements.size();
    size_t from = clampIndex(vm, args[0], n, 0);
    size_t count = n - from;
    if (args.size() > 1) {
        double c = std::trunc(vm.toNumber(args[1]));
        count = c > 0 ? static_cast<size_t>(std::min(c, double(n - from))) : 0;
    }
    ArrayObject* removed = vm.newArray();
    auto first = a->elements.begin() + from;
    removed->elements.assign(first, first + count);
    a->elements.erase(first, first + count);
    if (args.size() > 2) {
        if (a->elements.size() + args.size() > ArrayObject::kMaxLength)
            throw ScriptAbort{"an array grew past its limit"};
        a->elements.insert(a->elements.begin() + from, args.begin() + 2, args.end());
    }
    return removed;
}

// Orders two values by sort's flags (or by a compare function).
struct Ordering {
    Vm& vm;
    int flags;
    Value compare;

    int operator()(const Value& x, const Value& y) const {
        if (compare.isObject()) {
            Value pair[] = {x, y};
            double r = vm.toNumber(vm.call(compare, Value(), pair));
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        if (flags & sort_flag::kNumeric) {
            if (x.isNumber() && y.isNumber()) {
                double a = x.asNumber(), b = y.asNumber();
                return a < b ? -1 : a > b ? 1 : 0;
            }
        }
        std::string a = vm.toStdString(x), b = vm.toStdString(y);
        if (flags & sort_flag::kCaseInsensitive) {
            std::transform(a.begin(), a.end(), a.begin(), ::tolower);
            std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        }
        return a < b ? -1 : a > b ? 1 : 0;
    }
};

// Sorts positions of values; applies the flags' results.
Value sortValues(Vm& vm, ArrayObject* a, const std::vector<Value>& keys, const Ordering& order,
                 int flags) {
    std::vector<size_t> index(keys.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = i;
    // A compare function may answer inconsistently: a merge sort copes.
    std::stable_sort(index.begin(), index.end(), [&](size_t x, size_t y) {
        int c = order(keys[x], keys[y]);
        return (flags & sort_flag::kDescending) ? c > 0 : c < 0;
    });
    if (flags & sort_flag::kUniqueSort) {
        for (size_t i = 1; i < index.size(); ++i)
            if (order(keys[index[i - 1]], keys[index[i]]) == 0) return 0.0;
    }
    if (flags & sort_flag::kReturnIndexedArray) {
        ArrayObject* out = vm.newArray();
        for (size_t i : index) out->elements.push_back(double(i));
        return out;
    }
    std::vector<Value> sorted;
    for (size_t i : index) sorted.push_back(a->elements[i]);
    a->elements = std::move(sorted);
    return a;
}

Value sort(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    if (!a) return Value();
    Value compare;
    int flags = 0;
    if (arg(args, 0).isObject()) {
        compare = args[0];
        flags = vm.toInt32(arg(args, 1));
    } else {
        flags = vm.toInt32(arg(args, 0));
    }
    std::vector<Value> keys = a->elements;
    return sortValues(vm, a, keys, Ordering{vm, flags, compare}, flags);
}

Value sortOn(Vm& vm, const Value& self, Args args) {
    ArrayObject* a = thisArray(self);
    if (!a) return Value();
    String* field = vm.toString(arg(args, 0));
    int flags = vm.toInt32(arg(args, 1));
    std::vector<Value> keys;
    for (const Value& v : a->elements) keys.push_back(vm.get(v, field));
    return sortValues(vm, a, keys, Ordering{vm, flags, Value()}, flags);
}

}  // namespace

void installArray(Vm& vm) {
    vm.arrayProto = vm.newObject();
    Object* p = vm.arrayProto;
    Function* array = vm.newClass(arrayConstruct, arrayConstruct, p);
    vm.defineMethod(p, "push", push);
    vm.defineMethod(p, "pop", pop);
    vm.defineMethod(p, "shift", shift);
    vm.defineMethod(p, "unshift", unshift);
    vm.defineMethod(p, "join", join);
    vm.defineMethod(p, "toString", toString);
    vm.defineMethod(p, "reverse", reverse);
    vm.defineMethod(p, "concat", concat);
    vm.defineMethod(p, "slice", slice);
    vm.defineMethod(p, "splice", splice);
    vm.defineMethod(p, "sort", sort);
    vm.defineMethod(p, "sortOn", sortOn);
    const uint8_t fixed = prop_flag::kDontEnum | prop_flag::kDontDelete | prop_flag::kReadOnly;
    vm.define(array, "CASEINSENSITIVE", double(sort_flag::kCaseInsensitive), fixed);
    vm.define(array, "DESCENDING", double(sort_flag::kDescending), fixed);
    vm.define(array, "UNIQUESORT", double(sort_flag::kUniqueSort), fixed);
    vm.define(array, "RETURNINDEXEDARRAY", double(sort_flag::kReturnIndexedArray), fixed);
    vm.define(array, "NUMERIC", double(sort_flag::kNumeric), fixed);
    vm.define(vm.global, "Array", array);
}

}  // namespace avm1
