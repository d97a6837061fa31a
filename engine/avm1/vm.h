// The ActionScript 1/2 virtual machine: the heap, the global objects, the
// conversions of the SWF version being played, property access and calls,
// and the interpreter of action bytes (interpreter.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "avm1/heap.h"
#include "avm1/object.h"
#include "avm1/value.h"
#include "swf/legacy_text.h"

namespace avm1 {

class Host;

// A script stopped for good (too many steps, too deep, out of memory,
// malformed actions): the script's top-level run ends, the movie goes on.
struct ScriptAbort {
    std::string message;
};

// A value thrown by `throw` and not caught yet.
struct Thrown {
    Value value;
};

// Names the VM looks up often, interned once.
struct Names {
    String* length;
    String* prototype;
    String* constructor;
    String* proto;              // __proto__
    String* hiddenConstructor;  // __constructor__
    String* valueOf;
    String* toString;
    String* thisWord;  // "this", "true" and "false" are C++ keywords: hence ...Word
    String* global;    // _global
    String* root;      // _root
    String* parent;    // _parent
    String* arguments;
    String* callee;
    String* caller;
    String* super;
    String* undefined;
    String* null;
    String* trueWord;
    String* falseWord;
    String* empty;
    String* resolve;  // __resolve
    String* onEnterFrame;
};

// Where a piece of code runs: the clip whose timeline it belongs to (null
// in tests without a stage) and the scope chain to start from.
struct Activation;

class Vm {
public:
    explicit Vm(uint8_t version);
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    const uint8_t version;
    Heap heap;
    Names names{};
    Host* host = nullptr;
    // Every trace() line, as the Flash Player's debug output writes it.
    std::function<void(const std::string&)> traceOutput;
    // The code page of an old movie's script strings (none: they are taken
    // as UTF-8); must outlive the VM.
    const swf::LegacyText* legacyText = nullptr;
    // A string from the movie's action bytes as UTF-8; the view lasts until
    // the next call.
    std::string_view movieText(std::string_view bytes) {
        return swf::legacyToUtf8(legacyText, bytes, movieTextScratch_);
    }

    // Limits. A top-level run may take at most maxSteps actions; calls nest
    // at most kMaxCallDepth deep, as in the Flash Player.
    uint64_t maxSteps = 20'000'000;
    static constexpr int kMaxCallDepth = 256;
    static constexpr size_t kMaxStack = 1 << 16;

    // Runs one block of timeline code (a frame's actions, an event handler)
    // with `clip` as this, target and the scope above _global. Returns an
    // empty string, or why the block stopped.
    std::string run(std::span<const uint8_t> code, Object* clip);
    // Calls a function value from outside script code (events, timers).
    // Returns why it stopped, or an empty string.
    std::string callFromHost(const Value& function, const Value& self, Args args,
                             Value* result = nullptr);

    // Calls inside script execution: throw Thrown / ScriptAbort.
    Value call(const Value& function, const Value& self, Args args, Object* superBase = nullptr);
    Value construct(const Value& constructor, Args args);
    // What `new` makes for a script's class whose prototype is prototype.
    Object* instanceOf(Object* prototype);
    Value callMethod(const Value& object, String* name, Args args);

    // Properties. Names are any strings; keys are what objects store.
    String* key(String* name);
    String* key(std::string_view name) { return key(heap.intern(name)); }
    Value get(const Value& object, String* name);
    Value get(const Value& object, std::string_view name) { return get(object, heap.intern(name)); }
    // A member as a script's code asks for it (a.b, a.b()): what the object
    // lacks, its __resolve function answers for, called with the name. The
    // player's own look-ups (event handlers) do not ask it.
    Value getMember(const Value& object, String* name);
    void set(Object* object, String* name, const Value& value);
    void set(Object* object, std::string_view name, const Value& value) {
        set(object, heap.intern(name), value);
    }
    bool hasProperty(Object* object, String* name);
    // Own and inherited enumerable names, as for..in visits them.
    std::vector<Value> enumerate(Object* object);
    // Defines a built-in member: hidden from for..in.
    void define(Object* object, std::string_view name, const Value& value,
                uint8_t flags = prop_flag::kDontEnum);
    Function* defineMethod(Object* object, std::string_view name, NativeFunction f);

