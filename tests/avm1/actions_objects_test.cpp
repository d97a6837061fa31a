// The SWF 5 to 7 actions: functions and their scopes, registers, objects
// and prototypes, classes, enumeration, with, and exceptions.
#include <gtest/gtest.h>

#include "vm_test_util.h"

namespace avm1::test {
namespace {

using swfw::FunctionParam;
namespace ff = function_flag;
using S = std::string;

// trace(name(args...)) for a global function.
Actions call_and_trace(const S& name, std::initializer_list<swfw::PushValue> args) {
    Actions a;
    std::vector<swfw::PushValue> reversed(args);
    std::reverse(reversed.begin(), reversed.end());
    reversed.push_back(int32_t(args.size()));
    reversed.push_back(name);
    a.push(reversed).op(Op::CallFunction).op(Op::Trace);
    return a;
}

TEST(ObjectActions, Functions) {
    // function add(a, b) { return a + b }
    Actions add_body;
    add_body.push({S("a")}).op(Op::GetVariable).push({S("b")}).op(Op::GetVariable).op(Op::Add2);
    add_body.op(Op::Return);
    Actions sum;
    sum.defineFunction("add", {"a", "b"}, add_body);
    Actions c1 = call_and_trace("add", {2, 3});
    Actions c2 = call_and_trace("add", {S("2"), 3});
    std::vector<uint8_t> code = sum.body();
    for (const Actions* c : {&c1, &c2}) {
        auto b = c->body();
        code.insert(code.end(), b.begin(), b.end());
    }

    // function fact(n) { if (n <= 1) return 1; return n * fact(n - 1) } in registers
    Actions fact_body;
    fact_body.push({Register{1}, 2}).op(Op::Less2).op(Op::Not).branchIfTrue("recurse");
    fact_body.push({1}).op(Op::Return);
    fact_body.label("recurse");
    fact_body.push({Register{1}, Register{1}, 1}).op(Op::Subtract).push({1, S("fact")});
    fact_body.op(Op::CallFunction).op(Op::Multiply).op(Op::Return);
    Actions fact;
    fact.defineFunction2("fact", 2, ff::kSuppressThis | ff::kSuppressArguments | ff::kSuppressSuper,
                         {{1, "n"}}, fact_body);
    Actions fact_call = call_and_trace("fact", {10});

    // A closure: function counter() { var n = 0; return function () { n = n + 1; return n } }
    Actions inner;
    inner.push({S("n"), S("n")}).op(Op::GetVariable).push({1}).op(Op::Add2).op(Op::SetVariable);
    inner.push({S("n")}).op(Op::GetVariable).op(Op::Return);
    Actions outer;
    outer.push({S("n"), 0}).op(Op::DefineLocal);
    outer.defineFunction("", {}, inner).op(Op::Return);
    Actions closure;
    closure.defineFunction("counter", {}, outer);
    closure.push({S("c"), 0, S("counter")}).op(Op::CallFunction).op(Op::SetVariable);
    for (int i = 0; i < 2; ++i) closure.push({0, S("c")}).op(Op::CallFunction).op(Op::Trace);
    closure.push({S("n")}).op(Op::GetVariable).op(Op::Trace);

    // DefineFunction2 preloads this, arguments and _global into registers 1..3.
    Actions preload_body;
    preload_body.push({Register{2}, S("length")}).op(Op::GetMember).op(Op::Trace);
    preload_body.push({Register{3}, S("Math")}).op(Op::GetMember).op(Op::TypeOf).op(Op::Trace);
    preload_body.push({Register{1}, S("tag")}).op(Op::GetMember).op(Op::Trace);
    Actions preload;
    preload.defineFunction2("f", 4, ff::kPreloadThis | ff::kPreloadArguments | ff::kPreloadGlobal,
                            {}, preload_body);
    preload.push({S("o"), S("tag"), S("me"), 1}).op(Op::InitObject).op(Op::SetVariable);
    preload.push({S("o")}).op(Op::GetVariable).push({S("f")}).op(Op::GetVariable);
    preload.push({S("m")}).op(Op::StackSwap).op(Op::SetMember);
    preload.push({7, 8, 2, S("o")})
        .op(Op::GetVariable)
        .push({S("m")})
        .op(Op::CallMethod)
        .op(Op::Pop);

    Vm vm(6);
    std::vector<std::string> trace;
    vm.traceOutput = [&](const std::string& s) { trace.push_back(s); };
    std::vector<uint8_t> fact_code = fact.body();
    auto fc = fact_call.bytes();
    fact_code.insert(fact_code.end(), fc.begin(), fc.end());
    code.push_back(0);
    std::vector<uint8_t> closure_code = closure.bytes(), preload_code = preload.bytes();
    EXPECT_EQ(vm.run(code, nullptr), "");
    EXPECT_EQ(vm.run(fact_code, nullptr), "");
    EXPECT_EQ(vm.run(closure_code, nullptr), "");
    EXPECT_EQ(vm.run(preload_code, nullptr), "");
    EXPECT_EQ(trace, (std::vector<std::string>{"5", "23", "3628800", "1", "2", "undefined", "2",
                                               "object", "me"}));
}

TEST(ObjectActions, ObjectsPrototypesAndClasses) {
    // function Point(x) { this.x = x } Point.prototype.twice = function () { return this.x * 2 }
    Actions ctor;
    ctor.push({S("this")}).op(Op::GetVariable).push({S("x"), S("x")}).op(Op::GetVariable);
    ctor.op(Op::SetMember);
    Actions twice;
    twice.push({S("this")}).op(Op::GetVariable).push({S("x")}).op(Op::GetMember);
    twice.push({2}).op(Op::Multiply).op(Op::Return);
    Actions code;
    code.defineFunction("Point", {"x"}, ctor);
    code.push({S("Point")}).op(Op::GetVariable).push({S("prototype")}).op(Op::GetMember);
    code.push({S("twice")}).defineFunction("", {}, twice).op(Op::SetMember);
    code.push({S("p"), 21, 1, S("Point")}).op(Op::NewObject).op(Op::SetVariable);
    code.push({0, S("p")}).op(Op::GetVariable).push({S("twice")}).op(Op::CallMethod).op(Op::Trace);
    code.push({S("p")}).op(Op::GetVariable).push({S("Point")}).op(Op::GetVariable);
    code.op(Op::InstanceOf).op(Op::Trace);
    code.push({S("p")}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    // class Point3 extends Point { function Point3(x) { super(x) } }
    Actions ctor3;
    ctor3.push({S("x")}).op(Op::GetVariable).push({1, S("super")}).op(Op::GetVariable);
    ctor3.push({Undefined{}}).op(Op::CallMethod).op(Op::Pop);
    code.defineFunction("Point3", {"x"}, ctor3);
    code.push({S("Point3")})
        .op(Op::GetVariable)
        .push({S("Point")})
        .op(Op::GetVariable)
        .op(Op::Extends);
    code.push({S("q"), 5, 1, S("Point3")}).op(Op::NewObject).op(Op::SetVariable);
    code.push({0, S("q")}).op(Op::GetVariable).push({S("twice")}).op(Op::CallMethod).op(Op::Trace);
    code.push({S("q")}).op(Op::GetVariable).push({S("Point")}).op(Op::GetVariable);
    code.op(Op::InstanceOf).op(Op::Trace);
    // Cast: Point3(p) is null, Point(q) is q.
    code.push({S("Point3")}).op(Op::GetVariable).push({S("p")}).op(Op::GetVariable).op(Op::CastOp);
    code.op(Op::Trace);
    expect_traces({{"constructors, methods, instanceof, extends, super, cast",
                    7,
                    code,
                    {"42", "true", "object", "10", "true", "null"}}});
}

TEST(ObjectActions, MembersEnumerationAndDelete) {
    Actions code;
    code.push({S("o"), S("a"), 1, S("b"), 2, 2}).op(Op::InitObject).op(Op::SetVariable);
    code.push({S("o")}).op(Op::GetVariable).push({S("c"), 3}).op(Op::SetMember);
    // for (k in o) trace(k)
    code.push({S("o")}).op(Op::GetVariable).op(Op::Enumerate2);
    code.label("next").storeRegister(0).push({Null{}}).op(Op::Equals2).branchIfTrue("done");
    code.push({Register{0}}).op(Op::Trace).jump("next");
    code.label("done");
    code.push({S("o")}).op(Op::GetVariable).push({S("b")}).op(Op::Delete).op(Op::Trace);
    code.push({S("o")}).op(Op::GetVariable).push({S("b")}).op(Op::GetMember).op(Op::Trace);
    code.push({S("arr"), 30, 20, 10, 3}).op(Op::InitArray).op(Op::SetVariable);
    code.push({S("arr")}).op(Op::GetVariable).push({1}).op(Op::GetMember).op(Op::Trace);
    code.push({S("arr")}).op(Op::GetVariable).push({S("length")}).op(Op::GetMember).op(Op::Trace);
    code.push({S("arr")}).op(Op::GetVariable).push({5, S("x")}).op(Op::SetMember);
    code.push({S("arr")}).op(Op::GetVariable).push({S("length")}).op(Op::GetMember).op(Op::Trace);
    expect_traces({{"members", 6, code, {"c", "b", "a", "true", "undefined", "20", "3", "6"}}});
}

TEST(ObjectActions, WithTryAndThrow) {
    Actions with_body;
    with_body.push({S("x")}).op(Op::GetVariable).op(Op::Trace);
    with_body.push({S("x"), 9}).op(Op::SetVariable);
    Actions with;
    with.push({S("o"), S("x"), 4, 1}).op(Op::InitObject).op(Op::SetVariable);
    with.push({S("o")}).op(Op::GetVariable).with(with_body);
    with.push({S("o")}).op(Op::GetVariable).push({S("x")}).op(Op::GetMember).op(Op::Trace);

    Actions body, on_catch, on_finally;
    body.push({S("in try")}).op(Op::Trace).push({S("oops")}).op(Op::Throw);
    body.push({S("not reached")}).op(Op::Trace);
    on_catch.push({S("e")}).op(Op::GetVariable).op(Op::Trace);
    on_finally.push({S("finally")}).op(Op::Trace);
    Actions caught;
    caught.tryCatch(body, &on_catch, &on_finally, "e").push({S("after")}).op(Op::Trace);

    // A throw inside a called function is caught by the caller's try.
    Actions thrower;
    thrower.push({42}).op(Op::Throw);
    Actions across;
    across.defineFunction("f", {}, thrower);
    Actions call_f;
    call_f.push({0, S("f")}).op(Op::CallFunction).op(Op::Pop);
    Actions show_register;
    show_register.push({Register{2}}).op(Op::Trace);
    across.tryCatch(call_f, &show_register, nullptr, "", 2);

    expect_traces({
        {"with reads and writes the object", 6, with, {"4", "9"}},
        {"try, catch and finally", 7, caught, {"in try", "oops", "finally", "after"}},
        {"a throw crosses a call; caught into a register", 7, across, {"42"}},
    });

    Actions uncaught;
    uncaught.push({1}).op(Op::Throw).push({S("no")}).op(Op::Trace);
    Outcome out = run(7, uncaught);
    EXPECT_EQ(out.trace, std::vector<std::string>{});
    EXPECT_NE(out.error.find("not caught"), std::string::npos);
}

TEST(ObjectActions, BitsAndStrictEquality) {
    expect_traces({
        {"bit operations on 32-bit integers",
         6,
         Actions()
             .push({12, 10})
             .op(Op::BitAnd)
             .op(Op::Trace)
             .push({12, 10})
             .op(Op::BitOr)
             .op(Op::Trace)
             .push({12, 10})
             .op(Op::BitXor)
             .op(Op::Trace)
             .push({1, 31})
             .op(Op::BitLShift)
             .op(Op::Trace)
             .push({-16, 2})
             .op(Op::BitRShift)
             .op(Op::Trace)
             .push({-1, 28})
             .op(Op::BitURShift)
             .op(Op::Trace),
         {"8", "14", "6", "-2147483648", "-4", "15"}},
        {"== converts, === does not",
         6,
         Actions()
             .push({S("1"), 1})
             .op(Op::Equals2)
             .op(Op::Trace)
             .push({S("1"), 1})
             .op(Op::StrictEquals)
             .op(Op::Trace)
             .push({Null{}, Undefined{}})
             .op(Op::Equals2)
             .op(Op::Trace)
             .push({Null{}, Undefined{}})
             .op(Op::StrictEquals)
             .op(Op::Trace),
         {"true", "false", "true", "false"}},
        {"Less2 with NaN is undefined; Greater false",
         6,
         Actions()
             .push({S("x"), 1})
             .op(Op::Less2)
             .op(Op::Trace)
             .push({S("b"), S("a")})
             .op(Op::Greater)
             .op(Op::Trace),
         {"undefined", "true"}},
        {"typeof",
         6,
         Actions()
             .push({1})
             .op(Op::TypeOf)
             .op(Op::Trace)
             .push({S("")})
             .op(Op::TypeOf)
             .op(Op::Trace)
             .push({Null{}})
             .op(Op::TypeOf)
             .op(Op::Trace)
             .push({S("Math")})
             .op(Op::GetVariable)
             .op(Op::TypeOf)
             .op(Op::Trace)
             .push({S("Math")})
             .op(Op::GetVariable)
             .push({S("max")})
             .op(Op::GetMember)
             .op(Op::TypeOf)
             .op(Op::Trace),
         {"number", "string", "null", "object", "function"}},
    });
}

}  // namespace
}  // namespace avm1::test
