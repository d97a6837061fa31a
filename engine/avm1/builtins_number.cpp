// Boolean, Number, Math and the global functions on numbers and strings.
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "avm1/builtins.h"
#include "avm1/number_format.h"
#include "avm1/url_encoding.h"

namespace avm1 {

namespace {

Value primitiveOf(const Value& self, ObjectKind kind) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(self.asObject()))
        if (p->kind() == kind) return p->value;
    return self;
}

Value booleanCall(Vm& vm, const Value&, Args args) {
    return args.empty() ? Value() : Value::boolean(vm.toBoolean(args[0]));
}

Value booleanConstruct(Vm& vm, const Value&, Args args) {
    return vm.heap.make<PrimitiveObject>(vm.booleanProto, ObjectKind::Boolean,
                                         Value::boolean(vm.toBoolean(arg(args, 0))));
}

Value booleanToString(Vm& vm, const Value& self, Args) {
    Value v = primitiveOf(self, ObjectKind::Boolean);
    return v.isBoolean() ? Value(vm.toString(v)) : Value();
}

Value booleanValueOf(Vm&, const Value& self, Args) {
    Value v = primitiveOf(self, ObjectKind::Boolean);
    return v.isBoolean() ? v : Value();
}

Value numberCall(Vm& vm, const Value&, Args args) {
    return args.empty() ? Value(0.0) : Value(vm.toNumber(args[0]));
}

Value numberConstruct(Vm& vm, const Value&, Args args) {
    return vm.heap.make<PrimitiveObject>(vm.numberProto, ObjectKind::Number,
                                         Value(args.empty() ? 0.0 : vm.toNumber(args[0])));
}

Value numberToString(Vm& vm, const Value& self, Args args) {
    Value v = primitiveOf(self, ObjectKind::Number);
    if (!v.isNumber()) return Value();
    int radix = args.empty() ? 10 : vm.toInt32(args[0]);
    return vm.str(formatNumberRadix(v.asNumber(), radix));
}

Value numberValueOf(Vm&, const Value& self, Args) {
    Value v = primitiveOf(self, ObjectKind::Number);
    return v.isNumber() ? v : Value();
}

Value isNan(Vm& vm, const Value&, Args args) {
    return Value::boolean(std::isnan(vm.toNumber(arg(args, 0))));
}

Value isFinite(Vm& vm, const Value&, Args args) {
    return Value::boolean(std::isfinite(vm.toNumber(arg(args, 0))));
}

Value parseIntFn(Vm& vm, const Value&, Args args) {
    int radix = args.size() > 1 ? vm.toInt32(args[1]) : 0;
    return parseInt(vm.toString(arg(args, 0))->text(), radix);
}

Value parseFloatFn(Vm& vm, const Value&, Args args) {
    return parseFloatPrefix(vm.toString(arg(args, 0))->text());
}

Value escape(Vm& vm, const Value&, Args args) {
    return vm.str(urlEncode(vm.toString(arg(args, 0))->text()));
}

Value unescape(Vm& vm, const Value&, Args args) {
    return vm.str(urlDecode(vm.toString(arg(args, 0))->text()));
}

double num(Vm& vm, Args args, size_t i) {
    return i < args.size() ? vm.toNumber(args[i]) : std::numeric_limits<double>::quiet_NaN();
}

double absOf(double x) {
    return std::fabs(x);
}
double acosOf(double x) {
    return std::acos(x);
}
double asinOf(double x) {
    return std::asin(x);
}
double atanOf(double x) {
    return std::atan(x);
}
double ceilOf(double x) {
    return std::ceil(x);
}
double cosOf(double x) {
    return std::cos(x);
}
double expOf(double x) {
    return std::exp(x);
}
double floorOf(double x) {
    return std::floor(x);
}
double logOf(double x) {
    return std::log(x);
}
double sinOf(double x) {
    return std::sin(x);
}
double sqrtOf(double x) {
    return std::sqrt(x);
}
double tanOf(double x) {
    return std::tan(x);
}

template <double (*F)(double)>
Value math1(Vm& vm, const Value&, Args args) {
    return F(num(vm, args, 0));
}

double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

Value mathAtan2(Vm& vm, const Value&, Args args) {
    return std::atan2(num(vm, args, 0), num(vm, args, 1));
}

Value mathPow(Vm& vm, const Value&, Args args) {
    return std::pow(num(vm, args, 0), num(vm, args, 1));
}

