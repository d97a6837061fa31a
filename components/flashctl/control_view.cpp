// IViewObject2: drawing the current frame into a container's device context,
// for containers that print or preview the control instead of showing its window.
#include "com_guard.h"
#include "flash_control.h"
#include "frame_surface.h"

namespace flashctl {

HRESULT FlashControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                           LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc) return E_INVALIDARG;
    return guarded([&] {
        RECT rect{};
        if (bounds) {
            rect = {bounds->left, bounds->top, bounds->right, bounds->bottom};
        } else if (!window_.hwnd() || !GetClientRect(window_.hwnd(), &rect)) {
            return E_INVALIDARG;
        }
        FrameSurface surface;
        return surface.draw(dc, rect, session_) ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT FlashControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
    if (colors) *colors = nullptr;
    return S_FALSE;  // no palette of its own
}

HRESULT FlashControl::Freeze(DWORD, LONG, void*, DWORD*) {
    return E_NOTIMPL;
}
HRESULT FlashControl::Unfreeze(DWORD) {
    return E_NOTIMPL;
}

HRESULT FlashControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    viewSink_ = sink;
    viewAdviseAspects_ = aspects;
    viewAdviseFlags_ = flags;
    return S_OK;
}

HRESULT FlashControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = viewAdviseAspects_;
    if (flags) *flags = viewAdviseFlags_;
    if (sink) {
        *sink = viewSink_.Get();
        if (*sink) (*sink)->AddRef();
    }
    return S_OK;
}

HRESULT FlashControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(aspect, size);
}

}  // namespace flashctl
