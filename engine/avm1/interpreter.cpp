// The action interpreter: decodes each action in place with its length
// checked, and runs it on the VM's value stack. Nothing here allocates per
// action except what the action itself makes (strings, objects).
#include "avm1/interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "avm1/action_code.h"
#include "avm1/activation.h"
#include "avm1/text.h"
#include "avm1/vm.h"

namespace avm1 {

Interpreter::Interpreter(Vm& vm, Activation& a) : vm(vm), a(a), names(vm.names) {}

Value Interpreter::pop() {
    if (vm.stack_.size() <= a.stackBase) return Value();
    Value v = vm.stack_.back();
    vm.stack_.pop_back();
    return v;
}

void Interpreter::push(const Value& v) {
    if (vm.stack_.size() >= Vm::kMaxStack) throw ScriptAbort{"the value stack overflowed"};
    vm.stack_.push_back(v);
}

Value& Interpreter::reg(size_t index) {
    return vm.registers_[a.registerBase + index];
}

Value Interpreter::poolValue(size_t index) {
    if (!a.pool || index >= a.pool->size()) return Value();
    return (*a.pool)[index];
}

Object* Interpreter::locals() {
    for (Scope* s = a.scope; s; s = s->parent) {
        if (s->kind == ScopeKind::Local) {
            if (!s->object) s->object = vm.heap.make<Object>(nullptr);
            return s->object;
        }
        if (s->kind == ScopeKind::Target) return s->object;
    }
    return vm.global;
}

bool Interpreter::isPath(std::string_view name) const {
    return name.find_first_of(":/.") != std::string_view::npos;
}

Object* Interpreter::rootOf(Object* clip) {
    if (clip)
        if (ClipControl* c = clip->clip()) return c->rootClip();
    return vm.host ? vm.host->rootClip() : nullptr;
}

// Names every scope answers the same way, before the chain is searched.
bool Interpreter::specialVariable(String* key, Value& out) {
    if (key == names.thisWord) {
        out = a.self;
        return true;
    }
    if (key == names.global && vm.version >= 6) {
        out = vm.global;
        return true;
    }
    if (key == names.root) {
        out = rootOf(a.target ? a.target : a.baseTarget);
        if (!out.asObject()) out = Value();
        return true;
    }
    const std::string& text = vm.heap.folded(key)->text();
    if (text.size() > 6 && text.compare(0, 6, "_level") == 0 && vm.host) {
        int number = 0;
        for (size_t i = 6; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            number = number * 10 + (text[i] - '0');
            if (number > 65535) return false;
        }
        Object* level = vm.host->level(number);
        out = level ? Value(level) : Value();
        return true;
    }
    return false;
}

Value Interpreter::getVariable(String* name) {
    if (isPath(name->text())) return getPathVariable(name->text());
    String* key = vm.key(name);
    Value out;
    if (specialVariable(key, out)) return out;
    for (Scope* s = a.scope; s; s = s->parent) {
        if (!s->object) continue;
        if (vm.hasProperty(s->object, key)) return vm.get(s->object, key);
    }
    // A name no scope has is asked of the innermost `with` object that
    // answers for what it lacks (__resolve).
    for (Scope* s = a.scope; s; s = s->parent)
        if (s->kind == ScopeKind::With && s->object && vm.get(s->object, names.resolve).isObject())
            return vm.getMember(s->object, name);
    return Value();
}

void Interpreter::setVariable(String* name, const Value& value) {
    if (isPath(name->text())) {
        setPathVariable(name->text(), value);
        return;
    }
    String* key = vm.key(name);
    for (Scope* s = a.scope; s; s = s->parent) {
        if (!s->object) continue;
        if (s->kind == ScopeKind::Target || vm.hasProperty(s->object, key)) {
            vm.set(s->object, name, value);
            return;
        }
    }
    vm.set(locals(), name, value);
}

// A path of clips and objects: "/a/b", "../c", "_root.d", "e.f".
Object* Interpreter::resolvePath(std::string_view path) {
    Object* start = a.target ? a.target : a.baseTarget;
    if (path.empty()) return start;
    Object* current = start;
    size_t i = 0;
    bool first = true;
    if (path[0] == '/') {
        current = rootOf(start);
        i = 1;
        first = false;
    }
    while (i < path.size() && current) {
        size_t end = path.find_first_of("/.:", i);
        if (end == std::string_view::npos) end = path.size();
        // "../" steps up; a lone "." separator between names is skipped.
        if (path.compare(i, 2, "..") == 0 && (i + 2 == path.size() || path[i + 2] == '/')) {
            ClipControl* c = current->clip();
            current = c ? c->parentClip() : nullptr;
            i += 3;
            first = false;
            continue;
        }
        std::string_view segment = path.substr(i, end - i);
        i = end + 1;
        if (segment.empty()) continue;
        String* name = vm.heap.intern(segment);
        Value next;
        if (first) {
            next = getVariable(name);
        } else {
            String* key = vm.key(name);
            if (key == names.parent || key == names.root || key == names.thisWord) {
                if (!specialVariable(key, next)) next = vm.get(current, key);
                if (key == names.parent) next = vm.get(current, key);
            } else {
                next = vm.get(current, name);
            }
        }
        first = false;
        current = next.asObject();
    }
    return current;
}

Value Interpreter::getPathVariable(std::string_view name) {
    size_t colon = name.rfind(':');
    size_t dot = name.rfind('.');
    size_t split = colon != std::string_view::npos ? colon : dot;
    if (split == std::string_view::npos ||
        (dot != std::string_view::npos && dot + 1 == name.size())) {
        // A bare path names a clip.
        Object* o = resolvePath(name);
        return o ? Value(o) : Value();
    }
    Object* owner = resolvePath(name.substr(0, split));
    if (!owner) return Value();
    return vm.get(owner, vm.heap.intern(name.substr(split + 1)));
}

void Interpreter::setPathVariable(std::string_view name, const Value& value) {
    size_t colon = name.rfind(':');
    size_t split = colon != std::string_view::npos ? colon : name.rfind('.');
    if (split == std::string_view::npos) split = name.rfind('/');
    if (split == std::string_view::npos) return;
    Object* owner = resolvePath(name.substr(0, split));
    if (owner) vm.set(owner, vm.heap.intern(name.substr(split + 1)), value);
}

Object* Interpreter::targetFor(const Value& v) {
    if (Object* o = v.asObject()) return o->clip() ? o : nullptr;
    std::string path = vm.toStdString(v);
    Object* o = resolvePath(path);
    return o && o->clip() ? o : nullptr;
}

ClipControl* Interpreter::targetClip() {
    return a.target ? a.target->clip() : nullptr;
}

void Interpreter::setTarget(Object* target) {
    a.target = target;
    // Variables follow the target: its scope replaces the timeline's.
    if (a.scope && a.scope->kind == ScopeKind::Target && target)
        a.scope = vm.heap.make<Scope>(a.scope->parent, target, ScopeKind::Target);
}

void Interpreter::gotoFrameValue(const Value& frame, bool play, uint16_t bias) {
    Object* target = a.target;
    Value f = frame;
    if (f.isString()) {
        // "path:frame" aims at another clip; a label or a number otherwise.
        std::string s = f.asString()->text();
        size_t colon = s.rfind(':');
        if (colon != std::string::npos) {
            target = resolvePath(std::string_view(s).substr(0, colon));
            s = s.substr(colon + 1);
        }
        ClipControl* c = target ? target->clip() : nullptr;
        if (!c) return;
        double n = vm.toNumber(vm.str(s));
        if (std::isnan(n) || vm.toStdString(Value(n)) != s) {
            if (!c->gotoLabel(s)) return;
        } else if (n >= 1) {
            c->gotoFrame(static_cast<uint32_t>(std::min(n + bias, 4294967295.0)) - 1);
        }
        play ? c->play() : c->stop();
        return;
    }
    ClipControl* c = target ? target->clip() : nullptr;
    if (!c) return;
    double n = vm.toNumber(f);
    if (std::isnan(n)) return;
    n = std::floor(n) + bias;
    if (n >= 1) c->gotoFrame(static_cast<uint32_t>(std::min(n, 4294967295.0)) - 1);
    play ? c->play() : c->stop();
}

Value Interpreter::defineFunction(Payload& p, bool v2, size_t& pc, size_t end) {
    ScriptFunction f;
    f.version = a.version;
    f.v2 = v2;
    // A copy: reading the parameters reuses movieText's buffer.
    std::string name(vm.movieText(p.string()));
    uint16_t count = p.u16();
    if (v2) {
        f.registerCount = p.u8();
        f.flags = p.u16();
    }
    for (uint16_t i = 0; i < count; ++i) {
        Parameter param;
        if (v2) param.registerIndex = p.u8();
        param.name = vm.heap.intern(vm.movieText(p.string()));
        f.params.push_back(param);
    }
    size_t size = p.u16();
    if (size > end - pc) throw ScriptAbort{"a function's body runs past the end of its block"};
    f.code = a.code.subspan(pc, size);
    pc += size;
    f.scope = a.scope;
    f.pool = a.pool;
    f.target = a.baseTarget;
    Function* fn = vm.heap.make<Function>(vm.functionProto, std::move(f));
    if (!name.empty()) fn->name = vm.heap.intern(name);
    Object* prototype = vm.newObject();
    vm.define(prototype, "constructor", fn);
    vm.define(fn, "prototype", prototype);
    if (!name.empty()) {
        vm.set(locals(), fn->name, fn);
        return Value();
    }
    return fn;
}

void Interpreter::pushValues(Payload& p) {
    while (p.pos < p.size) {
        uint8_t type = p.u8();
        switch (type) {
            case 0:
                push(vm.heap.intern(vm.movieText(p.string())));
                break;
            case 1: {
                uint32_t bits = p.u32();
                float f;
                std::memcpy(&f, &bits, 4);
                push(double(f));
                break;
            }
            case 2:
                push(Value::null());
                break;
            case 3:
                push(Value());
                break;
            case 4: {
                uint8_t r = p.u8();
                push(r < a.registerCount ? reg(r) : Value());
                break;
            }
            case 5:
                push(Value::boolean(p.u8() != 0));
                break;
            case 6: {
                // The high word comes first, each word little-endian.
                uint64_t high = p.u32();
                uint64_t low = p.u32();
                uint64_t bits = high << 32 | low;
                double d;
                std::memcpy(&d, &bits, 8);
                push(d);
                break;
            }
            case 7:
                push(double(static_cast<int32_t>(p.u32())));
                break;
            case 8:
                push(poolValue(p.u8()));
                break;
            case 9:
                push(poolValue(p.u16()));
                break;
            default:
                throw ScriptAbort{"Push of an unknown type " + std::to_string(type)};
        }
    }
}

// Pops a count and that many values; arguments end up first to last.
size_t Interpreter::popArguments() {
    double n = vm.toNumber(pop());
    size_t available = vm.stack_.size() - a.stackBase;
    size_t count = n > 0 ? static_cast<size_t>(std::min<double>(n, double(available))) : 0;
    // The first argument is on top: reverse them in place.
    auto first = vm.stack_.end() - static_cast<std::ptrdiff_t>(count);
    std::reverse(first, vm.stack_.end());
    return count;
}

Args Interpreter::topArguments(size_t count) {
    return Args(vm.stack_.data() + vm.stack_.size() - count, count);
}

void Interpreter::drop(size_t count) {
    vm.stack_.resize(vm.stack_.size() - count);
}

void Interpreter::run() {
    const uint8_t* bytes = a.code.data();
    const size_t end = a.code.size();
    size_t pc = 0;
    std::vector<TryBlock> tries;
    std::vector<WithBlock> withs;
    while (pc < end && !a.returned) {
        // Leaving a with block's body restores the scope chain.
        while (!withs.empty() && (pc >= withs.back().end)) {
            a.scope = withs.back().outer;
            withs.pop_back();
        }
        if (!tries.empty()) {
            TryBlock& t = tries.back();
            if (pc < t.start || pc > t.end) {
                tries.pop_back();
                continue;
            }
            if (t.phase == 0 && pc == t.catchStart) {
                pc = t.finallyStart;
                t.phase = 2;
            } else if (t.phase == 1 && pc == t.finallyStart) {
                t.phase = 2;
            }
            if (t.phase == 2 && pc == t.end) {
                bool rethrow = t.rethrow;
                Value pending = t.pending;
                tries.pop_back();
                if (rethrow) throw Thrown{pending};
                continue;
            }
        }
        try {
            size_t from = pc;
            pc = step(pc, end, bytes, tries, withs);
            // Loops of the outermost code are where garbage piles up; there
            // no C++ frame below holds values the collector cannot see.
            if (pc <= from && !a.caller && tries.empty()) vm.checkGc();
        } catch (Thrown& thrown) {
            bool handled = false;
            while (!tries.empty()) {
                TryBlock& t = tries.back();
                vm.stack_.resize(std::max(t.stackLevel, a.stackBase));
                if (t.phase == 0 && t.hasCatch) {
                    t.phase = 1;
                    if (t.catchInRegister) {
                        if (t.catchRegister < a.registerCount) reg(t.catchRegister) = thrown.value;
                    } else {
                        vm.set(locals(), t.catchName, thrown.value);
                    }
                    pc = t.catchStart;
                    handled = true;
                    break;
                }
                if (t.phase < 2 && t.hasFinally) {
                    t.phase = 2;
                    t.rethrow = true;
                    t.pending = thrown.value;
                    pc = t.finallyStart;
                    handled = true;
                    break;
                }
                tries.pop_back();
            }
            if (!handled) throw;
        }
    }
    while (!withs.empty()) {
        a.scope = withs.back().outer;
        withs.pop_back();
    }
    // A finally block that ends the code still passes its exception on.
    for (auto t = tries.rbegin(); t != tries.rend(); ++t)
        if (t->rethrow && !a.returned) throw Thrown{t->pending};
}

}  // namespace avm1
