// Date, in universal time: the control has no time zone to offer scripts,
// and the same movie then plays the same everywhere.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

constexpr double kMsPerDay = 86400000.0;

double now_ms() {
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Days from 1970-01-01 to year/month(0-based)/1 (Howard Hinnant's algorithm).
double days_from_civil(double year, double month) {
    double y = year + std::floor(month / 12);
    double m = std::fmod(month, 12);
    if (m < 0) m += 12;
    y -= m < 2 ? 1 : 0;
    double era = std::floor(y / 400);
    double yoe = y - era * 400;
    double mp = m >= 2 ? m - 2 : m + 10;
    double doy = std::floor((153 * mp + 2) / 5);
    double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
    return era * 146097 + doe - 719468;
}

struct Fields {
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

Fields split(double t) {
    double days = std::floor(t / kMsPerDay);
    double in_day = t - days * kMsPerDay;
    double z = days + 719468;
    double era = std::floor(z / 146097);
    double doe = z - era * 146097;
    double yoe = std::floor(
        (doe - std::floor(doe / 1460) + std::floor(doe / 36524) - std::floor(doe / 146096)) / 365);
    double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
    double mp = std::floor((5 * doy + 2) / 153);
    double d = doy - std::floor((153 * mp + 2) / 5) + 1;
    double m = mp < 10 ? mp + 2 : mp - 10;
    double y = yoe + era * 400 + (m < 2 ? 1 : 0);
    double weekday = std::fmod(days + 4, 7);
    if (weekday < 0) weekday += 7;
    return {y,
            m,
            d,
            std::floor(in_day / 3600000),
            std::fmod(std::floor(in_day / 60000), 60),
            std::fmod(std::floor(in_day / 1000), 60),
            std::fmod(in_day, 1000),
            weekday};
}

double join(const Fields& f) {
    return (days_from_civil(f.year, f.month) + f.day - 1) * kMsPerDay + f.hours * 3600000 +
           f.minutes * 60000 + f.seconds * 1000 + f.ms;
}

PrimitiveObject* this_date(const Value& self) {
    auto* p = dynamic_cast<PrimitiveObject*>(self.as_object());
    return p && p->kind() == ObjectKind::Date ? p : nullptr;
}

Value date_construct(Vm& vm, const Value&, Args args) {
    double t;
    if (args.empty()) {
        t = now_ms();
    } else if (args.size() == 1) {
        t = vm.to_number(args[0]);
    } else {
        Fields f{};
        double* slots[] = {&f.year, &f.month, &f.day, &f.hours, &f.minutes, &f.seconds, &f.ms};
        f.day = 1;
        for (size_t i = 0; i < args.size() && i < 7; ++i) *slots[i] = vm.to_number(args[i]);
        if (f.year >= 0 && f.year < 100) f.year += 1900;
        t = join(f);
    }
    return vm.heap.make<PrimitiveObject>(vm.date_proto, ObjectKind::Date, Value(t));
}

Value date_call(Vm& vm, const Value&, Args) {
    Value d = date_construct(vm, Value(), {});
    return vm.to_string(d);
}

template <int Field>
Value get_field(Vm&, const Value& self, Args) {
    PrimitiveObject* d = this_date(self);
    if (!d) return Value();
    double t = d->value.as_number();
    if (std::isnan(t)) return t;
    Fields f = split(t);
    const double values[] = {f.year,    f.month, f.day,     f.hours, f.minutes,
                             f.seconds, f.ms,    f.weekday, t};
    return values[Field];
}

template <int Field>
Value set_field(Vm& vm, const Value& self, Args args) {
    PrimitiveObject* d = this_date(self);
    if (!d) return Value();
    double t = d->value.as_number();
    Fields f = split(std::isnan(t) ? 0 : t);
    double* slots[] = {&f.year, &f.month, &f.day, &f.hours, &f.minutes, &f.seconds, &f.ms};
    for (size_t i = 0; i < args.size() && Field + i < 7; ++i)
        *slots[Field + i] = vm.to_number(args[i]);
    d->value = join(f);
    return d->value;
}

Value set_time(Vm& vm, const Value& self, Args args) {
    PrimitiveObject* d = this_date(self);
    if (!d) return Value();
    d->value = vm.to_number(arg(args, 0));
    return d->value;
}

Value date_to_string(Vm& vm, const Value& self, Args) {
    PrimitiveObject* d = this_date(self);
    if (!d) return Value();
    double t = d->value.as_number();
    if (std::isnan(t)) return vm.heap.intern("Invalid Date");
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Fields f = split(t);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT+0000 %d", days[int(f.weekday)],
                  months[int(f.month)], int(f.day), int(f.hours), int(f.minutes), int(f.seconds),
                  int(f.year));
    return vm.str(buf);
}

Value date_value_of(Vm&, const Value& self, Args) {
    PrimitiveObject* d = this_date(self);
    return d ? d->value : Value();
}

Value date_utc(Vm& vm, const Value&, Args args) {
    Fields f{};
    f.day = 1;
    double* slots[] = {&f.year, &f.month, &f.day, &f.hours, &f.minutes, &f.seconds, &f.ms};
    for (size_t i = 0; i < args.size() && i < 7; ++i) *slots[i] = vm.to_number(args[i]);
    if (f.year >= 0 && f.year < 100) f.year += 1900;
    return join(f);
}

}  // namespace

void install_date(Vm& vm) {
    vm.date_proto = vm.new_object();
    Object* p = vm.date_proto;
    Function* date = vm.new_class(date_call, date_construct, p);
    // Local time is universal time here, so both families read the same.
    for (const char* prefix : {"get", "getUTC"}) {
        std::string s(prefix);
        vm.define_method(p, s + "FullYear", get_field<0>);
        vm.define_method(p, s + "Month", get_field<1>);
        vm.define_method(p, s + "Date", get_field<2>);
        vm.define_method(p, s + "Hours", get_field<3>);
        vm.define_method(p, s + "Minutes", get_field<4>);
        vm.define_method(p, s + "Seconds", get_field<5>);
        vm.define_method(p, s + "Milliseconds", get_field<6>);
        vm.define_method(p, s + "Day", get_field<7>);
    }
    for (const char* prefix : {"set", "setUTC"}) {
        std::string s(prefix);
        vm.define_method(p, s + "FullYear", set_field<0>);
        vm.define_method(p, s + "Month", set_field<1>);
        vm.define_method(p, s + "Date", set_field<2>);
        vm.define_method(p, s + "Hours", set_field<3>);
        vm.define_method(p, s + "Minutes", set_field<4>);
        vm.define_method(p, s + "Seconds", set_field<5>);
        vm.define_method(p, s + "Milliseconds", set_field<6>);
    }
    vm.define_method(p, "getYear", [](Vm& v, const Value& self, Args a) {
        Value y = get_field<0>(v, self, a);
        return y.is_number() ? Value(y.as_number() - 1900) : y;
    });
    vm.define_method(p, "getTime", get_field<8>);
    vm.define_method(p, "getTimezoneOffset", [](Vm&, const Value&, Args) { return Value(0.0); });
    vm.define_method(p, "setTime", set_time);
    vm.define_method(p, "valueOf", date_value_of);
    vm.define_method(p, "toString", date_to_string);
    vm.define_method(date, "UTC", date_utc);
    vm.define(vm.global, "Date", date);
}

}  // namespace avm1
