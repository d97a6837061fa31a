// Action bytes for fixtures and tests: a tiny assembler with labels for
// branches, nested bodies for functions, with and try, and the tags and
// records that carry actions (DoAction, DoInitAction, clip actions).
// Action codes come from the caller (the engine's avm1::Op, or numbers).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "swfwriter/tag.h"

namespace swfw {

struct Null {};
struct Undefined {};
struct Register {
    uint8_t index;
};
struct Constant {
    uint16_t index;
};
// A Push operand. Numbers are written as doubles, integers as 32-bit ints.
using PushValue =
    std::variant<std::string, double, int32_t, bool, Null, Undefined, Register, Constant>;

struct FunctionParam {
    uint8_t reg = 0;  // DefineFunction2: 0 means "a variable"
    std::string name;
};

class Actions {
public:
    Actions& op(uint8_t code);
    template <typename E>
    requires std::is_enum_v<E> Actions& op(E code) { return op(static_cast<uint8_t>(code)); }
    // Any action with a payload, written as given.
    Actions& withPayload(uint8_t code, const std::vector<uint8_t>& payload);
    // The actions of `more` (its branches resolved) after these.
    Actions& append(const Actions& more);

    Actions& push(std::initializer_list<PushValue> values);
    Actions& push(const std::vector<PushValue>& values);
    Actions& constantPool(const std::vector<std::string>& strings);
    Actions& storeRegister(uint8_t index);
    Actions& gotoFrame(uint16_t frame);  // 0-based
    Actions& gotoLabel(std::string_view label);
    Actions& gotoFrame2(bool play, uint16_t sceneBias = 0);
    Actions& setTarget(std::string_view target);
    Actions& getUrl(std::string_view url, std::string_view target);

    // Branches to a label set before or after.
    Actions& label(const std::string& name);
    Actions& jump(const std::string& label);
    Actions& branchIfTrue(const std::string& label);

    Actions& defineFunction(std::string_view name, const std::vector<std::string>& params,
                            const Actions& body);
    Actions& defineFunction2(std::string_view name, uint8_t registerCount, uint16_t flags,
                             const std::vector<FunctionParam>& params, const Actions& body);
    Actions& with(const Actions& body);
    // try { body } catch (name) { onCatch } finally { onFinally }; an empty
    // catchName with catchRegister > 0 catches into that register.
    Actions& tryCatch(const Actions& body, const Actions* onCatch, const Actions* onFinally,
                      std::string_view catchName, uint8_t catchRegister = 0);

    // The actions with branch offsets resolved, without the closing End.
    std::vector<uint8_t> body() const;
    // body() and End.
    std::vector<uint8_t> bytes() const;

private:
    void action(uint8_t code, const std::vector<uint8_t>& payload);
    std::vector<uint8_t> out_;
    std::map<std::string, size_t> labels_;
    std::vector<std::pair<size_t, std::string>> branches_;  // offset field position, label
};

Tag doAction(const Actions& actions);
Tag doInitAction(uint16_t spriteId, const Actions& actions);
// ExportAssets: the names scripts attach library symbols by.
Tag exportAssets(const std::vector<std::pair<uint16_t, std::string>>& symbols);

// One clip event handler; events are CLIPEVENTFLAGS bits as one word.
struct ClipHandler {
    uint32_t events = 0;
    uint8_t keyCode = 0;
    Actions actions;
};
// CLIPACTIONS for PlaceObject2/3's clipActions field.
std::vector<uint8_t> clipActions(uint8_t swfVersion, const std::vector<ClipHandler>& handlers);

}  // namespace swfw
