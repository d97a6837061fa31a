// The control's playing state over a loaded movie: the timer's tick and the
// commands of the dispatch interface and the context menu. A movie that is
// not playing is silent: every command that leaves it stopped stops its
// sounds. A scripted movie runs on whatever its root timeline does (its
// clips, events and timers go on, as in the Flash Player): the commands then
// act on the root timeline alone, as a script's play() and stop() would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "render/movie_player.h"

namespace flashctl {

class Playback {
public:
    // Takes a freshly loaded movie (or none) and starts from its first frame.
    void reset(std::unique_ptr<swf::MoviePlayer> movie, bool playing);

    // One timer tick: advances a frame while the movie runs. At the last frame
    // the root timeline wraps when loop is true and stops playing otherwise.
    // Returns true when the picture may have changed.
    bool tick(bool loop);
    // Whether ticks are wanted: a movie playing, or any scripted movie.
    bool running() const { return movie_ && (scripted_ || playing_); }

    // Plays from the frame shown; from a stop, that frame's sounds start
    // again, so that a stream sound starts with the picture.
    void play();
    void stop();
    void rewind();                  // first frame, stopped
    void forward();                 // next frame, stopped
    void back();                    // previous frame, stopped
    void gotoFrame(int64_t frame);  // 0-based, clamped; keeps playing or not

    // The movie's sound (silence without one), its clock, and how many frames
    // its stream sound wants advanced once the sound at heardPosition is
    // heard; nullopt when the frame timer drives the movie.
    void renderAudio(int16_t* out, size_t frames);
    uint64_t audioPosition() const { return movie_ ? movie_->audioPosition() : 0; }
    std::optional<uint32_t> streamFramesDue(uint64_t heardPosition) const;
    // The heard position from which the next frame falls due, if known.
    std::optional<uint64_t> nextStreamFrameHeardAt() const;
    bool hasStreamSound() const { return movie_ && movie_->hasStreamSound(); }

    // Whether the root timeline plays.
    bool playing() const;
    bool hasMovie() const { return movie_ != nullptr; }
    uint32_t currentFrame() const { return movie_ ? movie_->currentFrame() : 0; }
    uint32_t frameCount() const { return movie_ ? movie_->frameCount() : 0; }
    const swf::MoviePlayer* movie() const { return movie_.get(); }
    // For input, which runs the movie's scripts.
    swf::MoviePlayer* movie() { return movie_.get(); }

private:
    void goSilent();  // stopped where it is
    void setPlaying(bool playing);

    std::unique_ptr<swf::MoviePlayer> movie_;
    bool scripted_ = false;
    bool playing_ = false;  // a movie without scripts: whether it plays
};

}  // namespace flashctl
