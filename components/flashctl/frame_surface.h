// A 32-bit top-down DIB section the engine draws into, blitted to a window or
// to a container's device context.
#pragma once

#include <windows.h>

#include <cstdint>

namespace flashctl {

class MovieSession;

class FrameSurface {
public:
    FrameSurface() = default;
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;
    ~FrameSurface() { release(); }

    // Marks the picture out of date: the next draw renders the frame again.
    void invalidate() { stale_ = true; }

    // Renders the session's frame when stale or resized, then copies it to
    // rect on dc. Returns false when no bitmap of that size could be made.
    bool draw(HDC dc, const RECT& rect, MovieSession& session);

    void release();

private:
    bool resize(int width, int height);

    HBITMAP bitmap_ = nullptr;
    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool stale_ = true;
};

}  // namespace flashctl
