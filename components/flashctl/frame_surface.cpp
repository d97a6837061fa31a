#include "frame_surface.h"

#include "movie_session.h"

namespace flashctl {

void FrameSurface::release() {
    if (memory_) {
        SelectObject(memory_, unselected_);
        DeleteDC(memory_);
    }
    memory_ = nullptr;
    unselected_ = nullptr;
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = nullptr;
    pixels_ = nullptr;
    width_ = height_ = 0;
    holdsFrame_ = false;
}

bool FrameSurface::resize(int width, int height) {
    if (bitmap_ && width == width_ && height == height_) return true;
    release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, like the engine's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) return false;
    pixels_ = static_cast<uint8_t*>(bits);
    width_ = width;
    height_ = height;
    stale_ = true;
    return true;
}

bool FrameSurface::update(int width, int height, MovieSession& session,
                          MovieSession::ChangedPixels& changed) {
    changed = {};
    if (width <= 0 || height <= 0) return true;
    if (!resize(width, height)) return false;
    if (!stale_) {
        changed.all = false;
        return true;
    }
    GdiFlush();  // GDI must be done with the bitmap before its bits are written
    changed = session.render(pixels_, width_, height_, width_ * 4, holdsFrame_);
    holdsFrame_ = true;
    stale_ = false;
    return true;
}

bool FrameSurface::show(HDC dc, const RECT& rect, const RECT& part) {
    RECT shown;
    const RECT picture{0, 0, width_, height_};
    if (!bitmap_ || !IntersectRect(&shown, &picture, &part)) return true;
    // The bitmap stays selected into a memory DC of its own between frames:
    // a DIB section is compatible with any screen DC.
    if (!memory_) {
        memory_ = CreateCompatibleDC(nullptr);
        if (!memory_) return false;
        unselected_ = SelectObject(memory_, bitmap_);
    }
    BitBlt(dc, rect.left + shown.left, rect.top + shown.top, shown.right - shown.left,
           shown.bottom - shown.top, memory_, shown.left, shown.top, SRCCOPY);
    return true;
}

bool FrameSurface::draw(HDC dc, const RECT& rect, MovieSession& session) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return true;
    MovieSession::ChangedPixels changed;
    if (!update(width, height, session, changed)) return false;
    return show(dc, rect, {0, 0, width, height});
}

}  // namespace flashctl
