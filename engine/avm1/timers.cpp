// setInterval, setTimeout and their clearing functions.
#include <algorithm>
#include <cmath>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

// Intervals shorter than this fire at most this often, as in the player.
constexpr double kMinInterval = 10;
constexpr size_t kMaxTimers = 4096;

double now(Vm& vm) {
    return vm.host ? vm.host->milliseconds() : 0;
}

Value add_timer(Vm& vm, Args args, bool repeat) {
    if (vm.timers.size() >= kMaxTimers) return Value();
    Vm::Timer t;
    size_t rest;
    if (arg(args, 0).is_object() && arg(args, 0).as_object()->kind() == ObjectKind::Function) {
        t.function = arg(args, 0);
        rest = 2;
    } else if (arg(args, 0).is_object()) {
        t.object = arg(args, 0);
        t.method = vm.to_string(arg(args, 1));
        rest = 3;
    } else {
        return Value();
    }
    double interval = vm.to_number(arg(args, rest - 1));
    t.interval = std::max(std::isnan(interval) ? 0.0 : interval, kMinInterval);
    for (size_t i = rest; i < args.size(); ++i) t.args.push_back(args[i]);
    t.id = vm.next_timer_id++;
    t.due = now(vm) + t.interval;
    t.repeat = repeat;
    vm.timers.push_back(std::move(t));
    return double(vm.timers.back().id);
}

Value set_interval(Vm& vm, const Value&, Args args) {
    return add_timer(vm, args, true);
}

Value set_timeout(Vm& vm, const Value&, Args args) {
    return add_timer(vm, args, false);
}

Value clear_timer(Vm& vm, const Value&, Args args) {
    int id = vm.to_int32(arg(args, 0));
    std::erase_if(vm.timers, [id](const Vm::Timer& t) { return t.id == id; });
    return Value();
}

}  // namespace

std::vector<std::string> Vm::run_timers(double time) {
    std::vector<std::string> errors;
    // Timers added while these run wait for the next turn.
    std::vector<int> due;
    for (const Timer& t : timers)
        if (t.due <= time) due.push_back(t.id);
    for (int id : due) {
        auto it =
            std::find_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
        if (it == timers.end()) continue;  // cleared by an earlier one
        Timer t = *it;
        if (t.repeat) {
            // A slow movie does not make up for missed calls.
            it->due = std::max(it->due + it->interval, time);
        } else {
            timers.erase(it);
        }
        Value fn = t.function.is_object() ? t.function : get(t.object, t.method);
        std::string error = call_from_host(fn, t.object, t.args);
        if (!error.empty()) errors.push_back(error);
    }
    return errors;
}

void install_timers(Vm& vm) {
    vm.define_method(vm.global, "setInterval", set_interval);
    vm.define_method(vm.global, "setTimeout", set_timeout);
    vm.define_method(vm.global, "clearInterval", clear_timer);
    vm.define_method(vm.global, "clearTimeout", clear_timer);
}

}  // namespace avm1
