// In-place activation: the control's child window inside the container's
// window, sized by SetObjectRects.
#include "com_guard.h"
#include "flash_control.h"

namespace flashctl {
namespace {

// HIMETRIC (0.01 mm) per pixel at the screen's resolution.
SIZEL pixelsToHimetric(HWND hwnd, int width, int height) {
    HDC dc = GetDC(hwnd);
    const int dpiX = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    const int dpiY = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(hwnd, dc);
    return {MulDiv(width, 2540, dpiX > 0 ? dpiX : 96), MulDiv(height, 2540, dpiY > 0 ? dpiY : 96)};
}

}  // namespace

HRESULT FlashControl::activateInPlace(bool uiActivate, HWND parentHint, LPCRECT posHint) {
    if (!site_) return E_UNEXPECTED;
    if (!inPlaceSite_) {
        ComPtr<IOleInPlaceSite> site;
        HRESULT hr = site_.As(&site);
        if (FAILED(hr)) return hr;
        if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
        site->OnInPlaceActivate();
        inPlaceSite_ = site;
    }
    if (!window_.hwnd()) {
        HWND parent = nullptr;
        if (FAILED(inPlaceSite_->GetWindow(&parent)) || !parent) parent = parentHint;
        if (!parent) return E_FAIL;
        RECT pos{}, clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof(frameInfo);
        if (FAILED(inPlaceSite_->GetWindowContext(frame_.ReleaseAndGetAddressOf(),
                                                  uiWindow_.ReleaseAndGetAddressOf(), &pos, &clip,
                                                  &frameInfo))) {
            if (posHint)
                pos = *posHint;
            else
                GetClientRect(parent, &pos);
            clip = pos;
        }
        // Without a sound device the movie plays silently.
        sound_.start();
        if (!window_.create(parent, pos, clip)) {
            sound_.stop();
            return E_FAIL;
        }
    }
    if (uiActivate && !uiActive_) {
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
        auto* active = static_cast<IOleInPlaceActiveObject*>(this);
        if (frame_) frame_->SetActiveObject(active, nullptr);
        if (uiWindow_) uiWindow_->SetActiveObject(active, nullptr);
    }
    ShowWindow(window_.hwnd(), SW_SHOW);
    return S_OK;
}

void FlashControl::deactivateInPlace() {
    UIDeactivate();
    sound_.stop();
    window_.destroy();
    frame_.Reset();
    uiWindow_.Reset();
    if (inPlaceSite_) {
        inPlaceSite_->OnInPlaceDeactivate();
        inPlaceSite_.Reset();
    }
}

HRESULT FlashControl::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = window_.hwnd();
    return *hwnd ? S_OK : E_FAIL;
}

HRESULT FlashControl::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

HRESULT FlashControl::InPlaceDeactivate() {
    return guarded([&] {
        deactivateInPlace();
        return S_OK;
    });
}

HRESULT FlashControl::UIDeactivate() {
    if (!uiActive_) return S_OK;
    uiActive_ = false;
    if (frame_) frame_->SetActiveObject(nullptr, nullptr);
    if (uiWindow_) uiWindow_->SetActiveObject(nullptr, nullptr);
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
}

HRESULT FlashControl::SetObjectRects(LPCRECT pos, LPCRECT clip) {
    if (!pos) return E_POINTER;
    return guarded([&] {
        window_.setRects(*pos, clip ? *clip : *pos);
        extent_ = pixelsToHimetric(window_.hwnd(), pos->right - pos->left, pos->bottom - pos->top);
        return S_OK;
    });
}

HRESULT FlashControl::ReactivateAndUndo() {
    return INPLACE_E_NOTUNDOABLE;
}

HRESULT FlashControl::TranslateAccelerator(LPMSG msg) {
    // Keys typed into the movie are the movie's, Tab and Enter included (it
    // moves its own focus between buttons): they are not the container's
    // to navigate with. System keys (Alt) stay the container's.
    if (!msg || !window_.hwnd() || msg->hwnd != window_.hwnd()) return S_FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_CHAR)
        return S_FALSE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return S_OK;
}
HRESULT FlashControl::OnFrameWindowActivate(BOOL) {
    return S_OK;
}
HRESULT FlashControl::OnDocWindowActivate(BOOL) {
    return S_OK;
}
HRESULT FlashControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return S_OK;
}
HRESULT FlashControl::EnableModeless(BOOL) {
    return S_OK;
}

}  // namespace flashctl
