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

int32_t shift_count(Vm& vm, const Value& v) {
    return vm.to_int32(v) & 31;
}

}  // namespace

void Interpreter::call_and_push(const Value& function, const Value& self, size_t count,
                                Object* super_base) {
    Value result;
    {
        // The arguments stay on the stack, under anything the callee pushes.
        Args args = top_arguments(count);
        result = vm.call(function, self, args, super_base);
    }
    drop(count);
    push(result);
}

Value Interpreter::new_instance(const Value& constructor, size_t count) {
    Value result = vm.construct(constructor, top_arguments(count));
    drop(count);
    return result;
}

bool Interpreter::delete_variable(String* name) {
    String* key = vm.key(name);
    for (Scope* s = a.scope; s; s = s->parent) {
        if (s->object && vm.has_property(s->object, key)) return s->object->remove(key);
    }
    return false;
}

Value Interpreter::property_by_index(const Value& target, const Value& index, bool& found,
                                     String*& name) {
    double i = vm.to_number(index);
    found = false;
    if (!(i >= 0 && i < std::size(kPropertyNames))) return Value();
    name = vm.heap.intern(kPropertyNames[static_cast<size_t>(i)]);
    Object* clip =
        target.is_string() && target.as_string()->text().empty() ? a.target : target_for(target);
    if (!clip) return Value();
    found = true;
    return clip;
}

