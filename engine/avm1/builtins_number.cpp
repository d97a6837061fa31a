// Boolean, Number, Math and the global functions on numbers and strings.
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "avm1/builtins.h"
#include "avm1/number_format.h"

namespace avm1 {

namespace {

Value primitive_of(const Value& self, ObjectKind kind) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(self.as_object()))
        if (p->kind() == kind) return p->value;
    return self;
}

Value boolean_call(Vm& vm, const Value&, Args args) {
    return args.empty() ? Value() : Value::boolean(vm.to_boolean(args[0]));
}

Value boolean_construct(Vm& vm, const Value&, Args args) {
    return vm.heap.make<PrimitiveObject>(vm.boolean_proto, ObjectKind::Boolean,
                                         Value::boolean(vm.to_boolean(arg(args, 0))));
}

Value boolean_to_string(Vm& vm, const Value& self, Args) {
    Value v = primitive_of(self, ObjectKind::Boolean);
    return v.is_boolean() ? Value(vm.to_string(v)) : Value();
}

Value boolean_value_of(Vm&, const Value& self, Args) {
    Value v = primitive_of(self, ObjectKind::Boolean);
    return v.is_boolean() ? v : Value();
}

Value number_call(Vm& vm, const Value&, Args args) {
    return args.empty() ? Value(0.0) : Value(vm.to_number(args[0]));
}

Value number_construct(Vm& vm, const Value&, Args args) {
    return vm.heap.make<PrimitiveObject>(vm.number_proto, ObjectKind::Number,
                                         Value(args.empty() ? 0.0 : vm.to_number(args[0])));
}

Value number_to_string(Vm& vm, const Value& self, Args args) {
    Value v = primitive_of(self, ObjectKind::Number);
    if (!v.is_number()) return Value();
    int radix = args.empty() ? 10 : vm.to_int32(args[0]);
    return vm.str(format_number_radix(v.as_number(), radix));
}

Value number_value_of(Vm&, const Value& self, Args) {
    Value v = primitive_of(self, ObjectKind::Number);
    return v.is_number() ? v : Value();
}

Value is_nan(Vm& vm, const Value&, Args args) {
    return Value::boolean(std::isnan(vm.to_number(arg(args, 0))));
}

Value is_finite(Vm& vm, const Value&, Args args) {
    return Value::boolean(std::isfinite(vm.to_number(arg(args, 0))));
}

Value parse_int_fn(Vm& vm, const Value&, Args args) {
    int radix = args.size() > 1 ? vm.to_int32(args[1]) : 0;
    return parse_int(vm.to_string(arg(args, 0))->text(), radix);
}

Value parse_float_fn(Vm& vm, const Value&, Args args) {
    return parse_float_prefix(vm.to_string(arg(args, 0))->text());
}

