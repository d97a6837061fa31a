// The control's playing state over a loaded movie: the timer's tick and the
// commands of the dispatch interface and the context menu.
#pragma once

#include <cstdint>
#include <memory>

#include "render/movie_player.h"

namespace flashctl {

class Playback {
public:
    // Takes a freshly loaded movie (or none) and starts from its first frame.
    void reset(std::unique_ptr<swf::MoviePlayer> movie, bool playing);

    // One timer tick: advances a frame while playing. At the last frame it
    // wraps when loop is true and stops playing otherwise. Returns true when
    // the picture may have changed.
    bool tick(bool loop);

    void play();
    void stop() { playing_ = false; }
    void rewind();                  // first frame, stopped
    void forward();                 // next frame, stopped
    void back();                    // previous frame, stopped
    void gotoFrame(int64_t frame);  // 0-based, clamped; keeps playing or not

    bool playing() const { return playing_; }
    bool hasMovie() const { return movie_ != nullptr; }
    uint32_t currentFrame() const { return movie_ ? movie_->currentFrame() : 0; }
    uint32_t frameCount() const { return movie_ ? movie_->frameCount() : 0; }
    const swf::MoviePlayer* movie() const { return movie_.get(); }

private:
    std::unique_ptr<swf::MoviePlayer> movie_;
    bool playing_ = false;
};

}  // namespace flashctl
