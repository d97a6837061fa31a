// The SWF 3 and 4 actions: the stack machine's arithmetic, comparisons,
// logic, strings, variables and branches.
#include <gtest/gtest.h>

#include "vm_test_util.h"

namespace avm1::test {
namespace {

Actions binary(swfw::PushValue a, swfw::PushValue b, Op op) {
    Actions code;
    code.push({a, b}).op(op).op(Op::Trace);
    return code;
}

TEST(Swf4Actions, ArithmeticComparisonsAndLogic) {
    expect_traces({
        {"Add reads strings as numbers", 4, binary(std::string("2"), 3.5, Op::Add), {"5.5"}},
        {"Subtract", 5, binary(10, 4, Op::Subtract), {"6"}},
        {"Multiply", 5, binary(2.5, 4, Op::Multiply), {"10"}},
        {"Divide", 5, binary(1, 3, Op::Divide), {"0.333333333333333"}},
        {"Divide by zero in SWF 4 is an error value", 4, binary(1, 0, Op::Divide), {"#ERROR#"}},
        {"Divide by zero in SWF 5 is infinite", 5, binary(1, 0, Op::Divide), {"Infinity"}},
        {"Equals in SWF 4 gives 1 or 0", 4, binary(2, std::string("2"), Op::Equals), {"1"}},
        {"Equals in SWF 5 gives a boolean", 5, binary(2, 3, Op::Equals), {"false"}},
        {"Less", 5, binary(2, 3, Op::Less), {"true"}},
        {"And", 4, binary(1, 0, Op::And), {"0"}},
        {"Or", 5, binary(0, 7, Op::Or), {"true"}},
        {"Not", 5, Actions().push({0}).op(Op::Not).op(Op::Trace), {"true"}},
        {"ToInteger truncates towards zero",
         5,
         Actions().push({-2.7}).op(Op::ToInteger).op(Op::Trace),
         {"-2"}},
    });
}

TEST(Swf4Actions, Strings) {
    expect_traces({
        {"StringAdd", 5, binary(std::string("ab"), 12, Op::StringAdd), {"ab12"}},
        {"StringEquals", 5, binary(std::string("a"), std::string("a"), Op::StringEquals), {"true"}},
        {"StringLess compares bytes",
         5,
         binary(std::string("B"), std::string("a"), Op::StringLess),
         {"true"}},
        {"StringLength counts characters",
         6,
         Actions().push({std::string("h\xC3\xA9llo")}).op(Op::StringLength).op(Op::Trace),
         {"5"}},
        {"StringExtract counts from 1",
         5,
         Actions().push({std::string("flashy"), 2, 3}).op(Op::StringExtract).op(Op::Trace),
         {"las"}},
        {"MBStringExtract keeps whole characters",
         6,
         Actions()
             .push({std::string("\xC3\xA9t\xC3\xA9"), 3, 1})
             .op(Op::MbStringExtract)
             .op(Op::Trace),
         {"\xC3\xA9"}},
        {"CharToAscii and AsciiToChar",
         5,
         Actions()
             .push({std::string("A")})
             .op(Op::CharToAscii)
             .op(Op::Trace)
             .push({98})
             .op(Op::AsciiToChar)
             .op(Op::Trace),
         {"65", "b"}},
        {"MBCharToAscii reads a whole character",
         6,
         Actions().push({std::string("\xE2\x82\xAC")}).op(Op::MbCharToAscii).op(Op::Trace),
         {"8364"}},
    });
}

TEST(Swf4Actions, VariablesAndBranches) {
    // i = 0; sum = 0; while (i < 5) { sum = sum + i; i = i + 1 } trace(sum)
    Actions loop;
    loop.push({std::string("i"), 0}).op(Op::SetVariable);
    loop.push({std::string("sum"), 0}).op(Op::SetVariable);
    loop.label("top");
    loop.push({std::string("i")}).op(Op::GetVariable).push({5}).op(Op::Less).op(Op::Not);
    loop.branchIfTrue("done");
    loop.push({std::string("sum"), std::string("sum")}).op(Op::GetVariable);
    loop.push({std::string("i")}).op(Op::GetVariable).op(Op::Add).op(Op::SetVariable);
    loop.push({std::string("i"), std::string("i")}).op(Op::GetVariable).push({1}).op(Op::Add);
    loop.op(Op::SetVariable).jump("top");
    loop.label("done");
    loop.push({std::string("sum")}).op(Op::GetVariable).op(Op::Trace);

    Actions names_by_case;
    names_by_case.push({std::string("Speed"), 3}).op(Op::SetVariable);
    names_by_case.push({std::string("speed")}).op(Op::GetVariable).op(Op::Trace);

    expect_traces({
        {"a loop of Jump and If", 4, loop, {"10"}},
        {"names ignore case before SWF 7", 6, names_by_case, {"3"}},
        {"names keep case from SWF 7", 7, names_by_case, {"undefined"}},
        {"an unset variable reads as undefined",
         6,
         Actions().push({std::string("nothing")}).op(Op::GetVariable).op(Op::Trace),
         {"undefined"}},
        {"Pop and an empty stack give undefined",
         5,
         Actions().op(Op::Pop).op(Op::Trace),
         {"undefined"}},
    });
}

TEST(Swf4Actions, PushReadsEveryType) {
    Actions code;
    code.constantPool({"zero", "one"});
    code.push({std::string("s"), 1.5, int32_t(-7), true, Null{}, Undefined{}, Constant{1}});
    for (int i = 0; i < 7; ++i) code.op(Op::Trace);
    // A float (type 1) pushed by hand: 0.25f.
    code.withPayload(0x96, {1, 0x00, 0x00, 0x80, 0x3E}).op(Op::Trace);
    expect_traces({{"all push types",
                    6,
                    code,
                    {"one", "undefined", "null", "true", "-7", "1.5", "s", "0.25"}}});
}

TEST(Swf4Actions, MalformedCodeStopsTheBlockWithAMessage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error_part;
    };
    const Case cases[] = {
        {"an action longer than the block", {0x96, 0x10, 0x00, 0x00, 'a'}, "runs past the end"},
        {"a branch out of the block", {0x99, 0x02, 0x00, 0x00, 0x01, 0x00}, "leaves its block"},
        {"a string without its end", {0x96, 0x02, 0x00, 0x00, 'a', 0x26}, "string runs past"},
        {"Push of an unknown type", {0x96, 0x01, 0x00, 0x0F}, "unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vm vm(6);
        std::vector<std::string> trace;
        vm.traceOutput = [&](const std::string& s) { trace.push_back(s); };
        // A trace before the fault still happens.
        std::vector<uint8_t> bytes = {0x96, 0x04, 0x00, 0x00, 'o', 'k', 0x00, 0x26};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        std::string error = vm.run(bytes, nullptr);
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
        EXPECT_EQ(trace, std::vector<std::string>{"ok"});
    }
}

}  // namespace
}  // namespace avm1::test
