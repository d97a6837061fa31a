// The sound of one movie as it plays: listens to its timelines, starts and
// stops event sounds as frames ask, runs each timeline's stream sound, mixes
// everything, and tells the host which frame the root's stream is at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "audio/mixer.h"
#include "audio/movie/sound_library.h"
#include "audio/movie/stream_source.h"
#include "audio/movie/stream_track.h"
#include "swf/display_list.h"
#include "swf/movie.h"

namespace audio {

class MovieSound final : public swf::TimelineObserver, public swf::ScriptSounds {
public:
    // movie must outlive this object, and this object every timeline it
    // observes.
    MovieSound(const swf::Movie& movie, Mp3DecoderFactory mp3);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    void enteredFrame(const swf::TimelineInstance& timeline, Entry entry) override;
    void timelineRemoved(const swf::TimelineInstance& timeline) override;

    // ScriptSounds
    double soundDurationMs(uint16_t id) override;
    uint32_t soundDataBytes(uint16_t id) override;
    uint64_t startScriptSound(uint16_t id, const swf::TimelineInstance* owner, double offsetMs,
                              uint32_t loops) override;
    void stopSoundId(uint16_t id) override;
    void stopSoundsOf(const swf::TimelineInstance* owner) override;
    void stopAllSounds() override { stopAll(); }
    swf::ScriptSoundState scriptSoundState(uint64_t handle) const override;
    void forgetScriptSound(uint64_t handle) override { scriptStarts_.erase(handle); }
    double soundPositionMs(uint64_t handle) const override;
    swf::SoundTransform& globalSoundTransform() override { return global_; }

    // Whether the root runs on from its last frame into its first: its
    // stream sound reads ahead the same way.
    void setRootLoops(bool loops) { rootLoops_ = loops; }

    // A button's sound for a pointer transition, when its DefineButtonSound
    // gives one.
    void buttonSound(uint16_t buttonId, swf::ButtonSoundEvent event);

    // Mixes the next frames into out (44.1 kHz stereo).
    void render(int16_t* out, size_t frames);
    uint64_t position() const { return position_; }
    void stopAll();

    bool rootHasStream() const { return rootHasStream_; }
    // See MoviePlayer::streamFramesDue.
    std::optional<uint32_t> rootFramesDue(uint64_t heardPosition) const;
    // See MoviePlayer::nextStreamFrameHeardAt.
    std::optional<uint64_t> rootNextFrameHeardAt() const;

private:
    struct StreamRun {
        uint64_t key = 0;  // the voice's key in the mixer
        std::shared_ptr<StreamClock> clock;
        std::shared_ptr<const ResamplingKernel> kernel;
        uint64_t outputStart = 0;  // output frame of the stream's first sample
        uint64_t steps = 0;        // frames its timeline has stepped since it started
    };

    // What a script's start asked for, to tell where it is and how it ended.
    struct ScriptStart {
        double offsetMs = 0;
        double durationMs = 0;
        bool finished = false;  // played to its end, not stopped
    };

    void startSound(const swf::TimelineInstance& timeline, const swf::RawTag& tag);
    // owner: the clip whose sound transform shapes it (null: the global one only).
    void startEventSound(swf::StartSound start, const swf::TimelineInstance* owner = nullptr);
    // Gives each voice the transforms of its clip and the clip's parents.
    void applySoundTransforms();
    const Mixer::Entry* entryOf(uint64_t handle) const;
    void startStream(const swf::TimelineInstance& timeline, uint32_t frame);
    void stopStream(const swf::TimelineInstance& timeline);
    Voice* voice(uint64_t key);
    const StreamTrack& track(const swf::Timeline& timeline);
    std::shared_ptr<const ResamplingKernel> kernel(int rate);

    const swf::Movie& movie_;
    Mp3DecoderFactory mp3_;
    SoundLibrary library_;
    Mixer mixer_;
    std::map<const swf::Timeline*, std::unique_ptr<StreamTrack>> tracks_;
    std::map<int, std::shared_ptr<const ResamplingKernel>> kernels_;
    std::map<uint16_t, swf::ButtonSounds> buttonSounds_;  // by button id
    std::map<const swf::TimelineInstance*, StreamRun> streams_;
    // The root's entry in streams_, kept after its source ends, for the clock.
    StreamRun* rootStream_ = nullptr;
    bool rootLoops_ = true;
    bool rootHasStream_ = false;
    static constexpr bool kSpritesLoop = true;
    uint64_t position_ = 0;
    uint64_t nextStreamKey_ = 1;
    std::map<uint64_t, ScriptStart> scriptStarts_;  // by handle
    uint64_t nextHandle_ = 1;
    swf::SoundTransform global_;
};

}  // namespace audio
