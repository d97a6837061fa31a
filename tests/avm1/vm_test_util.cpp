#include "vm_test_util.h"

#include <gtest/gtest.h>

namespace avm1::test {

Outcome run(uint8_t version, const Actions& actions, uint64_t max_steps) {
    Outcome out;
    std::vector<uint8_t> bytes = actions.bytes();
    Vm vm(version);
    vm.maxSteps = max_steps;
    vm.traceOutput = [&](const std::string& line) { out.trace.push_back(line); };
    out.error = vm.run(bytes, nullptr);
    vm.collect();
    return out;
}

Actions traced(std::initializer_list<swfw::PushValue> values) {
    Actions a;
    for (const auto& v : values) a.push({v}).op(Op::Trace);
    return a;
}

void expect_traces(const std::vector<TraceCase>& cases) {
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = run(c.version, c.code);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.trace, c.expected);
    }
}

}  // namespace avm1::test
