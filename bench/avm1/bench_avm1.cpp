// A million turns of a loop as an AS2 compiler writes it (DefineFunction2,
// locals in registers, names from the constant pool):
//
//   var o = {x: 2, f: function (a) { return a + 1; }};
//   function run() {
//       var sum = 0;
//       for (var i = 0; i < 1000000; i++) { sum = o.f(sum + o.x); }
//       return sum;
//   }
//
// Each turn adds twice, reads a property, calls a method and compares. The
// counters give the time per turn and the allocations per turn, which stay
// near zero while the interpreter allocates nothing per instruction (what
// is left are the program's own objects, made once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "avm1/action_code.h"
#include "avm1/vm.h"
#include "counting_allocator.h"
#include "swfwriter/actions.h"

namespace {

using avm1::Op;
using swfw::Actions;
using swfw::Constant;
using swfw::Register;
namespace ff = avm1::function_flag;

constexpr int kTurns = 1000000;
constexpr uint16_t kQuiet = ff::kSuppressThis | ff::kSuppressArguments | ff::kSuppressSuper;

std::vector<uint8_t> program() {
    Actions f;
    f.push({Register{1}, 1}).op(Op::Add2).op(Op::Return);
    Actions run;
    // r1 sum, r2 i
    run.push({0}).storeRegister(1).op(Op::Pop).push({0}).storeRegister(2).op(Op::Pop);
    run.label("top");
    run.push({Register{1}, Constant{0}}).op(Op::GetVariable).push({Constant{1}}).op(Op::GetMember);
    run.op(Op::Add2).push({1, Constant{0}}).op(Op::GetVariable).push({Constant{2}});
    run.op(Op::CallMethod).storeRegister(1).op(Op::Pop);
    run.push({Register{2}}).op(Op::Increment).storeRegister(2);
    run.push({kTurns}).op(Op::Less2).branchIfTrue("top");
    run.push({Register{1}}).op(Op::Return);

    Actions program;
    program.constantPool({"o", "x", "f", "run", "sum"});
    program.push({Constant{0}, Constant{1}, 2, Constant{2}});
    program.defineFunction2("", 2, kQuiet, {{1, "a"}}, f);
    program.push({2}).op(Op::InitObject).op(Op::DefineLocal);
    program.defineFunction2("run", 3, kQuiet, {}, run);
    program.push({Constant{4}, 0, Constant{3}}).op(Op::CallFunction).op(Op::SetVariable);
    return program.bytes();
}

void BM_AdditionsReadsAndCalls(benchmark::State& state) {
    const std::vector<uint8_t> code = program();
    uint64_t allocations = 0;
    for (auto _ : state) {
        avm1::Vm vm(8);
        vm.maxSteps = 1'000'000'000;
        const uint64_t before = bench::allocationCount();
        std::string error = vm.run(code, nullptr);
        allocations += bench::allocationCount() - before;
        if (!error.empty()) state.SkipWithError(error.c_str());
        avm1::Value sum = vm.get(vm.global, "sum");
        if (!sum.isNumber() || sum.asNumber() != 3.0 * kTurns)
            state.SkipWithError("the loop computed the wrong sum");
    }
    state.counters["turns/s"] = benchmark::Counter(double(kTurns) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["time/turn"] =
        benchmark::Counter(double(kTurns) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/turn"] =
        double(allocations) / (double(kTurns) * double(state.iterations()));
    state.counters["allocs/run"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_AdditionsReadsAndCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
