// The state of one running piece of code: a frame's actions, an event
// handler or a function call. Lives on the C++ stack while the code runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "avm1/object.h"
#include "avm1/value.h"

namespace avm1 {

struct Activation {
    std::span<const uint8_t> code;
    uint8_t version = 0;
    Scope* scope = nullptr;        // innermost link
    Value self;                    // this
    Object* target = nullptr;      // where timeline actions go (SetTarget moves it)
    Object* baseTarget = nullptr;  // the clip the code belongs to
    std::shared_ptr<std::vector<Value>> pool;
    size_t registerBase = 0;
    size_t registerCount = 0;
    Function* callee = nullptr;
    Object* arguments = nullptr;
    Object* superBase = nullptr;
    Activation* caller = nullptr;
    size_t stackBase = 0;
    Value result;
    bool returned = false;
};

// Registers of timeline code (functions of DefineFunction2 have their own).
constexpr size_t kTimelineRegisters = 4;

}  // namespace avm1
