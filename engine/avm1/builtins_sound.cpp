// Sound: library sounds attached by their export name and started,
// stopped and shaped by script, through the movie's mixer. Volume, pan and
// transform belong to the target clip (every Sound of one clip shares them)
// and scale the sounds of its children too.
#include <algorithm>
#include <cmath>

#include "avm1/builtins.h"
#include "avm1/sound_object.h"
#include "avm1/stage.h"

namespace avm1 {

void SoundState::trace(Tracer& t) {
    Object::trace(t);
    t.mark(target);
}

void SoundWatch::add(Object* sound, SoundState* state, uint64_t handle) {
    watched_.push_back({sound, state, handle});
}

std::vector<std::string> SoundWatch::poll(Vm& vm, swf::ScriptSounds& sounds) {
    std::vector<Watched> finished;
    std::erase_if(watched_, [&](const Watched& w) {
        const swf::ScriptSoundState state = sounds.scriptSoundState(w.handle);
        if (state == swf::ScriptSoundState::Playing) return false;
        if (state == swf::ScriptSoundState::Finished) {
            if (w.state->handle == w.handle)
                w.state->lastPositionMs = sounds.soundPositionMs(w.handle);
            finished.push_back(w);
        }
        sounds.forgetScriptSound(w.handle);
        return true;
    });
    std::vector<std::string> errors;
    for (const Watched& w : finished) {
        Value handler = vm.get(w.sound, "onSoundComplete");
        if (!handler.isObject()) continue;
        std::string error = vm.callFromHost(handler, w.sound, {});
        if (!error.empty()) errors.push_back(error);
    }
    return errors;
}

void SoundWatch::mark(Tracer& t) {
    for (const Watched& w : watched_) {
        t.mark(w.sound);
        t.mark(w.state);
    }
}

namespace {

Stage& stageOf(Vm& vm) {
    return *static_cast<Stage*>(vm.host);
}

SoundState* stateOf(Vm& vm, const Value& self) {
    return dynamic_cast<SoundState*>(vm.get(self, "__sound").asObject());
}

// The transform a Sound object changes: its clip's, or the global one.
swf::SoundTransform* transformOf(Vm& vm, const Value& self) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (!s || !sounds) return nullptr;
    if (s->global) return &sounds->globalSoundTransform();
    return s->target && s->target->instance ? &s->target->instance->soundTransform : nullptr;
}

Value construct(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value();
    auto* state = vm.heap.make<SoundState>();
    if (auto* clip = dynamic_cast<ClipObject*>(arg(args, 0).asObject())) {
        state->target = clip;
        state->global = false;
    }
    vm.define(o, "__sound", state);
    return Value();
}

Value attachSound(Vm& vm, const Value& self, Args args) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (!s || !sounds) return Value();
    uint16_t id = stageOf(vm).exportedId(vm.toStdString(arg(args, 0)));
    if (id && sounds->soundDurationMs(id) > 0) {
        s->soundId = id;
        s->loadAsked = false;
    }
    return Value();
}

// start(secondOffset, loops)
Value start(Vm& vm, const Value& self, Args args) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (!s || !sounds || !s->soundId) return Value();
    double offset = vm.toNumber(arg(args, 0));
    double loops = vm.toNumber(arg(args, 1));
    offset = std::isfinite(offset) && offset > 0 ? offset * 1000 : 0;
    loops = std::isfinite(loops) ? std::clamp(loops, 1.0, 65535.0) : 1;
    const swf::TimelineInstance* owner = s->target ? s->target->instance : nullptr;
    s->handle = sounds->startScriptSound(s->soundId, owner, offset, uint32_t(loops));
    s->lastPositionMs = offset;
    if (s->handle) stageOf(vm).soundWatch().add(self.asObject(), s, s->handle);
    return Value();
}

// stop(name): that library sound everywhere; stop(): the target clip's
// sounds, or every sound for a Sound without one.
Value stop(Vm& vm, const Value& self, Args args) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (!s || !sounds) return Value();
    if (!args.empty() && !args[0].isUndefined()) {
        if (uint16_t id = stageOf(vm).exportedId(vm.toStdString(args[0]))) sounds->stopSoundId(id);
    } else if (s->global) {
        sounds->stopAllSounds();
    } else if (s->target && s->target->instance) {
        sounds->stopSoundsOf(s->target->instance);
    }
    return Value();
}

Value setVolume(Vm& vm, const Value& self, Args args) {
    double v = vm.toNumber(arg(args, 0));
    if (swf::SoundTransform* t = transformOf(vm, self); t && std::isfinite(v)) t->volume = v;
    return Value();
}

Value getVolume(Vm& vm, const Value& self, Args) {
    swf::SoundTransform* t = transformOf(vm, self);
    return t ? Value(t->volume) : Value();
}

