#include "avm1/object.h"

#include <cmath>
#include <string>

#include "avm1/vm.h"

namespace avm1 {

namespace {

constexpr size_t kIndexFrom = 12;

// "12" → 12; anything that is not a plain array index → false.
bool arrayIndex(const std::string& s, size_t& index) {
    if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return false;
    size_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + size_t(c - '0');
    }
    index = n;
    return true;
}

}  // namespace

void Tracer::mark(const Value& v) {
    if (v.isString()) mark(v.asString());
    if (v.isObject()) mark(v.asObject());
}

Property* Object::findOwn(String* key) {
    if (index_) {
        auto found = index_->find(key);
        return found == index_->end() ? nullptr : &props_[found->second];
    }
    for (Property& p : props_)
        if (p.key == key) return &p;
    return nullptr;
}

const Property* Object::findOwn(String* key) const {
    return const_cast<Object*>(this)->findOwn(key);
}

void Object::put(String* key, String* name, const Value& value, uint8_t flags) {
    if (Property* p = findOwn(key)) {
        p->value = value;
        p->getter = p->setter = nullptr;
        return;
    }
    props_.push_back({key, name, value, nullptr, nullptr, flags});
    if (index_)
        index_->emplace(key, uint32_t(props_.size() - 1));
    else if (props_.size() > kIndexFrom)
        reindex();
}

bool Object::remove(String* key) {
    Property* p = findOwn(key);
    if (!p || (p->flags & prop_flag::kDontDelete)) return false;
    props_.erase(props_.begin() + (p - props_.data()));
    if (index_) reindex();
    return true;
}

void Object::reindex() {
    index_ = std::make_unique<std::unordered_map<String*, uint32_t>>();
    for (size_t i = 0; i < props_.size(); ++i) index_->emplace(props_[i].key, uint32_t(i));
}

bool Object::getSpecial(Vm&, String*, Value&) {
    return false;
}

bool Object::setSpecial(Vm&, String*, const Value&) {
    return false;
}

void Object::trace(Tracer& t) {
    t.mark(proto_);
    t.mark(watchers);
    for (Object* i : interfaces) t.mark(i);
    for (const Property& p : props_) {
        t.mark(p.key);
        t.mark(p.name);
        t.mark(p.value);
        t.mark(p.getter);
        t.mark(p.setter);
    }
}

void Function::trace(Tracer& t) {
    Object::trace(t);
    t.mark(name);
    t.mark(script.scope);
    t.mark(script.target);
    for (const Parameter& p : script.params) t.mark(p.name);
    if (script.pool)
        for (const Value& v : *script.pool) t.mark(v);
}

bool ArrayObject::getSpecial(Vm& vm, String* key, Value& out) {
    if (key == vm.names.length) {
        out = double(elements.size());
        return true;
    }
    size_t i;
    if (!arrayIndex(key->text(), i)) return false;
    out = i < elements.size() ? elements[i] : Value();
    return true;
}

void ArrayObject::resize(Vm& vm, double length) {
    (void)vm;
    if (!(length >= 0)) return;
    if (length > double(kMaxLength)) throw ScriptAbort{"an array grew past its limit"};
    elements.resize(static_cast<size_t>(length));
}

bool ArrayObject::setSpecial(Vm& vm, String* key, const Value& value) {
    if (key == vm.names.length) {
        resize(vm, std::floor(vm.toNumber(value)));
        return true;
    }
    size_t i;
    if (!arrayIndex(key->text(), i)) return false;
    if (i >= elements.size()) resize(vm, double(i) + 1);
    elements[i] = value;
    return true;
}

void ArrayObject::specialNames(Vm& vm, std::vector<Value>& out) {
    for (size_t i = 0; i < elements.size(); ++i) out.push_back(vm.str(std::to_string(i)));
}

void ArrayObject::trace(Tracer& t) {
    Object::trace(t);
    for (const Value& v : elements) t.mark(v);
}

bool PrimitiveObject::getSpecial(Vm& vm, String* key, Value& out) {
    if (kind() == ObjectKind::String && key == vm.names.length) {
        out = vm.get(value, key);
        return true;
    }
    return false;
}

void PrimitiveObject::trace(Tracer& t) {
    Object::trace(t);
    t.mark(value);
}

void Scope::trace(Tracer& t) {
    t.mark(parent);
    t.mark(object);
}

void SuperObject::trace(Tracer& t) {
    Object::trace(t);
    t.mark(base);
    t.mark(self);
}

}  // namespace avm1
