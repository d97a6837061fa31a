// ASnative(category, index): the built-ins by the numbers the Flash Player
// files them under, which some movies and the libraries they were built
// with call directly. The numbers a movie can ask for that name a built-in
// of this player answer with that function; the others with undefined.
#include <cmath>
#include <string>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

// Where the table is kept, out of sight of scripts.
constexpr std::string_view kTableName = "$nativeTable";

struct Category {
    int number;
    const char* holder;                        // the global object holding them; null: _global
    std::initializer_list<const char*> names;  // by index
};

const Category kCategories[] = {
    {5, "Mouse", {"show", "hide"}},
    {100, nullptr, {"escape", "unescape", "parseInt", "parseFloat"}},
    {200,
     "Math",
     {"abs", "min", "max", "sin", "cos", "atan2", "tan", "exp", "log", "sqrt", "round", "random",
      "floor", "ceil", "atan", "asin", "acos", "pow"}},
    {800, "Key", {"getAscii", "getCode", "isDown", "isToggled"}},
};

std::string entryName(double category, double index) {
    return std::to_string(int64_t(category)) + "," + std::to_string(int64_t(index));
}

Value asNative(Vm& vm, const Value&, Args args) {
    if (args.size() < 2) return Value();
    const double category = vm.toNumber(args[0]), index = vm.toNumber(args[1]);
    if (!std::isfinite(category) || !std::isfinite(index) || std::abs(category) > 1e9 ||
        std::abs(index) > 1e9)
        return Value();
    Object* table = vm.get(vm.global, kTableName).asObject();
    return table ? vm.get(table, entryName(std::trunc(category), std::trunc(index))) : Value();
}

}  // namespace

void installAsNative(Vm& vm) {
    Object* table = vm.newObject();
    for (const Category& c : kCategories) {
        const Value holder = c.holder ? vm.get(vm.global, c.holder) : Value(vm.global);
        int index = 0;
        for (const char* name : c.names)
            vm.set(table, entryName(c.number, index++), vm.get(holder, name));
    }
    // isNaN and isFinite are filed with Math.
    vm.set(table, entryName(200, 18), vm.get(vm.global, "isNaN"));
    vm.set(table, entryName(200, 19), vm.get(vm.global, "isFinite"));
    vm.define(vm.global, kTableName, table);
    vm.defineMethod(vm.global, "ASnative", asNative);
}

}  // namespace avm1
