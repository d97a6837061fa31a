// The Sound object: which clip's sounds it controls, the library sound
// attached to it and the one it started, and the watch that tells Sound
// objects their sounds finished (onSoundComplete).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "avm1/object.h"
#include "swf/script_sound.h"

namespace avm1 {

class ClipObject;

// Kept in a hidden member of each Sound object (so that classes extending
// Sound get one from its constructor).
class SoundState final : public Object {
public:
    SoundState() : Object(nullptr) {}
    // Null with global set: every sound of the movie.
    ClipObject* target = nullptr;
    bool global = true;
    uint16_t soundId = 0;    // attached with attachSound; 0: none
    bool loadAsked = false;  // loadSound was called: nothing is known of its size
    uint64_t handle = 0;     // the sound it started last
    double lastPositionMs = 0;
    void trace(Tracer& t) override;
};

class SoundWatch {
public:
    void add(Object* sound, SoundState* state, uint64_t handle);
    // Forgets the sounds that stopped and calls onSoundComplete of the Sound
    // objects whose sound finished; returns why calls failed.
    std::vector<std::string> poll(Vm& vm, swf::ScriptSounds& sounds);
    void mark(Tracer& t);

private:
    struct Watched {
        Object* sound;
        SoundState* state;
        uint64_t handle;
    };
    std::vector<Watched> watched_;
};

}  // namespace avm1
