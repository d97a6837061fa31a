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

Value addTimer(Vm& vm, Args args, bool repeat) {
    if (vm.timers.size() >= kMaxTimers) return Value();
    Vm::Timer t;
    size_t rest;
    if (arg(args, 0).isObject() && arg(args, 0).asObject()->kind() == ObjectKind::Function) {
        t.function = arg(args, 0);
        rest = 2;
    } else if (arg(args, 0).isObject()) {
        t.object = arg(args, 0);
        t.method = vm.toString(arg(args, 1));
        rest = 3;
    } else {
        return Value();
    }
    double interval = vm.toNumber(arg(args, rest - 1));
    t.interval = std::max(std::isnan(interval) ? 0.0 : interval, kMinInterval);
    for (size_t i = rest; i < args.size(); ++i) t.args.push_back(args[i]);
    t.id = vm.nextTimerId++;
    t.due = now(vm) + t.interval;
    t.repeat = repeat;
    vm.timers.push_back(std::move(t));
    return double(vm.timers.back().id);
}

Value setInterval(Vm& vm, const Value&, Args args) {
    return addTimer(vm, args, true);
}

Value setTimeout(Vm& vm, const Value&, Args args) {
    return addTimer(vm, args, false);
}

Value clearTimer(Vm& vm, const Value&, Args args) {
    int id = vm.toInt32(arg(args, 0));
    std::erase_if(vm.timers, [id](const Vm::Timer& t) { return t.id == id; });
    return Value();
}

}  // namespace

void callSoon(Vm& vm, const Value& object, std::string_view method, std::vector<Value> args) {
    if (vm.timers.size() >= kMaxTimers) return;
    Vm::Timer t;
    t.object = object;
    t.method = vm.heap.intern(method);
    t.args = std::move(args);
    t.id = vm.nextTimerId++;
    t.due = now(vm);
    t.repeat = false;
    vm.timers.push_back(std::move(t));
}

std::vector<std::string> Vm::runTimers(double time) {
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
        Value fn = t.function.isObject() ? t.function : get(t.object, t.method);
        std::string error = callFromHost(fn, t.object, t.args);
        if (!error.empty()) errors.push_back(error);
    }
    return errors;
}

void installTimers(Vm& vm) {
    vm.defineMethod(vm.global, "setInterval", setInterval);
    vm.defineMethod(vm.global, "setTimeout", setTimeout);
    vm.defineMethod(vm.global, "clearInterval", clearTimer);
    vm.defineMethod(vm.global, "clearTimeout", clearTimer);
}

}  // namespace avm1
