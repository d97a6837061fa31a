// The built-in objects animations use, called from action bytes.
#include <gtest/gtest.h>

#include "swfwriter/script.h"
#include "vm_test_util.h"

namespace avm1::test {
namespace {

using S = std::string;

// trace(object.method(args...)) with object a global variable or an expression
// already on the stack when object is empty.
Actions method(const S& object, const S& name, std::vector<swfw::PushValue> args) {
    Actions a;
    std::reverse(args.begin(), args.end());
    args.push_back(int32_t(args.size()));
    a.push(args);
    a.push({object}).op(Op::GetVariable).push({name}).op(Op::CallMethod).op(Op::Trace);
    return a;
}

Actions set_array(const S& name, std::vector<swfw::PushValue> items) {
    Actions a;
    std::reverse(items.begin(), items.end());
    items.push_back(int32_t(items.size()));
    a.push({name});
    a.push(items).op(Op::InitArray).op(Op::SetVariable);
    return a;
}

Actions join(std::initializer_list<Actions> parts) {
    Actions out;
    std::vector<uint8_t> bytes;
    for (const Actions& p : parts) {
        auto b = p.body();
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // Re-wrap as raw actions: parts carry no labels across them.
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t code = bytes[i];
        if (code < 0x80) {
            out.op(code);
            ++i;
        } else {
            size_t length = bytes[i + 1] | bytes[i + 2] << 8;
            out.withPayload(
                code, std::vector<uint8_t>(bytes.begin() + i + 3, bytes.begin() + i + 3 + length));
            i += 3 + length;
        }
    }
    return out;
}

TEST(Builtins, ArrayMethods) {
    expect_traces({
        {"push, pop, shift, unshift, join",
         6,
         join({set_array("a", {1, 2}), method("a", "push", {3, 4}), method("a", "pop", {}),
               method("a", "shift", {}), method("a", "unshift", {0}),
               method("a", "join", {S("-")})}),
         {"4", "4", "1", "3", "0-2-3"}},
        {"slice, splice, concat, reverse",
         6,
         join({set_array("a", {1, 2, 3, 4, 5}), method("a", "slice", {1, -1}),
               method("a", "splice", {1, 2, S("x")}), method("a", "join", {}),
               method("a", "concat", {6, 7}), method("a", "reverse", {})}),
         {"2,3,4", "2,3", "1,x,4,5", "1,x,4,5,6,7", "5,4,x,1"}},
        {"sort: strings by default, numeric, descending, indexed",
         6,
         join({set_array("a", {10, 9, 100, 1}), method("a", "sort", {}), method("a", "sort", {16}),
               method("a", "sort", {18}), method("a", "sort", {24})}),
         {"1,10,100,9", "1,9,10,100", "100,10,9,1", "3,2,1,0"}},
        {"sort: case-insensitive, unique",
         6,
         join({set_array("a", {S("b"), S("A"), S("c")}), method("a", "sort", {}),
               method("a", "sort", {1}), set_array("b", {1, 1}), method("b", "sort", {4})}),
         {"A,b,c", "A,b,c", "0"}},
    });
}

TEST(Builtins, StringMethods) {
    Actions s;
    s.push({S("s"), S("Hello, World")}).op(Op::SetVariable);
    expect_traces({
        {"search and cut",
         6,
         join({s, method("s", "indexOf", {S("o")}), method("s", "lastIndexOf", {S("o")}),
               method("s", "charAt", {4}), method("s", "charCodeAt", {0}),
               method("s", "substr", {-5, 3}), method("s", "substring", {5, 0}),
               method("s", "slice", {-5}), method("s", "toUpperCase", {}),
               method("s", "split", {S(", ")})}),
         {"4", "8", "o", "72", "Wor", "Hello", "World", "HELLO, WORLD", "Hello,World"}},
        {"String.fromCharCode and length",
         6,
         Actions()
             .push({66, 65, 2, S("String")})
             .op(Op::GetVariable)
             .push({S("fromCharCode")})
             .op(Op::CallMethod)
             .op(Op::Trace)
             .push({S("abc"), S("length")})
             .op(Op::GetMember)
             .op(Op::Trace),
         {"AB", "3"}},
    });
}

TEST(Builtins, MathNumberAndGlobals) {
    expect_traces({
        {"Math",
         6,
         join({method("Math", "max", {3, 9, 2}), method("Math", "min", {}),
               method("Math", "round", {2.5}), method("Math", "round", {-2.5}),
               method("Math", "floor", {-1.5}), method("Math", "pow", {2, 10}),
               method("Math", "sqrt", {2})}),
         {"9", "Infinity", "3", "-2", "-2", "1024", "1.4142135623731"}},
        {"parseInt, parseFloat, isNaN",
         6,
         Actions()
             .push({S("0x1f"), 1, S("parseInt")})
             .op(Op::CallFunction)
             .op(Op::Trace)
             .push({16, S("ff"), 2, S("parseInt")})
             .op(Op::CallFunction)
             .op(Op::Trace)
             .push({S("2.5kg"), 1, S("parseFloat")})
             .op(Op::CallFunction)
             .op(Op::Trace)
             .push({S("x"), 1, S("isNaN")})
             .op(Op::CallFunction)
             .op(Op::Trace),
         {"31", "255", "2.5", "true"}},
        {"Number.toString(radix) and new Number",
         6,
         Actions()
             .push({16, 1, 255, 1, S("Number")})
             .op(Op::NewObject)
             .push({S("toString")})
             .op(Op::CallMethod)
             .op(Op::Trace)
             .push({S("5"), 1, S("Number")})
             .op(Op::CallFunction)
             .op(Op::TypeOf)
             .op(Op::Trace),
         {"ff", "number"}},
        {"Date fields in universal time",
         6,
         Actions()
             .push({S("d"), 0, 30, 12, 25, 11, 2006, 6, S("Date")})
             .op(Op::NewObject)
             .op(Op::SetVariable)
             .push({0, S("d")})
             .op(Op::GetVariable)
             .push({S("getDay")})
             .op(Op::CallMethod)
             .op(Op::Trace)
             .push({0, S("d")})
             .op(Op::GetVariable)
             .push({S("getMonth")})
             .op(Op::CallMethod)
             .op(Op::Trace)
             .push({0, S("d")})
             .op(Op::GetVariable)
             .push({S("getTime")})
             .op(Op::CallMethod)
             .op(Op::Trace),
         {"1", "11", "1167049800000"}},
        {"getYear, getUTCYear and setYear, whose two-digit years are of the 1900s",
         6,
         swfw::Script()
             .set("d", swfw::make("Date", {2006, 0, 15}))
             .trace(swfw::call("d.getYear"))
             .trace(swfw::call("d.getUTCYear"))
             .trace(swfw::call("d.setYear", {99}))
             .trace(swfw::call("d.getFullYear"))
             .run(swfw::call("d.setYear", {2010}))
             .trace(swfw::call("d.getFullYear"))
             .run(swfw::call("d.setYear", {-5}))
             .trace(swfw::call("d.getFullYear"))
             .trace(swfw::call("d.getMonth"))
             .trace(swfw::call("d.getDate")),
         {"106", "106", "916358400000", "1999", "2010", "-5", "0", "15"}},
    });
}

TEST(Builtins, ObjectAndFunction) {
    // o.addProperty("v", function () { return 7 }, null); trace(o.v)
    Actions getter;
    getter.push({7}).op(Op::Return);
    Actions code;
    code.push({S("o"), 0, S("Object")}).op(Op::NewObject).op(Op::SetVariable);
    code.push({Null{}})
        .defineFunction("", {}, getter)
        .push({S("v"), 3, S("o")})
        .op(Op::GetVariable);
    code.push({S("addProperty")}).op(Op::CallMethod).op(Op::Trace);
    code.push({S("o")}).op(Op::GetVariable).push({S("v")}).op(Op::GetMember).op(Op::Trace);
    // f.call(o) and f.apply(o, [1, 2]) see this = o
    Actions body;
    body.push({S("this")}).op(Op::GetVariable).push({S("v")}).op(Op::GetMember);
    body.push({S("arguments")}).op(Op::GetVariable).push({S("length")}).op(Op::GetMember);
    body.op(Op::Add2).op(Op::Return);
    code.defineFunction("f", {}, body);
    code.push({S("o")}).op(Op::GetVariable).push({1, S("f")}).op(Op::GetVariable);
    code.push({S("call")}).op(Op::CallMethod).op(Op::Trace);
    code.push({2, 1, 2}).op(Op::InitArray).push({S("o")}).op(Op::GetVariable).push({2});
    code.push({S("f")}).op(Op::GetVariable).push({S("apply")}).op(Op::CallMethod).op(Op::Trace);
    // hasOwnProperty and ASSetPropFlags hiding from for..in
    code.push({S("v"), 1, S("o")}).op(Op::GetVariable).push({S("hasOwnProperty")});
    code.op(Op::CallMethod).op(Op::Trace);
    expect_traces(
        {{"addProperty, call, apply, hasOwnProperty", 6, code, {"true", "7", "7", "9", "true"}}});
}

// An object's __resolve answers for the members it lacks, its own or
// inherited, and for methods called on it (with the object as this).
TEST(Builtins, ObjectResolveAnswersForMissingMembers) {
    using namespace swfw;
    Actions answer;  // function (name) { return "?" + name }
    answer.push({S("?"), S("name")}).op(Op::GetVariable).op(Op::Add2).op(Op::Return);
    Actions tagged;  // function () { return "g:" + this.tag }
    tagged.push({S("g:"), S("this")}).op(Op::GetVariable).push({S("tag")}).op(Op::GetMember);
    tagged.op(Op::Add2).op(Op::Return);
    Actions giveG;  // function (name) { return g }
    giveG.push({S("g")}).op(Op::GetVariable).op(Op::Return);
    Script s;
    s.set("o", object({{"a", 1}})).set("o.__resolve", function(answer, {"name"}));
    s.trace(ref("o.a")).trace(ref("o.zz"));
    s.set("c", object({})).set("c.__proto__", ref("o")).trace(ref("c.q"));
    s.set("g", function(tagged)).set("p", object({{"tag", "P"}}));
    s.set("p.__resolve", function(giveG, {"name"})).trace(call("p.anything"));
    s.set("o.__resolve", Null{}).trace(ref("o.zz"));
    const Outcome out = run(7, s);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.trace, (std::vector<S>{"1", "?zz", "?q", "g:P", "undefined"}));
}

// Inside with (o), a plain name that no scope has is asked of o's
// __resolve; names found on the way keep their values.
TEST(Builtins, WithObjectResolvesNamesNoScopeHas) {
    using namespace swfw;
    Actions answer;  // function (name) { return "?" + name }
    answer.push({S("?"), S("name")}).op(Op::GetVariable).op(Op::Add2).op(Op::Return);
    Script s;
    s.set("o", object({{"a", 1}})).set("o.__resolve", function(answer, {"name"}));
    s.set("shared", "timeline");
    Actions body;
    for (const char* name : {"a", "zz", "shared"})
        body.push({S(name)}).op(Op::GetVariable).op(Op::Trace);
    Actions withO;
    withO.push({S("o")}).op(Op::GetVariable).with(body);
    withO.push({S("zz")}).op(Op::GetVariable).op(Op::Trace);
    s.raw(withO);
    const Outcome out = run(7, s);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.trace, (std::vector<S>{"1", "?zz", "timeline", "undefined"}));
}

