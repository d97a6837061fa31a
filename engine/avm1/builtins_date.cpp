// Date: a time value in universal time, whose local fields follow the time
// zone the host reports (universal time when it reports none).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

constexpr double kMsPerDay = 86400000.0;

double nowMs() {
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Days from 1970-01-01 to year/month(0-based)/1 (Howard Hinnant's algorithm).
double daysFromCivil(double year, double month) {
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
    double inDay = t - days * kMsPerDay;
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
            std::floor(inDay / 3600000),
            std::fmod(std::floor(inDay / 60000), 60),
            std::fmod(std::floor(inDay / 1000), 60),
            std::fmod(inDay, 1000),
            weekday};
}

double join(const Fields& f) {
    return (daysFromCivil(f.year, f.month) + f.day - 1) * kMsPerDay + f.hours * 3600000 +
           f.minutes * 60000 + f.seconds * 1000 + f.ms;
}

// Minutes ahead of universal time, as milliseconds.
double offsetMs(Vm& vm, double utc) {
    const double minutes = vm.host ? vm.host->localTimeOffset(utc) : 0;
    return std::isfinite(minutes) ? minutes * 60000 : 0;
}

double localOf(Vm& vm, double utc) {
    return utc + offsetMs(vm, utc);
}

// The offset is the one in force at the moment meant, which the local time
// names only after the offset is known: take it at a first guess.
double utcOf(Vm& vm, double local) {
    return local - offsetMs(vm, local - offsetMs(vm, local));
}

PrimitiveObject* thisDate(const Value& self) {
    auto* p = dynamic_cast<PrimitiveObject*>(self.asObject());
    return p && p->kind() == ObjectKind::Date ? p : nullptr;
}

Value dateConstruct(Vm& vm, const Value&, Args args) {
    double t;
    if (args.empty()) {
        t = nowMs();
    } else if (args.size() == 1) {
        t = vm.toNumber(args[0]);
    } else {
        Fields f{};
        double* slots[] = {&f.year, &f.month, &f.day, &f.hours, &f.minutes, &f.seconds, &f.ms};
        f.day = 1;
        for (size_t i = 0; i < args.size() && i < 7; ++i) *slots[i] = vm.toNumber(args[i]);
        if (f.year >= 0 && f.year < 100) f.year += 1900;
        t = utcOf(vm, join(f));
    }
    return vm.heap.make<PrimitiveObject>(vm.dateProto, ObjectKind::Date, Value(t));
}

Value dateCall(Vm& vm, const Value&, Args) {
    Value d = dateConstruct(vm, Value(), {});
    return vm.toString(d);
}

template <int Field, bool Local>
Value getField(Vm& vm, const Value& self, Args) {
    PrimitiveObject* d = thisDate(self);
    if (!d) return Value();
    double t = d->value.asNumber();
    if (std::isnan(t)) return t;
    Fields f = split(Local ? localOf(vm, t) : t);
    const double values[] = {f.year,    f.month, f.day,     f.hours, f.minutes,
                             f.seconds, f.ms,    f.weekday, t};
    return values[Field];
}

template <int Field, bool Local>
Value setField(Vm& vm, const Value& self, Args args) {
    PrimitiveObject* d = thisDate(self);
    if (!d) return Value();
    double t = std::isnan(d->value.asNumber()) ? 0 : d->value.asNumber();
    Fields f = split(Local ? localOf(vm, t) : t);
    double* slots[] = {&f.year, &f.month, &f.day, &f.hours, &f.minutes, &f.seconds, &f.ms};
    for (size_t i = 0; i < args.size() && Field + i < 7; ++i)
        *slots[Field + i] = vm.toNumber(args[i]);
    d->value = Local ? utcOf(vm, join(f)) : join(f);
    return d->value;
}

// getYear and getUTCYear: years since 1900.
template <bool Local>
Value getYear(Vm& vm, const Value& self, Args args) {
    Value y = getField<0, Local>(vm, self, args);
    return y.isNumber() ? Value(y.asNumber() - 1900) : y;
}

// setYear(y): 0 to 99 are years of the 1900s, other years are as given.
Value setYear(Vm& vm, const Value& self, Args args) {
    double year = vm.toNumber(arg(args, 0));
    if (year >= 0 && year < 100 && year == std::trunc(year)) year += 1900;
    const Value given[] = {Value(year)};
    return setField<0, true>(vm, self, given);
}

Value setTime(Vm& vm, const Value& self, Args args) {
    PrimitiveObject* d = thisDate(self);
    if (!d) return Value();
    d->value = vm.toNumber(arg(args, 0));
    return d->value;
}

Value dateToString(Vm& vm, const Value& self, Args) {
    PrimitiveObject* d = thisDate(self);
    if (!d) return Value();
    double t = d->value.asNumber();
    if (std::isnan(t)) return vm.heap.intern("Invalid Date");
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const double offset = std::round(offsetMs(vm, t) / 60000);
    Fields f = split(t + offset * 60000);
    const int zone = int(std::fabs(offset));
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %d", days[int(f.weekday)],
                  months[int(f.month)], int(f.day), int(f.hours), int(f.minutes), int(f.seconds),
                  offset < 0 ? '-' : '+', zone / 60, zone % 60, int(f.year));
    return vm.str(buf);
}

