// Sound as scripts control it: a clip's sound transform, and what the
// movie's sound offers the Sound object (library sounds started and stopped
// by script, how long they play). The sound layer implements ScriptSounds;
// the script layer only calls it.
#pragma once

#include <cstdint>

namespace swf {

class TimelineInstance;

// How loud a clip's sounds play, in percent: volume over all, and how much
// of each input channel goes to each output (left to left, left to right,
// ...). A clip's sounds pass through its transform, then its parent's, up
// to the root, then the movie's global one.
struct SoundTransform {
    double volume = 100;
    double ll = 100, lr = 0, rl = 0, rr = 100;
    bool operator==(const SoundTransform&) const = default;
};

enum class ScriptSoundState {
    Playing,
    Finished,  // played to its end
    Stopped,   // by a script, the timeline, or a clip that went away
};

class ScriptSounds {
public:
    // How long the library sound with this id plays once, in milliseconds;
    // 0 when the movie has no playable sound of that id.
    virtual double soundDurationMs(uint16_t id) = 0;
    // How many bytes of sound data the movie holds for it (the whole sound
    // is in the file, so loaded and total are the same); 0 when none.
    virtual uint32_t soundDataBytes(uint16_t id) = 0;
    // Starts it from offsetMs into the sound, played `loops` times in all
    // (each time from the offset), its level under owner's transform (null:
    // only the global one). Returns a handle for the one playing, 0 when
    // nothing plays.
    virtual uint64_t startScriptSound(uint16_t id, const TimelineInstance* owner, double offsetMs,
                                      uint32_t loops) = 0;
    // Stops every playing instance of a library sound; the sounds started
    // from one clip; everything.
    virtual void stopSoundId(uint16_t id) = 0;
    virtual void stopSoundsOf(const TimelineInstance* owner) = 0;
    virtual void stopAllSounds() = 0;
    // Whether a started sound still plays; once it does not, the caller
    // forgets its handle.
    virtual ScriptSoundState scriptSoundState(uint64_t handle) const = 0;
    virtual void forgetScriptSound(uint64_t handle) = 0;
    // How far into its sound a started one is (in its current loop), in
    // milliseconds; its duration once finished.
    virtual double soundPositionMs(uint64_t handle) const = 0;
    // The transform over everything (new Sound() without a target).
    virtual SoundTransform& globalSoundTransform() = 0;

protected:
    ~ScriptSounds() = default;
};

}  // namespace swf
