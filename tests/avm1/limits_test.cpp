// Scripts that run too long, recurse too deep or allocate too much are
// stopped with a message; memory goes back when collected.
#include <gtest/gtest.h>

#include "vm_test_util.h"

namespace avm1::test {
namespace {

using S = std::string;

TEST(Limits, AnEndlessLoopIsStopped) {
    Actions loop;
    loop.label("top").push({S("x"), 1}).op(Op::SetVariable).jump("top");
    Outcome out = run(6, loop, 10'000);
    EXPECT_NE(out.error.find("more than 10000 actions"), std::string::npos) << out.error;
}

TEST(Limits, RecursionStopsAt256Calls) {
    Actions body;
    body.push({0, S("f")}).op(Op::CallFunction).op(Op::Return);
    Actions code;
    code.defineFunction("f", {}, body).push({0, S("f")}).op(Op::CallFunction);
    Outcome out = run(6, code);
    EXPECT_NE(out.error.find("256"), std::string::npos) << out.error;
}

TEST(Limits, GarbageIsCollectedDuringALoop) {
    // for (i = 0; i < 60000; i++) junk = [i, {a: i}, "s" + i]
    Actions code;
    code.push({S("i"), 0}).op(Op::SetVariable);
    code.label("top");
    code.push({S("junk"), S("s"), S("i")}).op(Op::GetVariable).op(Op::Add2);
    code.push({S("a"), S("i")}).op(Op::GetVariable).push({1}).op(Op::InitObject);
    code.push({S("i")}).op(Op::GetVariable).push({3}).op(Op::InitArray).op(Op::SetVariable);
    code.push({S("i"), S("i")}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    code.push({S("i")}).op(Op::GetVariable).push({60000}).op(Op::Less2).branchIfTrue("top");
    std::vector<uint8_t> bytes = code.bytes();
    Vm vm(6);
    EXPECT_EQ(vm.run(bytes, nullptr), "");
    // Collected on the way: fewer cells than the loop made.
    EXPECT_LT(vm.heap.cells(), 150000u);
    vm.collect();
    EXPECT_LT(vm.heap.cells(), 2000u);
}

}  // namespace
}  // namespace avm1::test