// Math.min and Math.max: any NaN argument makes the result NaN; with no
// arguments, the identity of the comparison.
template <bool kMax>
Value mathExtreme(Vm& vm, const Value&, Args args) {
    const double infinity = std::numeric_limits<double>::infinity();
    if (args.empty()) return kMax ? -infinity : infinity;
    double r = vm.toNumber(args[0]);
    for (size_t i = 1; i < args.size(); ++i) {
        double v = vm.toNumber(args[i]);
        if (std::isnan(v) || std::isnan(r))
            r = std::numeric_limits<double>::quiet_NaN();
        else
            r = kMax ? std::max(r, v) : std::min(r, v);
    }
    return r;
}

Value mathRandom(Vm& vm, const Value&, Args) {
    return vm.random();
}

}  // namespace

void installBooleanAndNumber(Vm& vm) {
    vm.booleanProto = vm.newObject();
    Function* boolean = vm.newClass(booleanCall, booleanConstruct, vm.booleanProto);
    vm.defineMethod(vm.booleanProto, "toString", booleanToString);
    vm.defineMethod(vm.booleanProto, "valueOf", booleanValueOf);
    vm.define(vm.global, "Boolean", boolean);

    vm.numberProto = vm.newObject();
    Function* number = vm.newClass(numberCall, numberConstruct, vm.numberProto);
    vm.defineMethod(vm.numberProto, "toString", numberToString);
    vm.defineMethod(vm.numberProto, "valueOf", numberValueOf);
    const uint8_t fixed = prop_flag::kDontEnum | prop_flag::kDontDelete | prop_flag::kReadOnly;
    vm.define(number, "MAX_VALUE", std::numeric_limits<double>::max(), fixed);
    vm.define(number, "MIN_VALUE", std::numeric_limits<double>::denorm_min(), fixed);
    vm.define(number, "NaN", std::numeric_limits<double>::quiet_NaN(), fixed);
    vm.define(number, "POSITIVE_INFINITY", std::numeric_limits<double>::infinity(), fixed);
    vm.define(number, "NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity(), fixed);
    vm.define(vm.global, "Number", number);

    vm.define(vm.global, "NaN", std::numeric_limits<double>::quiet_NaN());
    vm.define(vm.global, "Infinity", std::numeric_limits<double>::infinity());
    vm.defineMethod(vm.global, "isNaN", isNan);
    vm.defineMethod(vm.global, "isFinite", isFinite);
    vm.defineMethod(vm.global, "parseInt", parseIntFn);
    vm.defineMethod(vm.global, "parseFloat", parseFloatFn);
    vm.defineMethod(vm.global, "escape", escape);
    vm.defineMethod(vm.global, "unescape", unescape);
}

void installMath(Vm& vm) {
    Object* math = vm.newObject();
    vm.defineMethod(math, "abs", math1<absOf>);
    vm.defineMethod(math, "acos", math1<acosOf>);
    vm.defineMethod(math, "asin", math1<asinOf>);
    vm.defineMethod(math, "atan", math1<atanOf>);
    vm.defineMethod(math, "ceil", math1<ceilOf>);
    vm.defineMethod(math, "cos", math1<cosOf>);
    vm.defineMethod(math, "exp", math1<expOf>);
    vm.defineMethod(math, "floor", math1<floorOf>);
    vm.defineMethod(math, "log", math1<logOf>);
    vm.defineMethod(math, "round", math1<roundHalfUp>);
    vm.defineMethod(math, "sin", math1<sinOf>);
    vm.defineMethod(math, "sqrt", math1<sqrtOf>);
    vm.defineMethod(math, "tan", math1<tanOf>);
    vm.defineMethod(math, "atan2", mathAtan2);
    vm.defineMethod(math, "pow", mathPow);
    vm.defineMethod(math, "min", mathExtreme<false>);
    vm.defineMethod(math, "max", mathExtreme<true>);
    vm.defineMethod(math, "random", mathRandom);
    const uint8_t fixed = prop_flag::kDontEnum | prop_flag::kDontDelete | prop_flag::kReadOnly;
    vm.define(math, "PI", std::numbers::pi, fixed);
    vm.define(math, "E", std::numbers::e, fixed);
    vm.define(math, "LN2", std::numbers::ln2, fixed);
    vm.define(math, "LN10", std::numbers::ln10, fixed);
    vm.define(math, "LOG2E", std::numbers::log2e, fixed);
    vm.define(math, "LOG10E", std::numbers::log10e, fixed);
    vm.define(math, "SQRT1_2", 1 / std::numbers::sqrt2, fixed);
    vm.define(math, "SQRT2", std::numbers::sqrt2, fixed);
    vm.define(vm.global, "Math", math);
}

}  // namespace avm1
