#include "playback.h"

#include <algorithm>
#include <cstring>

namespace flashctl {

void Playback::reset(std::unique_ptr<swf::MoviePlayer> movie, bool playing) {
    movie_ = std::move(movie);
    scripted_ = movie_ && movie_->runsScripts();
    playing_ = false;
    if (movie_ && movie_->currentFrame() != 0) movie_->gotoFrame(0);
    setPlaying(movie_ != nullptr && playing && (!scripted_ || movie_->rootPlaying()));
    // The engine starts the first frame's sounds as it loads.
    if (movie_ && !this->playing()) movie_->stopSounds();
}

bool Playback::playing() const {
    if (!movie_) return false;
    return scripted_ ? movie_->rootPlaying() : playing_;
}

void Playback::setPlaying(bool playing) {
    if (scripted_)
        movie_->setRootPlaying(playing);
    else
        playing_ = playing;
}

bool Playback::tick(bool loop) {
    if (!running()) return false;
    if (scripted_) {
        // The root stays on its last frame when not looping, and stops there.
        const bool wasAtEnd = movie_->currentFrame() + 1 >= movie_->frameCount();
        const uint32_t before = movie_->currentFrame();
        const bool changed = movie_->nextFrame(loop);
        if (!loop && wasAtEnd && movie_->currentFrame() == before) movie_->setRootPlaying(false);
        return changed;
    }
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
    if (!movie_ || playing()) return;
    // Playing again from the last frame of a movie that stopped there starts
    // over; from any other frame, that frame is entered anew for its sounds.
    if (movie_->frameCount() > 1 && movie_->currentFrame() + 1 >= movie_->frameCount())
        movie_->gotoFrame(0);
    else
        movie_->gotoFrame(movie_->currentFrame());
    setPlaying(true);
}

void Playback::stop() {
    if (!movie_) return;
    setPlaying(false);
    goSilent();
}

void Playback::rewind() {
    if (!movie_) return;
    setPlaying(false);
    gotoFrame(0);
}

void Playback::forward() {
    if (!movie_) return;
    setPlaying(false);
    gotoFrame(int64_t(movie_->currentFrame()) + 1);
}

void Playback::back() {
    if (!movie_) return;
    setPlaying(false);
    gotoFrame(int64_t(movie_->currentFrame()) - 1);
}

void Playback::gotoFrame(int64_t frame) {
    if (!movie_) return;
    const int64_t last = int64_t(movie_->frameCount()) - 1;
    // A scripted root keeps playing or not as the frame's scripts leave it.
    const bool wasPlaying = playing();
    movie_->gotoFrame(uint32_t(std::clamp<int64_t>(frame, 0, std::max<int64_t>(last, 0))));
    if (scripted_ && !wasPlaying) movie_->setRootPlaying(false);
    if (!playing()) goSilent();
}

void Playback::goSilent() {
    if (movie_) movie_->stopSounds();
}

void Playback::renderAudio(int16_t* out, size_t frames) {
    if (movie_)
        movie_->renderAudio(out, frames);
    else
        std::memset(out, 0, frames * 2 * sizeof(int16_t));
}

std::optional<uint32_t> Playback::streamFramesDue(uint64_t heardPosition) const {
    if (!movie_ || !playing()) return std::nullopt;
    return movie_->streamFramesDue(heardPosition);
}

std::optional<uint64_t> Playback::nextStreamFrameHeardAt() const {
    if (!movie_ || !playing()) return std::nullopt;
    return movie_->nextStreamFrameHeardAt();
}

}  // namespace flashctl
