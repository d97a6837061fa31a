// The control's own heap, behind every new and delete in the control (the
// engine's too).
//
// A frame of a playing movie allocates and frees a few hundred blocks. When
// the blocks at the top of a heap are all freed again, Wine's heap gives the
// pages back to the system at once, and the next frame has them committed and
// zeroed anew: under Wine that was a decommit, a commit and a page fault per
// page every frame, about a tenth of the window thread's time while a song
// plays. A heap keeps the size it was created with committed for good, so the
// control's heap starts large enough for a song and its frames.
#include <windows.h>

#include <new>

namespace {

constexpr SIZE_T kKeptCommitted = SIZE_T(64) << 20;

HANDLE controlHeap() {
    static const HANDLE heap = [] {
        const HANDLE own = HeapCreate(0, kKeptCommitted, 0);
        return own ? own : GetProcessHeap();
    }();
    return heap;
}

}  // namespace

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = HeapAlloc(controlHeap(), 0, size ? size : 1)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* block) noexcept {
    if (block) HeapFree(controlHeap(), 0, block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