Value dateValueOf(Vm&, const Value& self, Args) {
    PrimitiveObject* d = thisDate(self);
    return d ? d->value : Value();
}

// Minutes universal time is ahead of local time: -480 in Beijing.
Value getTimezoneOffset(Vm& vm, const Value& self, Args) {
    PrimitiveObject* d = thisDate(self);
    if (!d) return Value();
    const double t = d->value.asNumber();
    return std::isnan(t) ? t : -offsetMs(vm, t) / 60000;
}

Value dateUtc(Vm& vm, const Value&, Args args) {
    Fields f{};
    f.day = 1;
    double* slots[] = {&f.year, &f.month, &f.day, &f.hours, &f.minutes, &f.seconds, &f.ms};
    for (size_t i = 0; i < args.size() && i < 7; ++i) *slots[i] = vm.toNumber(args[i]);
    if (f.year >= 0 && f.year < 100) f.year += 1900;
    return join(f);
}

// getHours, setHours and the rest: the local family, or the universal one
// (getUTCHours, ...). The fields in their order in Fields; the weekday is
// read, never set.
template <bool Local>
void defineFieldMethods(Vm& vm, Object* p) {
    struct FieldMethods {
        const char* name;
        NativeFunction get;
        NativeFunction set;
    };
    const FieldMethods fields[] = {
        {"FullYear", getField<0, Local>, setField<0, Local>},
        {"Month", getField<1, Local>, setField<1, Local>},
        {"Date", getField<2, Local>, setField<2, Local>},
        {"Hours", getField<3, Local>, setField<3, Local>},
        {"Minutes", getField<4, Local>, setField<4, Local>},
        {"Seconds", getField<5, Local>, setField<5, Local>},
        {"Milliseconds", getField<6, Local>, setField<6, Local>},
        {"Day", getField<7, Local>, nullptr},
    };
    const std::string family = Local ? "" : "UTC";
    for (const FieldMethods& f : fields) {
        vm.defineMethod(p, "get" + family + f.name, f.get);
        if (f.set) vm.defineMethod(p, "set" + family + f.name, f.set);
    }
}

}  // namespace

void installDate(Vm& vm) {
    vm.dateProto = vm.newObject();
    Object* p = vm.dateProto;
    Function* date = vm.newClass(dateCall, dateConstruct, p);
    defineFieldMethods<true>(vm, p);
    defineFieldMethods<false>(vm, p);
    vm.defineMethod(p, "getYear", getYear<true>);
    vm.defineMethod(p, "getUTCYear", getYear<false>);
    vm.defineMethod(p, "setYear", setYear);
    vm.defineMethod(p, "getTime", getField<8, false>);
    vm.defineMethod(p, "getTimezoneOffset", getTimezoneOffset);
    vm.defineMethod(p, "setTime", setTime);
    vm.defineMethod(p, "valueOf", dateValueOf);
    vm.defineMethod(p, "toString", dateToString);
    vm.defineMethod(date, "UTC", dateUtc);
    vm.define(vm.global, "Date", date);
}

}  // namespace avm1
