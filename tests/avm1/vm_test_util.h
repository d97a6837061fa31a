// Runs assembled actions on a fresh VM without a stage and returns what they
// traced, so that each case reads "bytes in, trace out".
#pragma once

#include <string>
#include <vector>

#include "avm1/action_code.h"
#include "avm1/vm.h"
#include "swfwriter/actions.h"

namespace avm1::test {

using swfw::Actions;
using swfw::Constant;
using swfw::Null;
using swfw::Register;
using swfw::Undefined;

struct Outcome {
    std::vector<std::string> trace;
    std::string error;  // why the block stopped, or empty
};

Outcome run(uint8_t version, const Actions& actions, uint64_t max_steps = 1'000'000);

// Pushes then traces each value.
Actions traced(std::initializer_list<swfw::PushValue> values);

// One case of a table: a name, the movie's version, the code, and the
// expected trace lines.
struct TraceCase {
    const char* name;
    uint8_t version;
    Actions code;
    std::vector<std::string> expected;
};
void expect_traces(const std::vector<TraceCase>& cases);

}  // namespace avm1::test
