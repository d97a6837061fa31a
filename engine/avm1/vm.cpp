#include "avm1/vm.h"

#include <algorithm>
#include <cmath>

#include "avm1/action_code.h"
#include "avm1/activation.h"
#include "avm1/interpreter.h"
#include "avm1/text.h"
#include "avm1/xml_node.h"

namespace avm1 {

Vm::Vm(uint8_t swfVersion) : version(swfVersion) {
    stack_.reserve(kMaxStack);
    registers_.reserve(kMaxStack);
    Names& n = names;
    n.length = heap.intern("length");
    n.prototype = heap.intern("prototype");
    n.constructor = heap.intern("constructor");
    n.proto = heap.intern("__proto__");
    n.hiddenConstructor = heap.intern("__constructor__");
    n.valueOf = heap.intern("valueOf");
    n.toString = heap.intern("toString");
    n.thisWord = heap.intern("this");
    n.global = heap.intern("_global");
    n.root = heap.intern("_root");
    n.parent = heap.intern("_parent");
    n.arguments = heap.intern("arguments");
    n.callee = heap.intern("callee");
    n.caller = heap.intern("caller");
    n.super = heap.intern("super");
    n.undefined = heap.intern("undefined");
    n.null = heap.intern("null");
    n.trueWord = heap.intern("true");
    n.falseWord = heap.intern("false");
    n.empty = heap.intern("");
    n.resolve = heap.intern("__resolve");
    n.onEnterFrame = heap.intern("onEnterFrame");
    installBuiltins(*this);
}

Vm::~Vm() = default;

double Vm::random() {
    // xorshift64*: plenty for games' dice.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    return double((randomState_ * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53);
}

String* Vm::key(String* name) {
    if (!name->interned()) name = heap.intern(name->text());
    return version >= 7 ? name : heap.folded(name);
}

Object* Vm::newObject() {
    return heap.make<Object>(objectProto);
}

ArrayObject* Vm::newArray() {
    return heap.make<ArrayObject>(arrayProto);
}

Function* Vm::newNative(NativeFunction f, NativeFunction construct) {
    return heap.make<Function>(functionProto, f, construct);
}

Function* Vm::newClass(NativeFunction f, NativeFunction construct, Object* prototype) {
    Function* fn = newNative(f, construct);
    define(fn, "prototype", prototype);
    define(prototype, "constructor", fn);
    return fn;
}

void Vm::define(Object* object, std::string_view name, const Value& value, uint8_t flags) {
    String* n = heap.intern(name);
    object->put(key(n), n, value, flags);
}

Function* Vm::defineMethod(Object* object, std::string_view name, NativeFunction f) {
    Function* fn = newNative(f);
    define(object, name, fn);
    return fn;
}

// Property access.

namespace {

// How far a prototype chain is followed: a chain that loops is cut there.
constexpr int kMaxProtoChain = 256;

}  // namespace

bool Vm::hasProperty(Object* object, String* name) {
    String* k = key(name);
    if (k == names.proto) return true;
    Value ignored;
    int depth = 0;
    for (Object* o = object; o && depth < kMaxProtoChain; o = o->proto(), ++depth) {
        if (o->findOwn(k)) return true;
        if (o->getSpecial(*this, k, ignored)) return true;
    }
    return false;
}

Value Vm::get(const Value& base, String* name) {
    String* k = key(name);
    Object* object = base.asObject();
    if (!object) {
        switch (base.type()) {
            case Type::String:
                if (k == names.length) return double(text::length(base.asString()->text()));
                object = stringProto;
                break;
            case Type::Number:
                object = numberProto;
                break;
            case Type::Boolean:
                object = booleanProto;
                break;
            default:
                return Value();
        }
    } else if (k == names.proto) {
        return object->proto() ? Value(object->proto()) : Value();
    }
    Value out;
    int depth = 0;
    for (Object* o = object; o && depth < kMaxProtoChain; o = o->proto(), ++depth) {
        if (Property* p = o->findOwn(k)) {
            if (p->getter) return call(p->getter, base, {});
            if (p->setter) return Value();
            return p->value;
        }
        if (o->getSpecial(*this, k, out)) return out;
    }
    return Value();
}

Value Vm::getMember(const Value& base, String* name) {
    const Value found = get(base, name);
    if (!found.isUndefined() || !base.isObject() || key(name) == key(names.resolve)) return found;
    // Only when the member is not there at all (not when it holds undefined).
    if (hasProperty(base.asObject(), name)) return found;
    const Value resolve = get(base, names.resolve);
    if (!resolve.isObject()) return found;
    const Value asked = name;
    return call(resolve, base, Args(&asked, 1));
}

void Vm::set(Object* object, String* name, const Value& value) {
    if (!object) return;
    String* k = key(name);
    if (k == names.proto) {
        Object* p = value.asObject();
        // A prototype chain never loops back to its start.
        for (Object* o = p; o; o = o->proto())
            if (o == object) return;
        object->setProto(p);
        return;
    }
    if (object->setSpecial(*this, k, value)) return;
    Value v = value;
    if (object->watchers) {
        Value handler = get(object->watchers, k);
        if (handler.isObject()) {
            Value args[] = {name, get(object, k), value};
            v = call(handler, object, args);
        }
    }
    if (Property* p = object->findOwn(k)) {
        if (p->setter) {
            call(p->setter, object, Args(&v, 1));
        } else if (!p->getter && !(p->flags & prop_flag::kReadOnly)) {
            p->value = v;
        }
        return;
    }
    // A setter up the prototype chain takes the value for this object.
    int depth = 0;
    for (Object* o = object->proto(); o && depth < kMaxProtoChain; o = o->proto(), ++depth) {
        if (Property* p = o->findOwn(k)) {
            if (p->setter) {
                call(p->setter, object, Args(&v, 1));
                return;
            }
            break;
        }
    }
    object->put(k, name->interned() ? name : heap.intern(name->text()), v);
}

std::vector<Value> Vm::enumerate(Object* object) {
    std::vector<Value> out;
    std::vector<String*> seen;
    int depth = 0;
    for (Object* o = object; o && depth < kMaxProtoChain; o = o->proto(), ++depth) {
        std::vector<Value> special;
        o->specialNames(*this, special);
        for (const Value& v : special) out.push_back(v);
        // Newest first, as the player lists them.
        const auto& props = o->properties();
        for (auto p = props.rbegin(); p != props.rend(); ++p) {
            if (std::find(seen.begin(), seen.end(), p->key) != seen.end()) continue;
            seen.push_back(p->key);
            if (!(p->flags & prop_flag::kDontEnum)) out.push_back(p->name);
        }
    }
    return out;
}

// Calls.

Value Vm::call(const Value& function, const Value& self, Args args, Object* superBase) {
    auto* fn = dynamic_cast<Function*>(function.asObject());
    if (!fn) return Value();
    if (depth_ >= kMaxCallDepth)
        throw ScriptAbort{"calls nested more than " + std::to_string(kMaxCallDepth) + " deep"};
    if (fn->native) return callNative(fn->native, self, args, false);
    return execute(fn, self, args, superBase);
}

Value Vm::callNative(NativeFunction native, const Value& self, Args args, bool underNew) {
    if (depth_ >= kMaxCallDepth)
        throw ScriptAbort{"calls nested more than " + std::to_string(kMaxCallDepth) + " deep"};
    ++depth_;
    ++nativeDepth;
    struct Restore {
        Vm& vm;
        bool was;
        ~Restore() {
            --vm.depth_;
            --vm.nativeDepth;
            vm.constructing = was;
        }
    } restore{*this, constructing};
    constructing = underNew;
    return native(*this, self, args);
}

Value Vm::construct(const Value& constructor, Args args) {
    auto* fn = dynamic_cast<Function*>(constructor.asObject());
    if (!fn) return Value();
    if (fn->construct) return callNative(fn->construct, Value(), args, true);
    Object* prototype = get(fn, names.prototype).asObject();
    Object* object = fn->native ? heap.make<Object>(prototype) : instanceOf(prototype);
    define(object, "__constructor__", fn);
    if (version < 7) define(object, "constructor", fn);
    Value result;
    if (fn->native) {
        bool was = constructing;
        constructing = true;
        ++nativeDepth;
        struct Restore {
            Vm& vm;
            bool was;
            ~Restore() {
                --vm.nativeDepth;
                vm.constructing = was;
            }
        } restore{*this, was};
        result = fn->native(*this, object, args);
    } else {
        result = execute(fn, object, args, nullptr);
    }
    // A native constructor may answer with an object of its own kind.
    if (fn->native && result.isObject()) return result;
    return object;
}

Object* Vm::instanceOf(Object* prototype) {
    // A class built on XMLNode (or XML) makes nodes, which the constructors
    // up its chain (super()) then give their name or tree.
    int depth = 0;
    for (Object* o = prototype; o && depth < kMaxProtoChain; o = o->proto(), ++depth)
        if (o == xmlNodeProto)
            return newXmlNode(*this, prototype, XmlNode::kElement, Value::null());
    return heap.make<Object>(prototype);
}

Value Vm::callMethod(const Value& object, String* name, Args args) {
    return call(get(object, name), object, args);
}

// An activation while it runs: current, and one call level deeper when it
// is a function's. However it ends, what it pushed is dropped and its
// caller is current again.
class CallScope {
public:
    CallScope(Vm& vm, Activation& a, bool nested) : vm_(vm), a_(a), nested_(nested) {
        if (nested_) ++vm_.depth_;
        vm_.current_ = &a;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope() {
        vm_.registers_.resize(a_.registerBase);
        vm_.stack_.resize(std::min(vm_.stack_.size(), a_.stackBase));
        vm_.current_ = a_.caller;
        if (nested_) --vm_.depth_;
    }

private:
    Vm& vm_;
    const Activation& a_;
    bool nested_;
};

Value Vm::execute(Function* fn, const Value& self, Args args, Object* superBase) {
    const ScriptFunction& f = fn->script;
    if (depth_ >= kMaxCallDepth)
        throw ScriptAbort{"calls nested more than " + std::to_string(kMaxCallDepth) + " deep"};
    Activation a;
    a.code = f.code;
    a.version = f.version;
    a.self = self;
    a.baseTarget = f.target;
    a.target = f.target;
    a.pool = f.pool;
    a.callee = fn;
    a.caller = current_;
    a.stackBase = stack_.size();
    a.superBase = superBase;
    a.scope = heap.make<Scope>(f.scope, nullptr, ScopeKind::Local);
    a.registerBase = registers_.size();
    a.registerCount = f.v2 ? f.registerCount : kTimelineRegisters;
    if (registers_.size() + a.registerCount + 1 > kMaxStack)
        throw ScriptAbort{"too many registers in use"};
    registers_.resize(registers_.size() + a.registerCount);
    const CallScope running(*this, a, true);

    auto locals = [&]() -> Object* {
        if (!a.scope->object) a.scope->object = heap.make<Object>(nullptr);
        return a.scope->object;
    };
    const uint16_t flags = f.v2 ? f.flags : 0;
    bool wantArguments = !f.v2 || !(flags & function_flag::kSuppressArguments) ||
                         (flags & function_flag::kPreloadArguments);
    if (wantArguments) {
        ArrayObject* arguments = newArray();
        arguments->elements.assign(args.begin(), args.end());
        define(arguments, "callee", fn);
        a.arguments = arguments;
    }
    if (f.v2) {
        size_t r = 1;
        auto preload = [&](uint16_t flag, const Value& v) {
            if ((flags & flag) && r < a.registerCount) registers_[a.registerBase + r++] = v;
        };
        Object* superObject = nullptr;
        if ((flags & function_flag::kPreloadSuper) || !(flags & function_flag::kSuppressSuper)) {
            Object* base =
                superBase ? superBase : (self.asObject() ? self.asObject()->proto() : nullptr);
            superObject = heap.make<SuperObject>(base, self);
        }
        Object* root = host ? host->rootClip() : nullptr;
        if (f.target)
            if (ClipControl* c = f.target->clip()) root = c->rootClip();
        Value parent;
        if (f.target)
            if (ClipControl* c = f.target->clip()) parent = c->parentClip();
        preload(function_flag::kPreloadThis, self);
        preload(function_flag::kPreloadArguments, a.arguments);
        preload(function_flag::kPreloadSuper, superObject);
        preload(function_flag::kPreloadRoot, root);
        preload(function_flag::kPreloadParent, parent);
        preload(function_flag::kPreloadGlobal, global);
        if (!(flags & function_flag::kPreloadArguments) && a.arguments)
            putLocal(locals(), names.arguments, a.arguments);
        if (superObject && !(flags & function_flag::kPreloadSuper))
            putLocal(locals(), names.super, superObject);
    } else {
        putLocal(locals(), names.arguments, a.arguments);
        Object* base =
            superBase ? superBase : (self.asObject() ? self.asObject()->proto() : nullptr);
        putLocal(locals(), names.super, heap.make<SuperObject>(base, self));
    }
    for (size_t i = 0; i < f.params.size(); ++i) {
        Value v = i < args.size() ? args[i] : Value();
        const Parameter& p = f.params[i];
        if (f.v2 && p.registerIndex != 0) {
            if (p.registerIndex < a.registerCount) registers_[a.registerBase + p.registerIndex] = v;
        } else {
            putLocal(locals(), p.name, v);
        }
    }
    runFrame(a);
    return a.result;
}

void Vm::putLocal(Object* locals, String* name, const Value& value) {
    locals->put(key(name), name, value);
}

namespace {

// What a run the host asked for ends with: nothing, or why it stopped. An
// abort inside a nested run goes on to the outermost one, which reports it.
template <class Run>
std::string failureOf(bool outermost, Run&& run) {
    try {
        run();
    } catch (const Thrown&) {
        return "an exception was thrown and not caught";
    } catch (const ScriptAbort& abort) {
        if (!outermost) throw;
        return abort.message;
    } catch (const OutOfMemory&) {
        if (!outermost) throw;
        return "scripts used more memory than allowed";
    }
    return {};
}

}  // namespace

std::string Vm::run(std::span<const uint8_t> code, Object* clip) {
    Activation a;
    a.code = code;
    a.version = version;
    a.self = clip ? Value(clip) : Value();
    a.target = clip;
    a.baseTarget = clip;
    a.caller = current_;
    a.stackBase = stack_.size();
    Scope* globalScope = heap.make<Scope>(nullptr, global, ScopeKind::Global);
    a.scope = clip ? heap.make<Scope>(globalScope, clip, ScopeKind::Target) : globalScope;
    a.registerBase = registers_.size();
    a.registerCount = kTimelineRegisters;
    registers_.resize(registers_.size() + a.registerCount);
    const bool outermost = current_ == nullptr;
    if (outermost) stepsLeft_ = maxSteps;
    const CallScope running(*this, a, false);
    return failureOf(outermost, [&] { runFrame(a); });
}

std::string Vm::callFromHost(const Value& function, const Value& self, Args args, Value* result) {
    const bool outermost = current_ == nullptr;
    if (outermost) stepsLeft_ = maxSteps;
    // The arguments go on the stack, where collection sees them.
    const size_t base = stack_.size();
    if (base + args.size() > kMaxStack) return "the value stack overflowed";
    stack_.insert(stack_.end(), args.begin(), args.end());
    struct Drop {
        std::vector<Value>& stack;
        size_t base;
        ~Drop() { stack.resize(base); }
    } drop{stack_, base};
    return failureOf(outermost, [&] {
        Value r = call(function, self, Args(stack_.data() + base, args.size()));
        if (result) *result = r;
    });
}

void Vm::runFrame(Activation& a) {
    Interpreter interpreter(*this, a);
    interpreter.run();
}

void Vm::checkGc() {
    if (nativeDepth == 0 && heap.wantsCollection()) collect();
}

void Vm::collect() {
    heap.collect([this](Tracer& t) { markRoots(t); });
}

void Vm::markRoots(Tracer& t) {
    for (String** n = &names.length; n <= &names.onEnterFrame; ++n) t.mark(*n);
    for (Object* o : {global, objectProto, functionProto, arrayProto, stringProto, numberProto,
                      booleanProto, dateProto, movieClipProto, errorProto, xmlNodeProto})
        t.mark(o);
    for (const Value& v : stack_) t.mark(v);
    for (const Value& v : registers_) t.mark(v);
    for (const Value& v : pinned_) t.mark(v);
    for (const Timer& timer : timers) {
        t.mark(timer.function);
        t.mark(timer.object);
        t.mark(timer.method);
        for (const Value& v : timer.args) t.mark(v);
    }
    for (Activation* a = current_; a; a = a->caller) {
        t.mark(a->scope);
        t.mark(a->self);
        t.mark(a->target);
        t.mark(a->baseTarget);
        t.mark(a->callee);
        t.mark(a->arguments);
        t.mark(a->superBase);
        t.mark(a->result);
        if (a->pool)
            for (const Value& v : *a->pool) t.mark(v);
    }
    if (host) host->markRoots(t);
}

}  // namespace avm1
