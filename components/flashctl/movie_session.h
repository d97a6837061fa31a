// The movie the control shows: its settings, the loaded movie and its playing
// state. Every call into the engine goes through here and is guarded, so a
// movie that fails part way is dropped and the background shows instead.
// The window's thread and the sound thread both call in; each call holds
// the engine lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control_settings.h"
#include "engine_lock.h"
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
        EngineGuard guard(lock_);
        try {
            return f(playback_);
        } catch (...) {
            dropMovie(L"the movie failed while playing");
            return false;
        }
    }

    // Input from the window, each guarded as change() is; they return true
    // when the picture may have changed. The pointer is at pixel (x, y) of
    // the window's width x height client area.
    bool pointerMoved(int x, int y, int width, int height) noexcept;
    bool pointerLeft() noexcept;
    bool mouseButton(bool down) noexcept;
    // code: the virtual key (Key.getCode's codes are the same); character:
    // what it types, 0 for none.
    bool key(bool down, uint32_t code, uint32_t character) noexcept;
    // The wheel turned by lines, up when positive.
    bool wheel(int lines) noexcept;
    // The movie's part of the right-click menu at pixel (x, y) of the
    // client area (its ContextMenu's onSelect runs first), and choosing one
    // of the items it offered, which runs that item's onSelect.
    avm1::ContextMenuOffer movieMenu(int x, int y, int width, int height) noexcept;
    bool chooseMovieMenuItem(size_t index) noexcept;
    // The pointer to show over the movie: the hand over its buttons, none
    // when the movie hid it.
    swf::Cursor cursor() const noexcept;

    // The pixels one render changed.
    struct ChangedPixels {
        bool all = true;
        std::vector<swf::PixelBounds> parts;  // when not all: these only (none: nothing)
    };

    // Draws the current frame (or the background alone) into a 32-bit
    // premultiplied BGRA image. holdsLastFrame: the pixels are where this
    // session drew last, as it left them; then only what changed since is
    // drawn again, which is what keeps a playing song cheap.
    ChangedPixels render(uint8_t* pixels, int width, int height, int stride,
                         bool holdsLastFrame = false) noexcept;

    // Sound, for the sound thread and the frame clock.
    EngineLock& engineLock() { return lock_; }
    // Tells one loaded movie from the next; 0 while there is none.
    uint32_t movieId() const { return playback_.hasMovie() ? loads_ : 0; }
    // The movie's next sample frames: silence without a movie, and from a
    // failure of its sound on.
    void renderAudio(int16_t* out, size_t frames) noexcept;
    uint64_t audioPosition() noexcept;
    // Frames to advance so that the picture follows the stream sound heard
    // at heardPosition; nullopt when the frame timer drives the movie.
    std::optional<uint32_t> streamFramesDue(uint64_t heardPosition) noexcept;
    std::optional<uint64_t> nextStreamFrameHeardAt() noexcept;
    bool hasStreamSound() noexcept;

    // The timeline's state, read on the window's thread, the only one that
    // changes it (the sound thread touches only the sound).
    const Playback& playback() const { return playback_; }
    const std::wstring& lastError() const { return error_; }
    double frameRate() const;
    // The colour of the area the movie does not cover.
    uint32_t backgroundRgb() const;

private:
    void dropMovie(const wchar_t* why) noexcept;

    EngineLock lock_;
    Playback playback_;
    uint32_t loads_ = 0;
    // The load whose sound failed. 0 names no load: loads_ is 0 only before
    // the first, when there is nothing to hear anyway.
    uint32_t silenced_ = 0;
    // What the last render left in its pixels: the load drawn (0: no movie)
    // and the colour around the stage.
    struct Drawn {
        uint32_t load = 0;
        uint32_t border = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn lastDrawn_;
    std::wstring error_;
};

}  // namespace flashctl
