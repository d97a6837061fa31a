// Script objects: properties with flags and accessors, the prototype link,
// and the kinds with behaviour of their own (functions, arrays, wrappers of
// primitives, dates, scopes).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "avm1/heap.h"
#include "avm1/value.h"

namespace avm1 {

class Vm;
class Object;
class ClipControl;

// ASSetPropFlags' bits.
namespace prop_flag {
constexpr uint8_t kDontEnum = 1;
constexpr uint8_t kDontDelete = 2;
constexpr uint8_t kReadOnly = 4;
}  // namespace prop_flag

struct Property {
    String* key = nullptr;   // interned; folded to lower case before SWF 7
    String* name = nullptr;  // as first written, for enumeration
    Value value;
    Object* getter = nullptr;  // addProperty's accessors
    Object* setter = nullptr;
    uint8_t flags = 0;
};

enum class ObjectKind : uint8_t {
    Plain,
    Function,
    Array,
    Boolean,
    Number,
    String,
    Date,
    MovieClip,
    Button,
    Color,
    XmlNode,
};

class Object : public Cell {
public:
    explicit Object(Object* proto, ObjectKind kind = ObjectKind::Plain)
        : proto_(proto), kind_(kind) {}

    ObjectKind kind() const { return kind_; }
    Object* proto() const { return proto_; }
    void setProto(Object* proto) { proto_ = proto; }

    // Own properties, without the prototype chain or special members.
    Property* findOwn(String* key);
    const Property* findOwn(String* key) const;
    // Adds or replaces an own data property.
    void put(String* key, String* name, const Value& value, uint8_t flags = 0);
    bool remove(String* key);  // false when missing or DontDelete
    const std::vector<Property>& properties() const { return props_; }
    std::vector<Property>& properties() { return props_; }

    // Members an object answers by itself (array elements, clip
    // properties). key is interned (folded before SWF 7); return true when
    // handled.
    virtual bool getSpecial(Vm&, String* key, Value& out);
    virtual bool setSpecial(Vm&, String* key, const Value& value);
    // Names of special members to enumerate, oldest first.
    virtual void specialNames(Vm&, std::vector<Value>&) {}
    // Movie clips answer the timeline actions.
    virtual ClipControl* clip() { return nullptr; }

    void trace(Tracer& t) override;

    // Set on the objects that watch() was called on.
    Object* watchers = nullptr;
    // Interfaces a class's prototype implements (ImplementsOp).
    std::vector<Object*> interfaces;

private:
    void reindex();

    Object* proto_;
    ObjectKind kind_;
    std::vector<Property> props_;
    // An index once an object has many properties; small ones search.
    std::unique_ptr<std::unordered_map<String*, uint32_t>> index_;
};

class Scope;

// Arguments of a call; args.size() may be smaller than the callee expects.
using Args = std::span<const Value>;
using NativeFunction = Value (*)(Vm& vm, const Value& self, Args args);

struct Parameter {
    String* name = nullptr;
    uint8_t registerIndex = 0;  // DefineFunction2: 0 means "a variable"
};

// A function defined by script: where its code is and what it captured.
struct ScriptFunction {
    std::span<const uint8_t> code;  // the body; the movie's bytes outlive the VM
    uint8_t version = 0;            // SWF version of the defining movie
    bool v2 = false;                // DefineFunction2
    uint16_t flags = 0;             // DefineFunction2's preload/suppress flags
    uint8_t registerCount = 0;
    std::vector<Parameter> params;
    Scope* scope = nullptr;                    // the scope chain at definition
    std::shared_ptr<std::vector<Value>> pool;  // the constant pool at definition
    Object* target = nullptr;                  // the clip whose timeline defined it
};

class Function final : public Object {
public:
    Function(Object* proto, NativeFunction native, NativeFunction construct = nullptr)
        : Object(proto, ObjectKind::Function), native(native), construct(construct) {}
    Function(Object* proto, ScriptFunction script)
        : Object(proto, ObjectKind::Function), script(std::move(script)) {}

    NativeFunction native = nullptr;
    // Natives that behave otherwise under `new` (Number, String, Array...).
    NativeFunction construct = nullptr;
    ScriptFunction script;
    String* name = nullptr;

    void trace(Tracer& t) override;
};

class ArrayObject final : public Object {
public:
    explicit ArrayObject(Object* proto) : Object(proto, ObjectKind::Array) {}
    std::vector<Value> elements;

    bool getSpecial(Vm&, String* key, Value& out) override;
    bool setSpecial(Vm&, String* key, const Value& value) override;
    void specialNames(Vm&, std::vector<Value>&) override;
    void trace(Tracer& t) override;

    // Arrays longer than this are refused: a script asking for more is
    // broken or hostile.
    static constexpr size_t kMaxLength = size_t(1) << 24;
    void resize(Vm& vm, double length);
};

// new Boolean / Number / String, and Date's time value.
class PrimitiveObject final : public Object {
public:
    PrimitiveObject(Object* proto, ObjectKind kind, const Value& value)
        : Object(proto, kind), value(value) {}
    Value value;
    bool getSpecial(Vm&, String* key, Value& out) override;
    void trace(Tracer& t) override;
};

// One link of a scope chain: _global at the bottom, then the clip whose
// timeline runs (the target), then a function's locals, then `with` objects.
enum class ScopeKind : uint8_t { Global, Target, Local, With };

class Scope final : public Cell {
public:
    Scope(Scope* parent, Object* object, ScopeKind kind)
        : parent(parent), object(object), kind(kind) {}
    Scope* parent;
    Object* object;  // null: a function's locals not made yet
    ScopeKind kind;
    void trace(Tracer& t) override;
};

// `super` inside a method: members come from base's prototype chain, calls
// go to base's __constructor__, and `this` stays the caller's.
class SuperObject final : public Object {
public:
    SuperObject(Object* base, const Value& self) : Object(nullptr), base(base), self(self) {}
    Object* base;  // the prototype whose parent class `super` means
    Value self;
    void trace(Tracer& t) override;
};

// Where a dragged clip may go: its position (_x, _y) stays within these, in
// pixels of its parent's space.
struct DragBounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// What timeline actions need from a movie clip; the stage implements it.
class ClipControl {
public:
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void nextFrame() = 0;
    virtual void prevFrame() = 0;
    virtual void gotoFrame(uint32_t frame) = 0;  // 0-based, clamped
    virtual bool gotoLabel(const std::string& label) = 0;
    // Runs a frame's actions now (the Call action); frame as the action gave it.
    virtual void callFrame(Vm& vm, const Value& frame) = 0;
    virtual Object* parentClip() = 0;
    virtual Object* rootClip() = 0;
    // "_level0.a.b" (dots) or "/a/b" (slashes).
    virtual std::string path(bool slashes) = 0;
    virtual void remove() = 0;
    virtual Object* duplicate(Vm& vm, const std::string& name, int32_t depth) = 0;
    virtual void startDrag(bool lockCenter, std::optional<DragBounds> bounds) = 0;
    virtual void stopDrag() = 0;

protected:
    ~ClipControl() = default;
};

}  // namespace avm1
