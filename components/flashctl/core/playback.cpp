#include "playback.h"

#include <algorithm>

namespace flashctl {

void Playback::reset(std::unique_ptr<swf::MoviePlayer> movie, bool playing) {
    movie_ = std::move(movie);
    playing_ = movie_ != nullptr && playing;
    if (movie_ && movie_->currentFrame() != 0) movie_->gotoFrame(0);
}

bool Playback::tick(bool loop) {
    if (!movie_ || !playing_) return false;
    if (movie_->frameCount() <= 1) {
        // A one-frame movie has nothing to advance to; it stays "playing" only
        // while looping, like a longer movie would.
        playing_ = loop;
        return false;
    }
    if (!movie_->nextFrame(loop)) {
        playing_ = false;
        return false;
    }
    return true;
}

void Playback::play() {
    if (!movie_) return;
    // Playing again from the last frame of a movie that stopped there starts over.
    if (movie_->frameCount() > 1 && movie_->currentFrame() + 1 >= movie_->frameCount())
        movie_->gotoFrame(0);
    playing_ = true;
}

void Playback::rewind() {
    playing_ = false;
    gotoFrame(0);
}

void Playback::forward() {
    playing_ = false;
    if (movie_) gotoFrame(int64_t(movie_->currentFrame()) + 1);
}

void Playback::back() {
    playing_ = false;
    if (movie_) gotoFrame(int64_t(movie_->currentFrame()) - 1);
}

void Playback::gotoFrame(int64_t frame) {
    if (!movie_) return;
    const int64_t last = int64_t(movie_->frameCount()) - 1;
    movie_->gotoFrame(uint32_t(std::clamp<int64_t>(frame, 0, std::max<int64_t>(last, 0))));
}

}  // namespace flashctl
