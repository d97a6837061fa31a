#include "test_container.h"

namespace host {

HRESULT TextPropertyBag::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = (riid == IID_IUnknown || riid == IID_IPropertyBag) ? static_cast<IPropertyBag*>(this)
                                                              : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TextPropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (auto flag = flags.find(name); flag != flags.end()) {
        const VARTYPE wanted = value->vt;
        VariantInit(value);
        value->vt = VT_BOOL;
        value->boolVal = flag->second ? VARIANT_TRUE : VARIANT_FALSE;
        if (wanted != VT_EMPTY && wanted != VT_BOOL)
            return VariantChangeType(value, value, 0, wanted);
        return S_OK;
    }
    auto it = values.find(name);
    if (it == values.end()) return E_INVALIDARG;
    const VARTYPE wanted = value->vt;
    VariantInit(value);
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(it->second.c_str());
    if (wanted != VT_EMPTY && wanted != VT_BSTR) return VariantChangeType(value, value, 0, wanted);
    return S_OK;
}

HRESULT TextPropertyBag::Write(LPCOLESTR name, VARIANT* value) {
    VARIANT text;
    VariantInit(&text);
    HRESULT hr = VariantChangeType(&text, value, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    values[name] = text.bstrVal ? text.bstrVal : L"";
    VariantClear(&text);
    return S_OK;
}

TestContainer::TestContainer(int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_ACTIVEBORDER);
    wc.lpszClassName = L"MivoControlHostTest";
    RegisterClassW(&wc);
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    hwnd_ = CreateWindowW(
        wc.lpszClassName, L"control host test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
        0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    pumpMessages(50);
}

TestContainer::~TestContainer() {
    if (hwnd_) DestroyWindow(hwnd_);
}

RECT TestContainer::client() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

HRESULT TestContainer::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TestContainer::GetMoniker(DWORD, DWORD, IMoniker** m) {
    if (m) *m = nullptr;
    return E_NOTIMPL;
}

HRESULT TestContainer::GetContainer(IOleContainer** c) {
    if (c) *c = nullptr;
    return E_NOINTERFACE;
}

HRESULT TestContainer::GetWindow(HWND* hwnd) {
    *hwnd = hwnd_;
    return S_OK;
}

HRESULT TestContainer::OnInPlaceActivate() {
    ++inPlaceActivations;
    return S_OK;
}

HRESULT TestContainer::OnInPlaceDeactivate() {
    ++inPlaceDeactivations;
    return S_OK;
}

HRESULT TestContainer::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                        LPRECT pos, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    // No frame or document window of our own: the control must cope without.
    *frame = nullptr;
    *doc = nullptr;
    *pos = *clip = client();
    info->fMDIApp = FALSE;
    info->hwndFrame = hwnd_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

void pumpMessages(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const DWORD now = GetTickCount();
        if (int(end - now) <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    }
}

}  // namespace host
