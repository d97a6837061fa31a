#include "swfwriter/actions.h"

#include <cstring>

#include "swfwriter/error.h"

namespace swfw {

namespace {

constexpr uint8_t kConstantPool = 0x88, kStoreRegister = 0x87, kGotoFrame = 0x81, kGoToLabel = 0x8C,
                  kGotoFrame2 = 0x9F, kSetTarget = 0x8B, kGetUrl = 0x83, kPush = 0x96, kJump = 0x99,
                  kIf = 0x9D, kDefineFunction = 0x9B, kDefineFunction2 = 0x8E, kWith = 0x94,
                  kTry = 0x8F;
constexpr uint16_t kDoAction = 12, kExportAssets = 56, kDoInitAction = 59;

void addU16(std::vector<uint8_t>& out, uint32_t v) {
    if (v > 0xFFFF) throw Error("an action field does not fit 16 bits");
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void addU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void addString(std::vector<uint8_t>& out, std::string_view s) {
    if (s.find('\0') != std::string_view::npos) throw Error("a zero byte inside an action string");
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

}  // namespace

void Actions::action(uint8_t code, const std::vector<uint8_t>& payload) {
    out_.push_back(code);
    if (code < 0x80) {
        if (!payload.empty()) throw Error("actions below 0x80 carry no payload");
        return;
    }
    addU16(out_, uint32_t(payload.size()));
    out_.insert(out_.end(), payload.begin(), payload.end());
}

Actions& Actions::op(uint8_t code) {
    action(code, {});
    return *this;
}

Actions& Actions::withPayload(uint8_t code, const std::vector<uint8_t>& payload) {
    action(code, payload);
    return *this;
}

Actions& Actions::append(const Actions& more) {
    const std::vector<uint8_t> bytes = more.body();
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
}

Actions& Actions::push(std::initializer_list<PushValue> values) {
    return push(std::vector<PushValue>(values));
}

Actions& Actions::push(const std::vector<PushValue>& values) {
    std::vector<uint8_t> p;
    for (const PushValue& v : values) {
        if (auto* s = std::get_if<std::string>(&v)) {
            p.push_back(0);
            addString(p, *s);
        } else if (auto* d = std::get_if<double>(&v)) {
            uint64_t bits;
            std::memcpy(&bits, d, 8);
            p.push_back(6);
            addU32(p, uint32_t(bits >> 32));  // high word first
            addU32(p, uint32_t(bits));
        } else if (auto* i = std::get_if<int32_t>(&v)) {
            p.push_back(7);
            addU32(p, uint32_t(*i));
        } else if (auto* b = std::get_if<bool>(&v)) {
            p.push_back(5);
            p.push_back(*b ? 1 : 0);
        } else if (std::holds_alternative<Null>(v)) {
            p.push_back(2);
        } else if (std::holds_alternative<Undefined>(v)) {
            p.push_back(3);
        } else if (auto* r = std::get_if<Register>(&v)) {
            p.push_back(4);
            p.push_back(r->index);
        } else if (auto* c = std::get_if<Constant>(&v)) {
            if (c->index < 256) {
                p.push_back(8);
                p.push_back(uint8_t(c->index));
            } else {
                p.push_back(9);
                addU16(p, c->index);
            }
        }
    }
    action(kPush, p);
    return *this;
}

Actions& Actions::constantPool(const std::vector<std::string>& strings) {
    std::vector<uint8_t> p;
    addU16(p, uint32_t(strings.size()));
    for (const std::string& s : strings) addString(p, s);
    action(kConstantPool, p);
    return *this;
}

Actions& Actions::storeRegister(uint8_t index) {
    action(kStoreRegister, {index});
    return *this;
}

Actions& Actions::gotoFrame(uint16_t frame) {
    std::vector<uint8_t> p;
    addU16(p, frame);
    action(kGotoFrame, p);
    return *this;
}

Actions& Actions::gotoLabel(std::string_view label) {
    std::vector<uint8_t> p;
    addString(p, label);
    action(kGoToLabel, p);
    return *this;
}

Actions& Actions::gotoFrame2(bool play, uint16_t sceneBias) {
    std::vector<uint8_t> p{uint8_t((sceneBias ? 2 : 0) | (play ? 1 : 0))};
    if (sceneBias) addU16(p, sceneBias);
    action(kGotoFrame2, p);
    return *this;
}

Actions& Actions::setTarget(std::string_view target) {
    std::vector<uint8_t> p;
    addString(p, target);
    action(kSetTarget, p);
    return *this;
}

Actions& Actions::getUrl(std::string_view url, std::string_view target) {
    std::vector<uint8_t> p;
    addString(p, url);
    addString(p, target);
    action(kGetUrl, p);
    return *this;
}

Actions& Actions::label(const std::string& name) {
    if (!labels_.emplace(name, out_.size()).second) throw Error("label '" + name + "' set twice");
    return *this;
}

Actions& Actions::jump(const std::string& target) {
    action(kJump, {0, 0});
    branches_.emplace_back(out_.size() - 2, target);
    return *this;
}

Actions& Actions::branchIfTrue(const std::string& target) {
    action(kIf, {0, 0});
    branches_.emplace_back(out_.size() - 2, target);
    return *this;
}

Actions& Actions::defineFunction(std::string_view name, const std::vector<std::string>& params,
                                 const Actions& body) {
    std::vector<uint8_t> code = body.body();
    std::vector<uint8_t> p;
    addString(p, name);
    addU16(p, uint32_t(params.size()));
    for (const std::string& param : params) addString(p, param);
    addU16(p, uint32_t(code.size()));
    action(kDefineFunction, p);
    out_.insert(out_.end(), code.begin(), code.end());
    return *this;
}

Actions& Actions::defineFunction2(std::string_view name, uint8_t registerCount, uint16_t flags,
                                  const std::vector<FunctionParam>& params, const Actions& body) {
    std::vector<uint8_t> code = body.body();
    std::vector<uint8_t> p;
    addString(p, name);
    addU16(p, uint32_t(params.size()));
    p.push_back(registerCount);
    addU16(p, flags);
    for (const FunctionParam& param : params) {
        p.push_back(param.reg);
        addString(p, param.name);
    }
    addU16(p, uint32_t(code.size()));
    action(kDefineFunction2, p);
    out_.insert(out_.end(), code.begin(), code.end());
    return *this;
}

Actions& Actions::with(const Actions& body) {
    std::vector<uint8_t> code = body.body();
    std::vector<uint8_t> p;
    addU16(p, uint32_t(code.size()));
    action(kWith, p);
    out_.insert(out_.end(), code.begin(), code.end());
    return *this;
}

Actions& Actions::tryCatch(const Actions& body, const Actions* onCatch, const Actions* onFinally,
                           std::string_view catchName, uint8_t catchRegister) {
    std::vector<uint8_t> tryCode = body.body();
    std::vector<uint8_t> catchCode = onCatch ? onCatch->body() : std::vector<uint8_t>{};
    std::vector<uint8_t> finallyCode = onFinally ? onFinally->body() : std::vector<uint8_t>{};
    const bool inRegister = catchName.empty() && catchRegister > 0;
    std::vector<uint8_t> p{uint8_t((inRegister ? 4 : 0) | (onFinally ? 2 : 0) | (onCatch ? 1 : 0))};
    addU16(p, uint32_t(tryCode.size()));
    addU16(p, uint32_t(catchCode.size()));
    addU16(p, uint32_t(finallyCode.size()));
    if (inRegister)
        p.push_back(catchRegister);
    else
        addString(p, catchName);
    action(kTry, p);
    for (auto* part : {&tryCode, &catchCode, &finallyCode})
        out_.insert(out_.end(), part->begin(), part->end());
    return *this;
}

std::vector<uint8_t> Actions::body() const {
    std::vector<uint8_t> out = out_;
    for (const auto& [field, name] : branches_) {
        auto found = labels_.find(name);
        if (found == labels_.end()) throw Error("branch to unknown label '" + name + "'");
        auto offset = int64_t(found->second) - int64_t(field + 2);
        if (offset < -32768 || offset > 32767) throw Error("branch to '" + name + "' too far");
        out[field] = uint8_t(offset);
        out[field + 1] = uint8_t(uint16_t(offset) >> 8);
    }
    return out;
}

std::vector<uint8_t> Actions::bytes() const {
    std::vector<uint8_t> out = body();
    out.push_back(0);
    return out;
}

Tag doAction(const Actions& actions) {
    return {kDoAction, actions.bytes()};
}

Tag doInitAction(uint16_t spriteId, const Actions& actions) {
    std::vector<uint8_t> b;
    addU16(b, spriteId);
    std::vector<uint8_t> code = actions.bytes();
    b.insert(b.end(), code.begin(), code.end());
    return {kDoInitAction, b};
}

Tag exportAssets(const std::vector<std::pair<uint16_t, std::string>>& symbols) {
    std::vector<uint8_t> b;
    addU16(b, uint32_t(symbols.size()));
    for (const auto& [id, name] : symbols) {
        addU16(b, id);
        addString(b, name);
    }
    return {kExportAssets, b};
}

std::vector<uint8_t> clipActions(uint8_t swfVersion, const std::vector<ClipHandler>& handlers) {
    const bool wide = swfVersion >= 6;
    auto flags = [&](std::vector<uint8_t>& out, uint32_t v) {
        if (wide)
            addU32(out, v);
        else
            addU16(out, v & 0xFFFF);
    };
    constexpr uint32_t kKeyPress = 1u << 17;
    std::vector<uint8_t> out;
    addU16(out, 0);
    uint32_t all = 0;
    for (const ClipHandler& h : handlers) all |= h.events;
    flags(out, all);
    for (const ClipHandler& h : handlers) {
        flags(out, h.events);
        std::vector<uint8_t> code = h.actions.bytes();
        const bool key = h.events & kKeyPress;
        addU32(out, uint32_t(code.size() + (key ? 1 : 0)));
        if (key) out.push_back(h.keyCode);
        out.insert(out.end(), code.begin(), code.end());
    }
    flags(out, 0);
    return out;
}

}  // namespace swfw