TEST(Builtins, AsBroadcasterCallsEachListenerPresentWhenItStarts) {
    using swfw::call, swfw::function, swfw::plus, swfw::ref, swfw::Script;
    // l1 takes itself off the list when it hears the first message; l2,
    // there when the message started, still hears it. l3 has no handler.
    Script s;
    s.set("b", swfw::object({})).run(call("AsBroadcaster.initialize", {ref("b")}));
    s.trace(call("b.broadcastMessage", {"onPing"}));
    s.set("l1", swfw::object({}))
        .set("l1.onPing", function(Script()
                                       .trace(plus("l1 ", plus(ref("a"), plus(" ", ref("c")))))
                                       .run(call("b.removeListener", {ref("l1")}))
                                       .actions(),
                                   {"a", "c"}));
    s.set("l2", swfw::object({}))
        .set("l2.onPing", function(Script().trace(plus("l2 ", ref("a"))).actions(), {"a"}));
    s.set("l3", swfw::object({}));
    for (const char* l : {"l1", "l2", "l1", "l3"}) s.run(call("b.addListener", {ref(l)}));
    s.trace(ref("b._listeners.length"));
    s.trace(call("b.broadcastMessage", {"onPing", "x", "y"}));
    s.trace(call("b.broadcastMessage", {"onPing", "z"}));
    s.trace(ref("b._listeners.length"));
    expect_traces({{"initialize, listeners, broadcastMessage",
                    7,
                    s,
                    {"undefined", "3", "l1 x y", "l2 x", "true", "l2 z", "true", "2"}}});
}

TEST(Builtins, TimersNeedAHostClock) {
    // setInterval returns an id; without a host clock nothing is due before runTimers.
    Actions tick;
    tick.push({S("tick")}).op(Op::Trace);
    Actions code;
    code.push({100}).defineFunction("", {}, tick).push({2, S("setInterval")}).op(Op::CallFunction);
    code.op(Op::Trace);
    std::vector<uint8_t> bytes = code.bytes();
    Vm vm(6);
    std::vector<std::string> trace;
    vm.traceOutput = [&](const std::string& s) { trace.push_back(s); };
    EXPECT_EQ(vm.run(bytes, nullptr), "");
    EXPECT_EQ(trace, std::vector<std::string>{"1"});
    vm.runTimers(50);
    EXPECT_EQ(trace.size(), 1u);
    vm.runTimers(100);
    vm.runTimers(200);
    EXPECT_EQ(trace, (std::vector<std::string>{"1", "tick", "tick"}));
}

}  // namespace
}  // namespace avm1::test