// -100 is left only, 100 right only: the other side is turned down.
Value setPan(Vm& vm, const Value& self, Args args) {
    double pan = vm.toNumber(arg(args, 0));
    swf::SoundTransform* t = transformOf(vm, self);
    if (!t || !std::isfinite(pan)) return Value();
    t->ll = pan > 0 ? 100 - pan : 100;
    t->rr = pan < 0 ? 100 + pan : 100;
    t->lr = t->rl = 0;
    return Value();
}

Value getPan(Vm& vm, const Value& self, Args) {
    swf::SoundTransform* t = transformOf(vm, self);
    return t ? Value(t->rr - t->ll) : Value();
}

Value setTransform(Vm& vm, const Value& self, Args args) {
    swf::SoundTransform* t = transformOf(vm, self);
    Object* given = arg(args, 0).asObject();
    if (!t || !given) return Value();
    for (auto [name, field] :
         {std::pair{"ll", &t->ll}, {"lr", &t->lr}, {"rl", &t->rl}, {"rr", &t->rr}}) {
        if (!vm.hasProperty(given, vm.heap.intern(name))) continue;
        double v = vm.toNumber(vm.get(given, name));
        if (std::isfinite(v)) *field = v;
    }
    return Value();
}

Value getTransform(Vm& vm, const Value& self, Args) {
    swf::SoundTransform* t = transformOf(vm, self);
    if (!t) return Value();
    Object* o = vm.newObject();
    vm.set(o, "ll", t->ll);
    vm.set(o, "lr", t->lr);
    vm.set(o, "rl", t->rl);
    vm.set(o, "rr", t->rr);
    return o;
}

Value position(Vm& vm, const Value& self, Args) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (!s || !sounds) return Value();
    if (s->handle && sounds->scriptSoundState(s->handle) == swf::ScriptSoundState::Playing)
        s->lastPositionMs = sounds->soundPositionMs(s->handle);
    return std::round(s->lastPositionMs);
}

Value duration(Vm& vm, const Value& self, Args) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (!s || !sounds || !s->soundId) return Value();
    return std::round(sounds->soundDurationMs(s->soundId));
}

// Library sounds are wholly in the movie: loaded and total are both the
// size of the attached sound's data; with none attached, undefined. A sound
// asked for by loadSound has no bytes loaded and no size known.
Value bytesOfSound(Vm& vm, const Value& self, bool total) {
    SoundState* s = stateOf(vm, self);
    swf::ScriptSounds* sounds = stageOf(vm).sounds();
    if (s && s->loadAsked) return total ? Value() : Value(0.0);
    if (!s || !sounds || !s->soundId) return Value();
    return double(sounds->soundDataBytes(s->soundId));
}

Value bytesLoaded(Vm& vm, const Value& self, Args) {
    return bytesOfSound(vm, self, false);
}

Value bytesTotal(Vm& vm, const Value& self, Args) {
    return bytesOfSound(vm, self, true);
}

Value stopAllSounds(Vm& vm, const Value&, Args) {
    stageOf(vm).stopSounds();
    return Value();
}

// The movie reads no files and no network: the load is asked for and
// fails, and onLoad(false) comes on a later frame, as for a file that is
// not there. The sound attached before is let go.
Value loadSound(Vm& vm, const Value& self, Args args) {
    SoundState* s = stateOf(vm, self);
    if (!s || args.empty()) return Value();
    s->soundId = 0;
    s->loadAsked = true;
    callSoon(vm, self, "onLoad", {Value::boolean(false)});
    return Value();
}

}  // namespace

void installSound(Stage& stage) {
    Vm& vm = stage.vm();
    Object* p = vm.newObject();
    vm.defineMethod(p, "attachSound", attachSound);
    vm.defineMethod(p, "start", start);
    vm.defineMethod(p, "stop", stop);
    vm.defineMethod(p, "setVolume", setVolume);
    vm.defineMethod(p, "getVolume", getVolume);
    vm.defineMethod(p, "setPan", setPan);
    vm.defineMethod(p, "getPan", getPan);
    vm.defineMethod(p, "setTransform", setTransform);
    vm.defineMethod(p, "getTransform", getTransform);
    vm.defineMethod(p, "loadSound", loadSound);
    vm.defineMethod(p, "getBytesLoaded", bytesLoaded);
    vm.defineMethod(p, "getBytesTotal", bytesTotal);
    defineAccessor(vm, p, "position", position);
    defineAccessor(vm, p, "duration", duration);
    vm.define(vm.global, "Sound", vm.newClass(construct, nullptr, p));
    vm.defineMethod(vm.global, "stopAllSounds", stopAllSounds);
}

}  // namespace avm1