size_t Interpreter::step(size_t pc, size_t end, const uint8_t* bytes, std::vector<TryBlock>& tries,
                         std::vector<WithBlock>& withs) {
    if (vm.steps_left_ == 0)
        throw ScriptAbort{"a script ran for more than " + std::to_string(vm.max_steps) +
                          " actions and was stopped"};
    --vm.steps_left_;
    const uint8_t op = bytes[pc];
    size_t next = pc + 1;
    Payload p{nullptr, 0};
    if (op >= 0x80) {
        if (end - pc < 3) throw ScriptAbort{"an action header runs past the end of its block"};
        size_t length = read_u16(bytes + pc + 1);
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
            if (ClipControl* c = target_clip()) c->next_frame();
            break;
        case Op::PreviousFrame:
            if (ClipControl* c = target_clip()) c->prev_frame();
            break;
        case Op::Play:
            if (ClipControl* c = target_clip()) c->play();
            break;
        case Op::Stop:
            if (ClipControl* c = target_clip()) c->stop();
            break;
        case Op::ToggleQuality:
        case Op::StopSounds:
            if (vm.host) vm.host->stopSounds();
            break;
        case Op::GotoFrame:
            if (ClipControl* c = target_clip()) c->goto_frame(p.u16());
            break;
        case Op::GetUrl:
            // No file or network access: getURL, loadMovie and FSCommand reach no one.
            break;
        case Op::WaitForFrame:
            // Every frame is loaded before the movie starts: nothing to skip.
            break;
        case Op::SetTarget: {
            std::string_view path = p.string();
            set_target(path.empty() ? a.base_target : resolve_path(path));
            break;
        }
        case Op::GoToLabel:
            if (ClipControl* c = target_clip()) c->goto_label(std::string(p.string()));
            break;

        // SWF 4: arithmetic, comparisons, logic, strings.
        case Op::Add: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            push(x + b);
            break;
        }
        case Op::Subtract: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            push(x - b);
            break;
        }
        case Op::Multiply: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            push(x * b);
            break;
        }
        case Op::Divide: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            if (b == 0 && vm.version < 5)
                push(vm.heap.intern("#ERROR#"));
            else
                push(x / b);
            break;
        }
        case Op::Equals: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            push(logical(vm, x == b));
            break;
        }
        case Op::Less: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            push(logical(vm, x < b));
            break;
        }
        case Op::And: {
            bool b = vm.to_boolean(pop()), x = vm.to_boolean(pop());
            push(logical(vm, x && b));
            break;
        }
        case Op::Or: {
            bool b = vm.to_boolean(pop()), x = vm.to_boolean(pop());
            push(logical(vm, x || b));
            break;
        }
        case Op::Not:
            push(logical(vm, !vm.to_boolean(pop())));
            break;
        case Op::StringEquals: {
            String* b = vm.to_string(pop());
            String* x = vm.to_string(pop());
            push(logical(vm, x->text() == b->text()));
            break;
        }
        case Op::StringLess: {
            String* b = vm.to_string(pop());
            String* x = vm.to_string(pop());
            push(logical(vm, x->text() < b->text()));
            break;
        }
        case Op::StringGreater: {
            String* b = vm.to_string(pop());
            String* x = vm.to_string(pop());
            push(logical(vm, x->text() > b->text()));
            break;
        }
        case Op::StringLength:
        case Op::MbStringLength:
            push(double(text::length(vm.to_string(pop())->text())));
            break;
        case Op::StringAdd: {
            String* b = vm.to_string(pop());
            String* x = vm.to_string(pop());
            push(vm.str(x->text() + b->text()));
            break;
        }
        case Op::StringExtract:
        case Op::MbStringExtract: {
            double count = vm.to_number(pop());
            double index = vm.to_number(pop());
            String* s = vm.to_string(pop());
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
            int32_t code = text::code_at(vm.to_string(pop())->text(), 0);
            push(code < 0 ? Value(0.0) : Value(double(code)));
            break;
        }
        case Op::AsciiToChar:
        case Op::MbAsciiToChar: {
            uint32_t code = vm.to_uint32(pop());
            push(code == 0 ? names.empty : vm.str(text::from_code(code & 0x1FFFFF)));
            break;
        }
        case Op::ToInteger: {
            double n = vm.to_number(pop());
            push(std::isnan(n) ? 0.0 : std::trunc(n));
            break;
        }
        case Op::Pop:
            pop();
            break;
        case Op::Push:
            push_values(p);
            break;
        case Op::Jump:
            return jump(static_cast<int16_t>(p.u16()));
        case Op::If: {
            int16_t offset = static_cast<int16_t>(p.u16());
            if (vm.to_boolean(pop())) return jump(offset);
            break;
        }
        case Op::GetVariable: {
            Value name = pop();
            push(get_variable(vm.to_string(name)));
            break;
        }
        case Op::SetVariable: {
            Value value = pop();
            String* name = vm.to_string(pop());
            set_variable(name, value);
            break;
        }
        case Op::SetTarget2: {
            Value target = pop();
            if (target.is_string() && target.as_string()->text().empty())
                set_target(a.base_target);
            else
                set_target(target_for(target));
            break;
        }
        case Op::GetProperty: {
            Value index = pop();
            Value target = pop();
            bool found;
            String* name = nullptr;
            Value clip = property_by_index(target, index, found, name);
            push(found ? vm.get(clip, name) : Value());
            break;
        }
        case Op::SetProperty: {
            Value value = pop();
            Value index = pop();
            Value target = pop();
            bool found;
            String* name = nullptr;
            Value clip = property_by_index(target, index, found, name);
            if (found) vm.set(clip.as_object(), name, value);
            break;
        }
        case Op::CloneSprite: {
            int32_t depth = vm.to_int32(pop());
            std::string name = vm.to_std_string(pop());
            if (Object* source = target_for(pop()))
                source->clip()->duplicate(vm, name, depth + 16384);
            break;
        }
        case Op::RemoveSprite:
            if (Object* clip = target_for(pop())) clip->clip()->remove();
            break;
        case Op::Trace: {
            Value v = pop();
            // trace() writes "undefined" whatever the movie's version.
            std::string line = v.is_undefined() ? "undefined" : vm.to_std_string(v);
            if (vm.trace_output) vm.trace_output(line);
            break;
        }
        case Op::StartDrag: {
            Object* clip = target_for(pop());
            bool lock = vm.to_boolean(pop());
            std::optional<DragBounds> bounds;
            if (vm.to_boolean(pop())) {
                DragBounds b;
                b.bottom = vm.to_number(pop());
                b.right = vm.to_number(pop());
                b.top = vm.to_number(pop());
                b.left = vm.to_number(pop());
                bounds = b;
            }
            if (clip && clip->clip()) clip->clip()->start_drag(lock, bounds);
            break;
        }
        case Op::EndDrag:
            if (ClipControl* c = target_clip()) c->stop_drag();
            break;
        case Op::GetTime:
            push(vm.host ? std::floor(vm.host->milliseconds()) : 0.0);
            break;
        case Op::RandomNumber: {
            double max = vm.to_number(pop());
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
            if (ClipControl* c = target_clip()) c->call_frame(vm, frame);
            break;
        }
        case Op::GotoFrame2: {
            uint8_t flags = p.u8();
            uint16_t bias = (flags & 2) ? p.u16() : 0;
            goto_frame_value(pop(), flags & 1, bias);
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
            for (uint16_t i = 0; i < count; ++i) pool->push_back(vm.heap.intern(p.string()));
            a.pool = std::move(pool);
            break;
        }
        case Op::DefineFunction:
        case Op::DefineFunction2: {
            Value fn = define_function(p, op == uint8_t(Op::DefineFunction2), next, end);
            if (!fn.is_undefined()) push(fn);
            break;
        }
        case Op::DefineLocal: {
            Value value = pop();
            String* name = vm.to_string(pop());
            vm.set(locals(), name, value);
            break;
        }
        case Op::DefineLocal2: {
            String* name = vm.to_string(pop());
            Object* l = locals();
            if (!l->find_own(vm.key(name))) vm.set(l, name, Value());
            break;
        }
        case Op::Delete: {
            String* name = vm.to_string(pop());
            Object* o = pop().as_object();
            push(logical(vm, o && o->remove(vm.key(name))));
            break;
        }
        case Op::Delete2:
            push(logical(vm, delete_variable(vm.to_string(pop()))));
            break;
        case Op::CallFunction: {
            Value name = pop();
            size_t count = pop_arguments();
            Value fn = get_variable(vm.to_string(name));
            Value self = a.target ? Value(a.target) : Value();
            call_and_push(fn, self, count, nullptr);
            break;
        }
        case Op::CallMethod: {
            Value name = pop();
            Value object = pop();
            size_t count = pop_arguments();
            bool unnamed =
                name.is_undefined() || (name.is_string() && name.as_string()->text().empty());
            auto* super = dynamic_cast<SuperObject*>(object.as_object());
            if (super) {
                Object* base = super->base ? super->base->proto() : nullptr;
                Value fn = unnamed
                               ? (super->base ? vm.get(super->base, names.constructor_) : Value())
                               : (base ? vm.get(base, vm.to_string(name)) : Value());
                call_and_push(fn, super->self, count, base);
            } else if (unnamed) {
                call_and_push(object, Value(), count, nullptr);
            } else {
                Value fn = vm.get(object, vm.to_string(name));
                call_and_push(fn, object, count, nullptr);
            }
            break;
        }
        case Op::Return:
            a.result = pop();
            a.returned = true;
            return end;
        case Op::Modulo: {
            double b = vm.to_number(pop()), x = vm.to_number(pop());
            push(std::fmod(x, b));
            break;
        }
        case Op::NewObject: {
            Value name = pop();
            size_t count = pop_arguments();
            push(new_instance(get_variable(vm.to_string(name)), count));
            break;
        }
        case Op::NewMethod: {
            Value name = pop();
            Value object = pop();
            size_t count = pop_arguments();
            bool unnamed =
                name.is_undefined() || (name.is_string() && name.as_string()->text().empty());
            push(new_instance(unnamed ? object : vm.get(object, vm.to_string(name)), count));
            break;
        }
        case Op::InitArray: {
            size_t count = pop_arguments();
            ArrayObject* array = vm.new_array();
            Args items = top_arguments(count);
            array->elements.assign(items.begin(), items.end());
            drop(count);
            push(array);
            break;
        }
        case Op::InitObject: {
            double n = vm.to_number(pop());
            size_t count = n > 0 ? static_cast<size_t>(std::min(n, 1e6)) : 0;
            Object* object = vm.new_object();
            // Pairs are defined in the order the source wrote them: from
            // the deepest up.
            size_t available = (vm.stack_.size() - a.stack_base) / 2;
            count = std::min(count, available);
            size_t first = vm.stack_.size() - 2 * count;
            for (size_t i = 0; i < count; ++i) {
                const Value name = vm.stack_[first + 2 * i];
                const Value value = vm.stack_[first + 2 * i + 1];
                vm.set(object, vm.to_string(name), value);
            }
            drop(2 * count);
            push(object);
            break;
        }
        case Op::TypeOf:
            push(vm.type_of(pop()));
            break;
        case Op::TargetPath: {
            Object* o = pop().as_object();
            ClipControl* c = o ? o->clip() : nullptr;
            push(c ? Value(vm.str(c->path(false))) : Value());
            break;
        }
        case Op::Enumerate:
        case Op::Enumerate2: {
            Value v = pop();
            Object* o = op == uint8_t(Op::Enumerate) ? get_variable(vm.to_string(v)).as_object()
                                                     : v.as_object();
            push(Value::null());
            // The loop pops names off the top: the newest property comes first.
            if (o) {
                std::vector<Value> names_found = vm.enumerate(o);
                for (auto n = names_found.rbegin(); n != names_found.rend(); ++n) push(*n);
            }
            break;
        }
        case Op::Add2: {
            Value b = vm.to_primitive(pop());
            Value x = vm.to_primitive(pop());
            if (x.is_string() || b.is_string())
                push(vm.str(vm.to_string(x)->text() + vm.to_string(b)->text()));
            else
                push(vm.to_number(x) + vm.to_number(b));
            break;
        }
        case Op::Less2: {
            Value b = pop();
            Value x = pop();
            push(vm.less_than(x, b));
            break;
        }
        case Op::Greater: {
            Value b = pop();
            Value x = pop();
            Value r = vm.less_than(b, x);
            push(r.is_undefined() ? Value::boolean(false) : r);
            break;
        }
        case Op::Equals2: {
            Value b = pop();
            Value x = pop();
            push(Value::boolean(vm.loosely_equal(x, b)));
            break;
        }
        case Op::StrictEquals: {
            Value b = pop();
            Value x = pop();
            push(Value::boolean(vm.strictly_equal(x, b)));
            break;
        }
        case Op::ToNumber:
            push(vm.to_number(pop()));
            break;
        case Op::ToString:
            push(vm.to_string(pop()));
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
            push(vm.get(object, vm.to_string(name)));
            break;
        }
        case Op::SetMember: {
            Value value = pop();
            Value name = pop();
            if (Object* o = pop().as_object()) vm.set(o, vm.to_string(name), value);
            break;
        }
        case Op::Increment:
            push(vm.to_number(pop()) + 1);
            break;
        case Op::Decrement:
            push(vm.to_number(pop()) - 1);
            break;
        case Op::BitAnd: {
            int32_t b = vm.to_int32(pop()), x = vm.to_int32(pop());
            push(double(x & b));
            break;
        }
        case Op::BitOr: {
            int32_t b = vm.to_int32(pop()), x = vm.to_int32(pop());
            push(double(x | b));
            break;
        }
        case Op::BitXor: {
            int32_t b = vm.to_int32(pop()), x = vm.to_int32(pop());
            push(double(x ^ b));
            break;
        }
        case Op::BitLShift: {
            int32_t count = shift_count(vm, pop());
            uint32_t x = vm.to_uint32(pop());
            push(double(static_cast<int32_t>(x << count)));
            break;
        }
        case Op::BitRShift: {
            int32_t count = shift_count(vm, pop());
            int32_t x = vm.to_int32(pop());
            push(double(x >> count));
            break;
        }
        case Op::BitURShift: {
            int32_t count = shift_count(vm, pop());
            uint32_t x = vm.to_uint32(pop());
            push(double(x >> count));
            break;
        }
        case Op::StoreRegister: {
            uint8_t r = p.u8();
            Value v = vm.stack_.size() > a.stack_base ? vm.stack_.back() : Value();
            if (r < a.register_count) reg(r) = v;
            break;
        }
        case Op::With: {
            size_t size = p.u16();
            Object* o = pop().as_object();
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
            push(Value::boolean(vm.instance_of(object, constructor)));
            break;
        }
        case Op::Extends: {
            Object* super_class = pop().as_object();
            Object* sub_class = pop().as_object();
            if (!super_class || !sub_class) break;
            Object* prototype =
                vm.heap.make<Object>(vm.get(super_class, names.prototype).as_object());
            vm.define(prototype, "__constructor__", super_class);
            vm.define(prototype, "constructor", sub_class);
            vm.set(sub_class, names.prototype, prototype);
            break;
        }
        case Op::CastOp: {
            Value object = pop();
            Value constructor = pop();
            push(vm.instance_of(object, constructor) ? object : Value::null());
            break;
        }
        case Op::ImplementsOp: {
            Object* constructor = pop().as_object();
            size_t count = pop_arguments();
            Object* prototype =
                constructor ? vm.get(constructor, names.prototype).as_object() : nullptr;
            if (prototype) {
                for (const Value& i : top_arguments(count))
                    if (Object* o = i.as_object()) prototype->interfaces.push_back(o);
            }
            drop(count);
            break;
        }
        case Op::Throw:
            throw Thrown{pop()};
        case Op::Try: {
            uint8_t flags = p.u8();
            size_t try_size = p.u16(), catch_size = p.u16(), finally_size = p.u16();
            TryBlock t{};
            t.has_catch = flags & 1;
            t.has_finally = flags & 2;
            t.catch_in_register = flags & 4;
            if (t.catch_in_register)
                t.catch_register = p.u8();
            else
                t.catch_name = vm.heap.intern(p.string());
            t.start = next;
            t.catch_start = next + try_size;
            t.finally_start = t.catch_start + catch_size;
            t.end = t.finally_start + finally_size;
            if (t.end > end) throw ScriptAbort{"a try block runs past the end of its block"};
            t.stack_level = vm.stack_.size();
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
