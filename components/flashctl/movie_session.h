// The movie the control shows: its settings, the loaded movie and its playing
// state. Every call into the engine goes through here and is guarded, so a
// movie that fails part way is dropped and the background shows instead.
#pragma once

#include <cstdint>
#include <string>

#include "control_settings.h"
#include "playback.h"

namespace flashctl {

class MovieSession {
public:
    ControlSettings settings;

    // Loads the file the Movie setting names, from its first frame, playing
    // when the Play setting says so. Always reads the file anew.
    void reload() noexcept;

    // Runs one playing-state change (a tick, a command); an engine failure in
    // it drops the movie. Returns what f returns, or false when it failed.
    template <class F>
    bool change(F&& f) noexcept {
        try {
            return f(playback_);
        } catch (...) {
            dropMovie(L"the movie failed while playing");
            return false;
        }
    }

    // Draws the current frame (or the background alone) into a 32-bit
    // premultiplied BGRA image.
    void render(uint8_t* pixels, int width, int height, int stride) noexcept;

    const Playback& playback() const { return playback_; }
    const std::wstring& lastError() const { return error_; }
    double frameRate() const;
    // The colour of the area the movie does not cover.
    uint32_t backgroundRgb() const;

private:
    void dropMovie(const wchar_t* why) noexcept;

    Playback playback_;
    std::wstring error_;
};

}  // namespace flashctl
