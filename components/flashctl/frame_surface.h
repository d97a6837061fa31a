// A 32-bit top-down DIB section the engine draws into, blitted to a window or
// to a container's device context. It keeps the last frame drawn, so that a
// playing movie draws, and copies to the screen, only what changed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "movie_session.h"

namespace flashctl {

class FrameSurface {
public:
    FrameSurface() = default;
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;
    ~FrameSurface() { release(); }

    // Marks the picture out of date: the next update renders the frame again.
    void invalidate() { stale_ = true; }

    // Brings the picture up to date for an area of width x height: renders
    // the session's frame when stale or resized. Returns false when no
    // bitmap of that size could be made; changed tells which pixels changed.
    bool update(int width, int height, MovieSession& session, MovieSession::ChangedPixels& changed);

    // Copies the picture's pixels under `part` (picture coordinates, which
    // start at rect's corner) to dc, the picture standing at rect.
    bool show(HDC dc, const RECT& rect, const RECT& part);

    // Updates the picture for rect's size and copies all of it to rect.
    bool draw(HDC dc, const RECT& rect, MovieSession& session);

    void release();

private:
    bool resize(int width, int height);

    HBITMAP bitmap_ = nullptr;
    HDC memory_ = nullptr;          // holds bitmap_ selected while both exist
    HGDIOBJ unselected_ = nullptr;  // what memory_ held before bitmap_
    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool stale_ = true;
    bool holdsFrame_ = false;  // the bitmap holds the last frame the session drew
};

}  // namespace flashctl
