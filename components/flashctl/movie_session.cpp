#include "movie_session.h"

#include <algorithm>
#include <cstring>

#include "engine_bridge.h"
#include "movie_location.h"

namespace flashctl {
namespace {

constexpr uint32_t kNoMovieBackground = 0xFFFFFF;

void fill(uint8_t* pixels, int stride, const swf::PixelBounds& r, uint32_t rgb) {
    if (r.empty()) return;
    const uint32_t bgra = 0xFF000000u | rgb;  // opaque, so premultiplied is the same
    for (int y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * stride);
        std::fill(row + r.left, row + r.right, bgra);
    }
}

swf::PixelBounds intersect(const swf::PixelBounds& a, const swf::PixelBounds& b) {
    swf::PixelBounds r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
    return r.empty() ? swf::PixelBounds{} : r;
}

// Fills the pixels of `area` (inside the image) that lie outside `stage`.
void fillAround(uint8_t* pixels, int stride, const swf::PixelBounds& stage,
                const swf::PixelBounds& area, uint32_t rgb) {
    const swf::PixelBounds inside = intersect(stage, area);
    if (inside.empty()) {
        fill(pixels, stride, area, rgb);
        return;
    }
    fill(pixels, stride, {area.left, area.top, area.right, inside.top}, rgb);
    fill(pixels, stride, {area.left, inside.bottom, area.right, area.bottom}, rgb);
    fill(pixels, stride, {area.left, inside.top, inside.left, inside.bottom}, rgb);
    fill(pixels, stride, {inside.right, inside.top, area.right, inside.bottom}, rgb);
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

std::optional<uint64_t> MovieSession::nextStreamFrameHeardAt() noexcept {
    EngineGuard guard(lock_);
    return playback_.nextStreamFrameHeardAt();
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
            movie->stagePoint(x + 0.5, y + 0.5, width, height, engineFit(settings));
        movie->mouseMove(at.x, at.y);
        // Buttons change their look where the cursor changes; scripts may
        // change anything.
        return movie->runsScripts() || movie->cursor() != before;
    });
}

avm1::ContextMenuOffer MovieSession::movieMenu(int x, int y, int width, int height) noexcept {
    avm1::ContextMenuOffer offer;
    change([&](Playback& p) {
        swf::MoviePlayer* movie = p.movie();
        if (!movie) return false;
        const swf::StagePoint at =
            movie->stagePoint(x + 0.5, y + 0.5, width, height, engineFit(settings));
        offer = movie->contextMenu(at.x, at.y);
        return true;
    });
    return offer;
}

bool MovieSession::chooseMovieMenuItem(size_t index) noexcept {
    return change([index](Playback& p) {
        if (swf::MoviePlayer* movie = p.movie()) movie->chooseMenuItem(index);
        return p.movie() != nullptr;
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
        // Typing into a field changes the picture, scripts or not.
        return true;
    });
}

bool MovieSession::wheel(int lines) noexcept {
    return change([lines](Playback& p) {
        swf::MoviePlayer* movie = p.movie();
        if (!movie) return false;
        movie->mouseWheel(lines);
        return true;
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

MovieSession::ChangedPixels MovieSession::render(uint8_t* pixels, int width, int height, int stride,
                                                 bool holdsLastFrame) noexcept {
    if (!pixels || width <= 0 || height <= 0) return {};
    EngineGuard guard(lock_);
    const swf::MoviePlayer* movie = playback_.movie();
    // The engine keeps the last frame it drew; pixels that still hold it
    // (the same movie, the same colour around its stage) need only what
    // changed drawn again.
    const Drawn drawing{movie ? loads_ : 0, backgroundRgb()};
    const bool onlyChanges = holdsLastFrame && movie && drawing == lastDrawn_;
    lastDrawn_ = {};
    if (!movie) {
        fill(pixels, stride, {0, 0, width, height}, backgroundRgb());
        return {};
    }
    ChangedPixels changed;
    swf::StageFit fit;
    try {
        fit = engineFit(settings);
        const swf::PixelTarget target{pixels, width, height, stride};
        const swf::Quality quality = engineQuality(settings.quality);
        if (onlyChanges) {
            changed.parts = movie->renderChanges(target, fit, quality);
            changed.all = false;
        } else {
            movie->render(target, fit, quality);
        }
    } catch (...) {
        dropMovie(L"the movie failed while drawing");
        fill(pixels, stride, {0, 0, width, height}, backgroundRgb());
        return {};
    }
    // The container's BGColor replaces the movie's own colour around the
    // stage, wherever the engine drew.
    if (settings.bgColor && *settings.bgColor != (movie->backgroundRgb() & 0xFFFFFF)) {
        const swf::PixelBounds stage = movie->stageBounds(width, height, fit);
        if (changed.all) {
            fillAround(pixels, stride, stage, {0, 0, width, height}, *settings.bgColor);
        } else {
            for (const swf::PixelBounds& part : changed.parts)
                fillAround(pixels, stride, stage, part, *settings.bgColor);
        }
    }
    lastDrawn_ = drawing;
    return changed;
}

}  // namespace flashctl
