// One action at a time: the SWF 3 timeline actions, the SWF 4 stack
// machine and the object actions of SWF 5 to 7.
#include <algorithm>
#include <cmath>
#include <string>

#include "avm1/action_code.h"
#include "avm1/interpreter.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

// The property names GetProperty and SetProperty address by index.
constexpr const char* kPropertyNames[] = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse",
};

// SWF 4 results are numbers where SWF 5 has booleans.
Value logical(const Vm& vm, bool b) {
    return vm.version < 5 ? Value(b ? 1.0 : 0.0) : Value::boolean(b);
}

int32_t shiftCount(Vm& vm, const Value& v) {
    return vm.toInt32(v) & 31;
}

}  // namespace

void Interpreter::callAndPush(const Value& function, const Value& self, size_t count,
                              Object* superBase) {
    Value result;
    {
        // The arguments stay on the stack, under anything the callee pushes.
        Args args = topArguments(count);
        result = vm.call(function, self, args, superBase);
    }
    drop(count);
    push(result);
}

Value Interpreter::newInstance(const Value& constructor, size_t count) {
    Value result = vm.construct(constructor, topArguments(count));
    drop(count);
    return result;
}

bool Interpreter::deleteVariable(String* name) {
    String* key = vm.key(name);
    for (Scope* s = a.scope; s; s = s->parent) {
        if (s->object && vm.hasProperty(s->object, key)) return s->object->remove(key);
    }
    return false;
}

Value Interpreter::propertyByIndex(const Value& target, const Value& index, bool& found,
                                   String*& name) {
    double i = vm.toNumber(index);
    found = false;
    if (!(i >= 0 && i < std::size(kPropertyNames))) return Value();
    name = vm.heap.intern(kPropertyNames[static_cast<size_t>(i)]);
    Object* clip =
        target.isString() && target.asString()->text().empty() ? a.target : targetFor(target);
    if (!clip) return Value();
    found = true;
    return clip;
}

