#include "movie_session.h"

#include <algorithm>
#include <cstring>

#include "engine_bridge.h"
#include "movie_location.h"

namespace flashctl {
namespace {

constexpr uint32_t kNoMovieBackground = 0xFFFFFF;

void fill(uint8_t* pixels, int stride, int left, int top, int right, int bottom, uint32_t rgb) {
    const uint32_t bgra = 0xFF000000u | rgb;  // opaque, so premultiplied is the same
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * stride);
        std::fill(row + left, row + right, bgra);
    }
}

}  // namespace

void MovieSession::reload() noexcept {
    {
        // The old movie goes silent at once, before the new one is read.
        EngineGuard guard(lock_);
        playback_.reset(nullptr, false);
        ++loads_;
    }
    try {
        error_.clear();
        auto path = localMoviePath(settings.movie, settings.base);
        if (!path) {
            if (!settings.movie.empty()) error_ = L"not a local movie: " + settings.movie;
            return;
        }
        LoadedMovie loaded = loadMovieFile(*path);
        error_ = std::move(loaded.error);
        EngineGuard guard(lock_);
        playback_.reset(std::move(loaded.player), settings.play);
        ++loads_;
    } catch (...) {
        dropMovie(L"the movie could not be loaded");
    }
}

void MovieSession::dropMovie(const wchar_t* why) noexcept {
    EngineGuard guard(lock_);
    playback_.reset(nullptr, false);
    try {
        error_ = why;
    } catch (...) {
        error_.clear();
    }
}

void MovieSession::renderAudio(int16_t* out, size_t frames) noexcept {
    EngineGuard guard(lock_);
    try {
        if (silenced_ != loads_) {
            playback_.renderAudio(out, frames);
            return;
        }
    } catch (...) {
        // The sound thread must not drop the movie under the window's feet:
        // the movie goes on, silent.
        silenced_ = loads_;
    }
    std::memset(out, 0, frames * 2 * sizeof(int16_t));
}

uint64_t MovieSession::audioPosition() noexcept {
    EngineGuard guard(lock_);
    return playback_.audioPosition();
}

std::optional<uint32_t> MovieSession::streamFramesDue(uint64_t heardPosition) noexcept {
    EngineGuard guard(lock_);
    try {
        return playback_.streamFramesDue(heardPosition);
    } catch (...) {
        dropMovie(L"the movie failed while playing its sound");
        return std::nullopt;
    }
}

bool MovieSession::hasStreamSound() noexcept {
    EngineGuard guard(lock_);
    return playback_.hasStreamSound();
}

bool MovieSession::pointerMoved(int x, int y, int width, int height) noexcept {
    return change([&](Playback& p) {
        swf::MoviePlayer* movie = p.movie();
        if (!movie) return false;
        const swf::Cursor before = movie->cursor();
        const swf::StagePoint at =
            movie->stagePoint(x + 0.5, y + 0.5, width, height, settings.scale);
        movie->mouseMove(at.x, at.y);
        // Buttons change their look where the cursor changes; scripts may
        // change anything.
        return movie->runsScripts() || movie->cursor() != before;
    });
}

bool MovieSession::pointerLeft() noexcept {
    return change([](Playback& p) {
        if (swf::MoviePlayer* movie = p.movie()) movie->mouseLeave();
        return p.movie() != nullptr;
    });
}

bool MovieSession::mouseButton(bool down) noexcept {
    return change([down](Playback& p) {
        swf::MoviePlayer* movie = p.movie();
        if (!movie) return false;
        if (down)
            movie->mouseDown();
        else
            movie->mouseUp();
        return true;
    });
}

bool MovieSession::key(bool down, uint32_t code, uint32_t character) noexcept {
    return change([=](Playback& p) {
        swf::MoviePlayer* movie = p.movie();
        if (!movie) return false;
        if (down)
            movie->keyDown(code, character);
        else
            movie->keyUp(code, character);
        return movie->runsScripts();
    });
}

swf::Cursor MovieSession::cursor() const noexcept {
    const swf::MoviePlayer* movie = playback_.movie();
    return movie ? movie->cursor() : swf::Cursor::Arrow;
}

double MovieSession::frameRate() const {
    return playback_.movie() ? playback_.movie()->frameRate() : 12.0;
}

uint32_t MovieSession::backgroundRgb() const {
    if (settings.bgColor) return *settings.bgColor;
    return playback_.movie() ? playback_.movie()->backgroundRgb() & 0xFFFFFF : kNoMovieBackground;
}

void MovieSession::render(uint8_t* pixels, int width, int height, int stride) noexcept {
    if (!pixels || width <= 0 || height <= 0) return;
    fill(pixels, stride, 0, 0, width, height, backgroundRgb());
    EngineGuard guard(lock_);
    const swf::MoviePlayer* movie = playback_.movie();
    if (!movie) return;
    try {
        movie->render({pixels, width, height, stride}, settings.scale,
                      engineQuality(settings.quality));
    } catch (...) {
        dropMovie(L"the movie failed while drawing");
        fill(pixels, stride, 0, 0, width, height, backgroundRgb());
        return;
    }
    // The container's BGColor replaces the movie's own colour around the stage.
    if (settings.bgColor && *settings.bgColor != (movie->backgroundRgb() & 0xFFFFFF)) {
        swf::PixelBounds stage = movie->stageBounds(width, height, settings.scale);
        stage = {std::clamp(stage.left, 0, width), std::clamp(stage.top, 0, height),
                 std::clamp(stage.right, 0, width), std::clamp(stage.bottom, 0, height)};
        const uint32_t rgb = *settings.bgColor;
        fill(pixels, stride, 0, 0, width, stage.top, rgb);
        fill(pixels, stride, 0, stage.bottom, width, height, rgb);
        fill(pixels, stride, 0, stage.top, stage.left, stage.bottom, rgb);
        fill(pixels, stride, stage.right, stage.top, width, stage.bottom, rgb);
    }
}

}  // namespace flashctl