    // Conversions, by this VM's SWF version.
    double toNumber(const Value& v);
    String* toString(const Value& v);
    std::string toStdString(const Value& v) { return toString(v)->text(); }
    bool toBoolean(const Value& v);
    Value toPrimitive(const Value& v, bool preferString = false);
    int32_t toInt32(const Value& v);
    uint32_t toUint32(const Value& v) { return static_cast<uint32_t>(toInt32(v)); }
    String* typeOf(const Value& v);
    // ==, <, === as the actions compute them.
    bool looselyEqual(const Value& a, const Value& b);
    bool strictlyEqual(const Value& a, const Value& b);
    Value lessThan(const Value& a, const Value& b);  // undefined when NaN is involved
    bool instanceOf(const Value& object, const Value& constructor);

    // Allocation.
    String* str(std::string text) { return heap.string(std::move(text)); }
    Object* newObject();
    ArrayObject* newArray();
    Function* newNative(NativeFunction f, NativeFunction construct = nullptr);
    // A constructor with its prototype object linked both ways.
    Function* newClass(NativeFunction f, NativeFunction construct, Object* prototype);

    // The standard prototypes and _global.
    Object* global = nullptr;
    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* dateProto = nullptr;
    Object* movieClipProto = nullptr;
    Object* errorProto = nullptr;
    Object* xmlNodeProto = nullptr;  // of the nodes parsing makes

    // setInterval and setTimeout: due times are in the host's milliseconds.
    struct Timer {
        int id = 0;
        Value function;  // or an object and a method name
        Value object;
        String* method = nullptr;
        std::vector<Value> args;
        double interval = 0;
        double due = 0;
        bool repeat = true;
    };
    std::vector<Timer> timers;
    int nextTimerId = 1;
    // Runs the timers due by `now`; returns the messages of those that failed.
    std::vector<std::string> runTimers(double now);

    // Collects garbage now; roots are the globals, the host's and whatever
    // running code holds.
    void collect();
    // Values kept alive by natives across calls (intervals, listeners).
    std::vector<Value>& pinned() { return pinned_; }

    // True while a native function is running a script callback: collection
    // must wait until it returns.
    int nativeDepth = 0;
    // The frame running now (null outside script code).
    Activation* current() const { return current_; }
    bool constructing = false;  // set for natives called by `new`
    // Math.random and the Random action: reproducible from run to run.
    double random();

private:
    friend struct Interpreter;
    friend class CallScope;
    Value execute(Function* fn, const Value& self, Args args, Object* superBase);
    // Runs a built-in as one call level; underNew tells it whether `new` called it.
    Value callNative(NativeFunction native, const Value& self, Args args, bool underNew);
    void runFrame(Activation& a);
    void markRoots(Tracer& t);
    void putLocal(Object* locals, String* name, const Value& value);

public:
    // Collects when the heap has grown and no native code holds pointers.
    void checkGc();

private:
    std::vector<Value> stack_;
    std::vector<Value> registers_;
    std::vector<Value> pinned_;
    Activation* current_ = nullptr;
    int depth_ = 0;
    uint64_t stepsLeft_ = 0;
    uint64_t randomState_ = 0x9E3779B97F4A7C15ull;
    std::string movieTextScratch_;
};

// What the stage offers scripts: clips by path, the clock, and roots for
// collection. Tests run without one.
class Host {
public:
    virtual ~Host() = default;
    virtual Object* rootClip() = 0;
    virtual Object* level(int number) = 0;
    virtual double milliseconds() = 0;  // since the movie started
    virtual void markRoots(Tracer& t) = 0;
    // Every sound of the movie stops (the StopSounds action).
    virtual void stopSounds() {}
    // Minutes local time is ahead of universal time at that moment
    // (milliseconds since 1970, universal time); the engine knows no time
    // zone of its own.
    virtual double localTimeOffset(double /*utcMs*/) { return 0; }
};

void installBuiltins(Vm& vm);

}  // namespace avm1