// escape(): URL-encodes everything but letters and digits.
Value escape(Vm& vm, const Value&, Args args) {
    std::string out;
    for (unsigned char c : vm.to_string(arg(args, 0))->text()) {
        if (std::isalnum(c)) {
            out += char(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return vm.str(out);
}

Value unescape(Vm& vm, const Value&, Args args) {
    const std::string& s = vm.to_string(arg(args, 0))->text();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if (s[i] == '%' && i + 2 < s.size() + 0 && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else if (s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return vm.str(out);
}

double num(Vm& vm, Args args, size_t i) {
    return i < args.size() ? vm.to_number(args[i]) : std::numeric_limits<double>::quiet_NaN();
}

double abs_of(double x) {
    return std::fabs(x);
}
double acos_of(double x) {
    return std::acos(x);
}
double asin_of(double x) {
    return std::asin(x);
}
double atan_of(double x) {
    return std::atan(x);
}
double ceil_of(double x) {
    return std::ceil(x);
}
double cos_of(double x) {
    return std::cos(x);
}
double exp_of(double x) {
    return std::exp(x);
}
double floor_of(double x) {
    return std::floor(x);
}
double log_of(double x) {
    return std::log(x);
}
double sin_of(double x) {
    return std::sin(x);
}
double sqrt_of(double x) {
    return std::sqrt(x);
}
double tan_of(double x) {
    return std::tan(x);
}

template <double (*F)(double)>
Value math1(Vm& vm, const Value&, Args args) {
    return F(num(vm, args, 0));
}

double round_half_up(double x) {
    return std::floor(x + 0.5);
}

Value math_atan2(Vm& vm, const Value&, Args args) {
    return std::atan2(num(vm, args, 0), num(vm, args, 1));
}

Value math_pow(Vm& vm, const Value&, Args args) {
    return std::pow(num(vm, args, 0), num(vm, args, 1));
}

// Math.min and Math.max: any NaN argument makes the result NaN; with no
// arguments, the identity of the comparison.
template <bool kMax>
Value math_extreme(Vm& vm, const Value&, Args args) {
    const double infinity = std::numeric_limits<double>::infinity();
    if (args.empty()) return kMax ? -infinity : infinity;
    double r = vm.to_number(args[0]);
    for (size_t i = 1; i < args.size(); ++i) {
        double v = vm.to_number(args[i]);
        if (std::isnan(v) || std::isnan(r))
            r = std::numeric_limits<double>::quiet_NaN();
        else
            r = kMax ? std::max(r, v) : std::min(r, v);
    }
    return r;
}

Value math_random(Vm& vm, const Value&, Args) {
    return vm.random();
}

}  // namespace

void install_boolean_and_number(Vm& vm) {
    vm.boolean_proto = vm.new_object();
    Function* boolean = vm.new_class(boolean_call, boolean_construct, vm.boolean_proto);
    vm.define_method(vm.boolean_proto, "toString", boolean_to_string);
    vm.define_method(vm.boolean_proto, "valueOf", boolean_value_of);
    vm.define(vm.global, "Boolean", boolean);

    vm.number_proto = vm.new_object();
    Function* number = vm.new_class(number_call, number_construct, vm.number_proto);
    vm.define_method(vm.number_proto, "toString", number_to_string);
    vm.define_method(vm.number_proto, "valueOf", number_value_of);
    const uint8_t fixed = prop_flag::kDontEnum | prop_flag::kDontDelete | prop_flag::kReadOnly;
    vm.define(number, "MAX_VALUE", std::numeric_limits<double>::max(), fixed);
    vm.define(number, "MIN_VALUE", std::numeric_limits<double>::denorm_min(), fixed);
    vm.define(number, "NaN", std::numeric_limits<double>::quiet_NaN(), fixed);
    vm.define(number, "POSITIVE_INFINITY", std::numeric_limits<double>::infinity(), fixed);
    vm.define(number, "NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity(), fixed);
    vm.define(vm.global, "Number", number);

    vm.define(vm.global, "NaN", std::numeric_limits<double>::quiet_NaN());
    vm.define(vm.global, "Infinity", std::numeric_limits<double>::infinity());
    vm.define_method(vm.global, "isNaN", is_nan);
    vm.define_method(vm.global, "isFinite", is_finite);
    vm.define_method(vm.global, "parseInt", parse_int_fn);
    vm.define_method(vm.global, "parseFloat", parse_float_fn);
    vm.define_method(vm.global, "escape", escape);
    vm.define_method(vm.global, "unescape", unescape);
}

void install_math(Vm& vm) {
    Object* math = vm.new_object();
    vm.define_method(math, "abs", math1<abs_of>);
    vm.define_method(math, "acos", math1<acos_of>);
    vm.define_method(math, "asin", math1<asin_of>);
    vm.define_method(math, "atan", math1<atan_of>);
    vm.define_method(math, "ceil", math1<ceil_of>);
    vm.define_method(math, "cos", math1<cos_of>);
    vm.define_method(math, "exp", math1<exp_of>);
    vm.define_method(math, "floor", math1<floor_of>);
    vm.define_method(math, "log", math1<log_of>);
    vm.define_method(math, "round", math1<round_half_up>);
    vm.define_method(math, "sin", math1<sin_of>);
    vm.define_method(math, "sqrt", math1<sqrt_of>);
    vm.define_method(math, "tan", math1<tan_of>);
    vm.define_method(math, "atan2", math_atan2);
    vm.define_method(math, "pow", math_pow);
    vm.define_method(math, "min", math_extreme<false>);
    vm.define_method(math, "max", math_extreme<true>);
    vm.define_method(math, "random", math_random);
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
