// The interpreter's working parts, shared by the loop (interpreter.cpp) and
// the actions themselves (interpreter_step.cpp). Internal to the VM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "avm1/activation.h"
#include "avm1/vm.h"

namespace avm1 {

inline uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A payload being read: every read is checked against its end.
struct Payload {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    bool has(size_t n) const { return pos + n <= size; }
    uint8_t u8() {
        need(1);
        return data[pos++];
    }
    uint16_t u16() {
        need(2);
        pos += 2;
        return readU16(data + pos - 2);
    }
    uint32_t u32() {
        need(4);
        pos += 4;
        return readU32(data + pos - 4);
    }
    std::string_view string() {
        const void* zero = std::memchr(data + pos, 0, size - pos);
        if (!zero) throw ScriptAbort{"a string runs past the end of its action"};
        size_t n = static_cast<const uint8_t*>(zero) - (data + pos);
        std::string_view s(reinterpret_cast<const char*>(data + pos), n);
        pos += n + 1;
        return s;
    }
    void need(size_t n) const {
        if (!has(n)) throw ScriptAbort{"an action's data is shorter than its fields"};
    }
};

// try/catch/finally in progress in one activation.
struct TryBlock {
    size_t start, catchStart, finallyStart, end;
    bool hasCatch, hasFinally;
    bool catchInRegister;
    uint8_t catchRegister;
    String* catchName;
    int phase = 0;  // 0 try, 1 catch, 2 finally
    bool rethrow = false;
    Value pending;
    size_t stackLevel;
};

struct WithBlock {
    size_t end;
    Scope* outer;
};

struct Interpreter {
    Interpreter(Vm& vm, Activation& a);

    // Runs the activation's code to its end, a Return or an uncaught throw.
    void run();

    Vm& vm;
    Activation& a;
    const Names& names;

private:
    size_t step(size_t pc, size_t end, const uint8_t* bytes, std::vector<TryBlock>& tries,
                std::vector<WithBlock>& withs);

    Value pop();
    void push(const Value& v);
    Value& reg(size_t index);
    Value poolValue(size_t index);
    Object* locals();
    bool isPath(std::string_view name) const;
    Object* rootOf(Object* clip);
    bool specialVariable(String* key, Value& out);
    Value getVariable(String* name);
    void setVariable(String* name, const Value& value);
    Object* resolvePath(std::string_view path);
    Value getPathVariable(std::string_view name);
    void setPathVariable(std::string_view name, const Value& value);
    Object* targetFor(const Value& v);
    ClipControl* targetClip();
    void setTarget(Object* target);
    void gotoFrameValue(const Value& frame, bool play, uint16_t bias);
    Value defineFunction(Payload& p, bool v2, size_t& pc, size_t end);
    void pushValues(Payload& p);
    size_t popArguments();
    Args topArguments(size_t count);
    void drop(size_t count);
    void callAndPush(const Value& function, const Value& self, size_t count, Object* superBase);
    Value newInstance(const Value& constructor, size_t count);
    bool deleteVariable(String* name);
    Value propertyByIndex(const Value& target, const Value& index, bool& found, String*& name);
};

}  // namespace avm1