size_t Interpreter::step(size_t pc, size_t end, const uint8_t* bytes, std::vector<TryBlock>& tries,
                         std::vector<WithBlock>& withs) {
    if (vm.stepsLeft_ == 0)
        throw ScriptAbort{"a script ran for more than " + std::to_string(vm.maxSteps) +
                          " actions and was stopped"};
    --vm.stepsLeft_;
    const uint8_t op = bytes[pc];
    size_t next = pc + 1;
    Payload p{nullptr, 0};
    if (op >= 0x80) {
        if (end - pc < 3) throw ScriptAbort{"an action header runs past the end of its block"};
        size_t length = readU16(bytes + pc + 1);
        if (length > end - pc - 3)
            throw ScriptAbort{"the action at " + std::to_string(pc) +
                              " runs past the end of its block"};
        p = Payload{bytes + pc + 3, length};
        next = pc + 3 + length;
    }
    auto jump = [&](int16_t offset) {
        int64_t target = int64_t(next) + offset;
        if (target < 0 || size_t(target) > end)
            throw ScriptAbort{"a branch at " + std::to_string(pc) + " leaves its block"};
        return size_t(target);
    };
    switch (static_cast<Op>(op)) {
        case Op::End:
            return end;

        // SWF 3: the timeline.
        case Op::NextFrame:
            if (ClipControl* c = targetClip()) c->nextFrame();
            break;
        case Op::PreviousFrame:
            if (ClipControl* c = targetClip()) c->prevFrame();
            break;
        case Op::Play:
            if (ClipControl* c = targetClip()) c->play();
            break;
        case Op::Stop:
            if (ClipControl* c = targetClip()) c->stop();
            break;
        case Op::ToggleQuality:
        case Op::StopSounds:
            if (vm.host) vm.host->stopSounds();
            break;
        case Op::GotoFrame:
            if (ClipControl* c = targetClip()) c->gotoFrame(p.u16());
            break;
        case Op::GetUrl:
            // No file or network access: getURL, loadMovie and FSCommand reach no one.
            break;
        case Op::WaitForFrame:
            // Every frame is loaded before the movie starts: nothing to skip.
            break;
        case Op::SetTarget: {
            std::string_view path = vm.movieText(p.string());
            setTarget(path.empty() ? a.baseTarget : resolvePath(path));
            break;
        }
        case Op::GoToLabel:
            if (ClipControl* c = targetClip()) c->gotoLabel(std::string(vm.movieText(p.string())));
            break;

        // SWF 4: arithmetic, comparisons, logic, strings.
        case Op::Add: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            push(x + b);
            break;
        }
        case Op::Subtract: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            push(x - b);
            break;
        }
        case Op::Multiply: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            push(x * b);
            break;
        }
        case Op::Divide: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            if (b == 0 && vm.version < 5)
                push(vm.heap.intern("#ERROR#"));
            else
                push(x / b);
            break;
        }
        case Op::Equals: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            push(logical(vm, x == b));
            break;
        }
        case Op::Less: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            push(logical(vm, x < b));
            break;
        }
        case Op::And: {
            bool b = vm.toBoolean(pop()), x = vm.toBoolean(pop());
            push(logical(vm, x && b));
            break;
        }
        case Op::Or: {
            bool b = vm.toBoolean(pop()), x = vm.toBoolean(pop());
            push(logical(vm, x || b));
            break;
        }
        case Op::Not:
            push(logical(vm, !vm.toBoolean(pop())));
            break;
        case Op::StringEquals: {
            String* b = vm.toString(pop());
            String* x = vm.toString(pop());
            push(logical(vm, x->text() == b->text()));
            break;
        }
        case Op::StringLess: {
            String* b = vm.toString(pop());
            String* x = vm.toString(pop());
            push(logical(vm, x->text() < b->text()));
            break;
        }
        case Op::StringGreater: {
            String* b = vm.toString(pop());
            String* x = vm.toString(pop());
            push(logical(vm, x->text() > b->text()));
            break;
        }
        case Op::StringLength:
        case Op::MbStringLength:
            push(double(text::length(vm.toString(pop())->text())));
            break;
        case Op::StringAdd: {
            String* b = vm.toString(pop());
            String* x = vm.toString(pop());
            push(vm.str(x->text() + b->text()));
            break;
        }
        case Op::StringExtract:
        case Op::MbStringExtract: {
            double count = vm.toNumber(pop());
            double index = vm.toNumber(pop());
            String* s = vm.toString(pop());
            // The index counts from 1; bad values give what the player gives: "".
            if (std::isnan(count) || std::isnan(index) || count < 0) {
                push(names.empty);
                break;
            }
            double from = std::max(0.0, std::floor(index) - 1);
            push(vm.str(text::substring(s->text(), static_cast<size_t>(std::min(from, 1e9)),
                                        static_cast<size_t>(std::min(count, 1e9)))));
            break;
        }
        case Op::CharToAscii:
        case Op::MbCharToAscii: {
            int32_t code = text::codeAt(vm.toString(pop())->text(), 0);
            push(code < 0 ? Value(0.0) : Value(double(code)));
            break;
        }
        case Op::AsciiToChar:
        case Op::MbAsciiToChar: {
            uint32_t code = vm.toUint32(pop());
            push(code == 0 ? names.empty : vm.str(text::fromCode(code & 0x1FFFFF)));
            break;
        }
        case Op::ToInteger: {
            double n = vm.toNumber(pop());
            push(std::isnan(n) ? 0.0 : std::trunc(n));
            break;
        }
        case Op::Pop:
            pop();
            break;
        case Op::Push:
            pushValues(p);
            break;
        case Op::Jump:
            return jump(static_cast<int16_t>(p.u16()));
        case Op::If: {
            int16_t offset = static_cast<int16_t>(p.u16());
            if (vm.toBoolean(pop())) return jump(offset);
            break;
        }
        case Op::GetVariable: {
            Value name = pop();
            push(getVariable(vm.toString(name)));
            break;
        }
        case Op::SetVariable: {
            Value value = pop();
            String* name = vm.toString(pop());
            setVariable(name, value);
            break;
        }
        case Op::SetTarget2: {
            Value target = pop();
            if (target.isString() && target.asString()->text().empty())
                setTarget(a.baseTarget);
            else
                setTarget(targetFor(target));
            break;
        }
        case Op::GetProperty: {
            Value index = pop();
            Value target = pop();
            bool found;
            String* name = nullptr;
            Value clip = propertyByIndex(target, index, found, name);
            push(found ? vm.get(clip, name) : Value());
            break;
        }
        case Op::SetProperty: {
            Value value = pop();
            Value index = pop();
            Value target = pop();
            bool found;
            String* name = nullptr;
            Value clip = propertyByIndex(target, index, found, name);
            if (found) vm.set(clip.asObject(), name, value);
            break;
        }
        case Op::CloneSprite: {
            int32_t depth = vm.toInt32(pop());
            std::string name = vm.toStdString(pop());
            if (Object* source = targetFor(pop()))
                source->clip()->duplicate(vm, name, depth + 16384);
            break;
        }
        case Op::RemoveSprite:
            if (Object* clip = targetFor(pop())) clip->clip()->remove();
            break;
        case Op::Trace: {
            Value v = pop();
            // trace() writes "undefined" whatever the movie's version.
            std::string line = v.isUndefined() ? "undefined" : vm.toStdString(v);
            if (vm.traceOutput) vm.traceOutput(line);
            break;
        }
        case Op::StartDrag: {
            Object* clip = targetFor(pop());
            bool lock = vm.toBoolean(pop());
            std::optional<DragBounds> bounds;
            if (vm.toBoolean(pop())) {
                DragBounds b;
                b.bottom = vm.toNumber(pop());
                b.right = vm.toNumber(pop());
                b.top = vm.toNumber(pop());
                b.left = vm.toNumber(pop());
                bounds = b;
            }
            if (clip && clip->clip()) clip->clip()->startDrag(lock, bounds);
            break;
        }
        case Op::EndDrag:
            if (ClipControl* c = targetClip()) c->stopDrag();
            break;
        case Op::GetTime:
            push(vm.host ? std::floor(vm.host->milliseconds()) : 0.0);
            break;
        case Op::RandomNumber: {
            double max = vm.toNumber(pop());
            push(max >= 1 ? std::floor(vm.random() * std::floor(std::min(max, 4294967295.0)))
                          : 0.0);
            break;
        }
        case Op::GetUrl2:
            pop();
            pop();
            break;
        case Op::Call: {
            Value frame = pop();
            if (ClipControl* c = targetClip()) c->callFrame(vm, frame);
            break;
        }
        case Op::GotoFrame2: {
            uint8_t flags = p.u8();
            uint16_t bias = (flags & 2) ? p.u16() : 0;
            gotoFrameValue(pop(), flags & 1, bias);
            break;
        }
        case Op::WaitForFrame2:
            pop();
            break;

        // SWF 5: objects, functions, registers.
        case Op::ConstantPool: {
            uint16_t count = p.u16();
            auto pool = std::make_shared<std::vector<Value>>();
            pool->reserve(count);
            for (uint16_t i = 0; i < count; ++i)
                pool->push_back(vm.heap.intern(vm.movieText(p.string())));
            a.pool = std::move(pool);
            break;
        }
        case Op::DefineFunction:
        case Op::DefineFunction2: {
            Value fn = defineFunction(p, op == uint8_t(Op::DefineFunction2), next, end);
            if (!fn.isUndefined()) push(fn);
            break;
        }
        case Op::DefineLocal: {
            Value value = pop();
            String* name = vm.toString(pop());
            vm.set(locals(), name, value);
            break;
        }
        case Op::DefineLocal2: {
            String* name = vm.toString(pop());
            Object* l = locals();
            if (!l->findOwn(vm.key(name))) vm.set(l, name, Value());
            break;
        }
        case Op::Delete: {
            String* name = vm.toString(pop());
            Object* o = pop().asObject();
            push(logical(vm, o && o->remove(vm.key(name))));
            break;
        }
        case Op::Delete2:
            push(logical(vm, deleteVariable(vm.toString(pop()))));
            break;
        case Op::CallFunction: {
            Value name = pop();
            size_t count = popArguments();
            Value fn = getVariable(vm.toString(name));
            Value self = a.target ? Value(a.target) : Value();
            callAndPush(fn, self, count, nullptr);
            break;
        }
        case Op::CallMethod: {
            Value name = pop();
            Value object = pop();
            size_t count = popArguments();
            bool unnamed =
                name.isUndefined() || (name.isString() && name.asString()->text().empty());
            auto* super = dynamic_cast<SuperObject*>(object.asObject());
            if (super) {
                Object* base = super->base ? super->base->proto() : nullptr;
                Value fn =
                    unnamed ? (super->base ? vm.get(super->base, names.hiddenConstructor) : Value())
                            : (base ? vm.get(base, vm.toString(name)) : Value());
                callAndPush(fn, super->self, count, base);
            } else if (unnamed) {
                callAndPush(object, Value(), count, nullptr);
            } else {
                Value fn = vm.getMember(object, vm.toString(name));
                callAndPush(fn, object, count, nullptr);
            }
            break;
        }
        case Op::Return:
            a.result = pop();
            a.returned = true;
            return end;
        case Op::Modulo: {
            double b = vm.toNumber(pop()), x = vm.toNumber(pop());
            push(std::fmod(x, b));
            break;
        }
        case Op::NewObject: {
            Value name = pop();
            size_t count = popArguments();
            push(newInstance(getVariable(vm.toString(name)), count));
            break;
        }
        case Op::NewMethod: {
            Value name = pop();
            Value object = pop();
            size_t count = popArguments();
            bool unnamed =
                name.isUndefined() || (name.isString() && name.asString()->text().empty());
            push(newInstance(unnamed ? object : vm.get(object, vm.toString(name)), count));
            break;
        }
        case Op::InitArray: {
            size_t count = popArguments();
            ArrayObject* array = vm.newArray();
            Args items = topArguments(count);
            array->elements.assign(items.begin(), items.end());
            drop(count);
            push(array);
            break;
        }
        case Op::InitObject: {
            double n = vm.toNumber(pop());
            size_t count = n > 0 ? static_cast<size_t>(std::min(n, 1e6)) : 0;
            Object* object = vm.newObject();
            // Pairs are defined in the order the source wrote them: from
            // the deepest up.
            size_t available = (vm.stack_.size() - a.stackBase) / 2;
            count = std::min(count, available);
            size_t first = vm.stack_.size() - 2 * count;
            for (size_t i = 0; i < count; ++i) {
                const Value name = vm.stack_[first + 2 * i];
                const Value value = vm.stack_[first + 2 * i + 1];
                vm.set(object, vm.toString(name), value);
            }
            drop(2 * count);
            push(object);
            break;
        }
        case Op::TypeOf:
            push(vm.typeOf(pop()));
            break;
        case Op::TargetPath: {
            Object* o = pop().asObject();
            ClipControl* c = o ? o->clip() : nullptr;
            push(c ? Value(vm.str(c->path(false))) : Value());
            break;
        }
        case Op::Enumerate:
        case Op::Enumerate2: {
            Value v = pop();
            Object* o = op == uint8_t(Op::Enumerate) ? getVariable(vm.toString(v)).asObject()
                                                     : v.asObject();
            push(Value::null());
            // The loop pops names off the top: the newest property comes first.
            if (o) {
                std::vector<Value> namesFound = vm.enumerate(o);
                for (auto n = namesFound.rbegin(); n != namesFound.rend(); ++n) push(*n);
            }
            break;
        }
        case Op::Add2: {
            Value b = vm.toPrimitive(pop());
            Value x = vm.toPrimitive(pop());
            if (x.isString() || b.isString())
                push(vm.str(vm.toString(x)->text() + vm.toString(b)->text()));
            else
                push(vm.toNumber(x) + vm.toNumber(b));
            break;
        }
        case Op::Less2: {
            Value b = pop();
            Value x = pop();
            push(vm.lessThan(x, b));
            break;
        }
        case Op::Greater: {
            Value b = pop();
            Value x = pop();
            Value r = vm.lessThan(b, x);
            push(r.isUndefined() ? Value::boolean(false) : r);
            break;
        }
        case Op::Equals2: {
            Value b = pop();
            Value x = pop();
            push(Value::boolean(vm.looselyEqual(x, b)));
            break;
        }
        case Op::StrictEquals: {
            Value b = pop();
            Value x = pop();
            push(Value::boolean(vm.strictlyEqual(x, b)));
            break;
        }
        case Op::ToNumber:
            push(vm.toNumber(pop()));
            break;
        case Op::ToString:
            push(vm.toString(pop()));
            break;
        case Op::PushDuplicate: {
            Value v = pop();
            push(v);
            push(v);
            break;
        }
        case Op::StackSwap: {
            Value b = pop();
            Value x = pop();
            push(b);
            push(x);
            break;
        }
        case Op::GetMember: {
            Value name = pop();
            Value object = pop();
            push(vm.getMember(object, vm.toString(name)));
            break;
        }
        case Op::SetMember: {
            Value value = pop();
            Value name = pop();
            if (Object* o = pop().asObject()) vm.set(o, vm.toString(name), value);
            break;
        }
        case Op::Increment:
            push(vm.toNumber(pop()) + 1);
            break;
        case Op::Decrement:
            push(vm.toNumber(pop()) - 1);
            break;
        case Op::BitAnd: {
            int32_t b = vm.toInt32(pop()), x = vm.toInt32(pop());
            push(double(x & b));
            break;
        }
        case Op::BitOr: {
            int32_t b = vm.toInt32(pop()), x = vm.toInt32(pop());
            push(double(x | b));
            break;
        }
        case Op::BitXor: {
            int32_t b = vm.toInt32(pop()), x = vm.toInt32(pop());
            push(double(x ^ b));
            break;
        }
        case Op::BitLShift: {
            int32_t count = shiftCount(vm, pop());
            uint32_t x = vm.toUint32(pop());
            push(double(static_cast<int32_t>(x << count)));
            break;
        }
        case Op::BitRShift: {
            int32_t count = shiftCount(vm, pop());
            int32_t x = vm.toInt32(pop());
            push(double(x >> count));
            break;
        }
        case Op::BitURShift: {
            int32_t count = shiftCount(vm, pop());
            uint32_t x = vm.toUint32(pop());
            push(double(x >> count));
            break;
        }
        case Op::StoreRegister: {
            uint8_t r = p.u8();
            Value v = vm.stack_.size() > a.stackBase ? vm.stack_.back() : Value();
            if (r < a.registerCount) reg(r) = v;
            break;
        }
        case Op::With: {
            size_t size = p.u16();
            Object* o = pop().asObject();
            if (size > end - next) throw ScriptAbort{"a with block runs past the end of its block"};
            if (!o) return next + size;  // with(nothing) skips its body
            if (withs.size() >= 16) throw ScriptAbort{"with blocks nest too deep"};
            withs.push_back({next + size, a.scope});
            a.scope = vm.heap.make<Scope>(a.scope, o, ScopeKind::With);
            break;
        }

        // SWF 6 and 7.
        case Op::InstanceOf: {
            Value constructor = pop();
            Value object = pop();
            push(Value::boolean(vm.instanceOf(object, constructor)));
            break;
        }
        case Op::Extends: {
            Object* superClass = pop().asObject();
            Object* subClass = pop().asObject();
            if (!superClass || !subClass) break;
            Object* prototype =
                vm.heap.make<Object>(vm.get(superClass, names.prototype).asObject());
            vm.define(prototype, "__constructor__", superClass);
            vm.define(prototype, "constructor", subClass);
            vm.set(subClass, names.prototype, prototype);
            break;
        }
        case Op::CastOp: {
            Value object = pop();
            Value constructor = pop();
            push(vm.instanceOf(object, constructor) ? object : Value::null());
            break;
        }
        case Op::ImplementsOp: {
            Object* constructor = pop().asObject();
            size_t count = popArguments();
            Object* prototype =
                constructor ? vm.get(constructor, names.prototype).asObject() : nullptr;
            if (prototype) {
                for (const Value& i : topArguments(count))
                    if (Object* o = i.asObject()) prototype->interfaces.push_back(o);
            }
            drop(count);
            break;
        }
        case Op::Throw:
            throw Thrown{pop()};
        case Op::Try: {
            uint8_t flags = p.u8();
            size_t trySize = p.u16(), catchSize = p.u16(), finallySize = p.u16();
            TryBlock t{};
            t.hasCatch = flags & 1;
            t.hasFinally = flags & 2;
            t.catchInRegister = flags & 4;
            if (t.catchInRegister)
                t.catchRegister = p.u8();
            else
                t.catchName = vm.heap.intern(vm.movieText(p.string()));
            t.start = next;
            t.catchStart = next + trySize;
            t.finallyStart = t.catchStart + catchSize;
            t.end = t.finallyStart + finallySize;
            if (t.end > end) throw ScriptAbort{"a try block runs past the end of its block"};
            t.stackLevel = vm.stack_.size();
            if (tries.size() >= 64) throw ScriptAbort{"try blocks nest too deep"};
            tries.push_back(t);
            break;
        }
        default:
            // Unknown actions are skipped by their length, as the player does.
            break;
    }
    return next;
}

}  // namespace avm1
