// The control's identity and its life as an OLE object: reference counting,
// the client site, verbs, extents and advise sinks.
#include <olectl.h>
#include <windows.h>

#include <new>

#include "com_guard.h"
#include "control_ids.h"
#include "flash_control.h"

namespace flashctl {
namespace {

// The player's design size, 11175 x 8205 twips, in HIMETRIC (0.01 mm).
constexpr SIZEL kDefaultExtent = {19711, 14473};

template <class T>
HRESULT handOut(T* object, void** out) {
    object->AddRef();
    *out = object;
    return S_OK;
}

}  // namespace

FlashControl::FlashControl()
    : extent_(kDefaultExtent),
      sound_(session_),
      window_(session_, sound_, *static_cast<IOleObject*>(this)) {}

FlashControl::~FlashControl() {
    window_.destroy();
    sound_.stop();
}

HRESULT FlashControl::create(REFIID riid, void** out) {
    // Made with one reference, which the owner gives back when the query is done.
    Microsoft::WRL::ComPtr<FlashControl> control;
    control.Attach(new (std::nothrow) FlashControl());
    if (!control) return E_OUTOFMEMORY;
    return control.CopyTo(riid, out);
}

HRESULT FlashControl::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleObject)
        return handOut(static_cast<IOleObject*>(this), out);
    if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
        return handOut(static_cast<IOleInPlaceObject*>(this), out);
    if (riid == IID_IOleInPlaceActiveObject)
        return handOut(static_cast<IOleInPlaceActiveObject*>(this), out);
    if (riid == IID_IOleControl) return handOut(static_cast<IOleControl*>(this), out);
    if (riid == IID_IViewObject || riid == IID_IViewObject2)
        return handOut(static_cast<IViewObject2*>(this), out);
    if (riid == IID_IPersist || riid == IID_IPersistPropertyBag)
        return handOut(static_cast<IPersistPropertyBag*>(this), out);
    if (riid == IID_IPersistStreamInit) return handOut(static_cast<IPersistStreamInit*>(this), out);
    if (riid == IID_IDispatch) return handOut(static_cast<IDispatch*>(this), out);
    if (riid == IID_IConnectionPointContainer)
        return handOut(static_cast<IConnectionPointContainer*>(this), out);
    return E_NOINTERFACE;
}

ULONG FlashControl::AddRef() {
    return ULONG(InterlockedIncrement(&refs_));
}

ULONG FlashControl::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return ULONG(left);
}

HRESULT FlashControl::SetClientSite(IOleClientSite* site) {
    return guarded([&] {
        if (!site) {
            // The container lets go of the control: leave its window first.
            deactivateInPlace();
        }
        site_ = site;
        return S_OK;
    });
}

HRESULT FlashControl::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_.Get();
    if (*site) (*site)->AddRef();
    return S_OK;
}

HRESULT FlashControl::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

HRESULT FlashControl::Close(DWORD) {
    return guarded([&] {
        deactivateInPlace();
        if (adviseHolder_) adviseHolder_->SendOnClose();
        return S_OK;
    });
}

HRESULT FlashControl::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

HRESULT FlashControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT FlashControl::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT FlashControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data) *data = nullptr;
    return E_NOTIMPL;
}

HRESULT FlashControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                             LPCRECT pos) {
    return guarded([&] {
        if (site && !site_) site_ = site;
        switch (verb) {
            case OLEIVERB_INPLACEACTIVATE:
                return activateInPlace(false, parent, pos);
            case OLEIVERB_PRIMARY:
            case OLEIVERB_SHOW:
            case OLEIVERB_UIACTIVATE:
                return activateInPlace(true, parent, pos);
            case OLEIVERB_HIDE:
                if (window_.hwnd()) ShowWindow(window_.hwnd(), SW_HIDE);
                return S_OK;
            default:
                return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
        }
    });
}

HRESULT FlashControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (!verbs) return E_POINTER;
    return OleRegEnumVerbs(kControlClsid, verbs);
}

HRESULT FlashControl::Update() {
    return S_OK;
}
HRESULT FlashControl::IsUpToDate() {
    return S_OK;
}

HRESULT FlashControl::GetUserClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = kControlClsid;
    return S_OK;
}

HRESULT FlashControl::GetUserType(DWORD form, LPOLESTR* type) {
    if (!type) return E_POINTER;
    return OleRegGetUserType(kControlClsid, form, type);
}

HRESULT FlashControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    extent_ = *size;
    return S_OK;
}

HRESULT FlashControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
}

HRESULT FlashControl::Advise(IAdviseSink* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    if (!adviseHolder_) {
        HRESULT hr = CreateOleAdviseHolder(adviseHolder_.ReleaseAndGetAddressOf());
        if (FAILED(hr)) return hr;
    }
    return adviseHolder_->Advise(sink, cookie);
}

HRESULT FlashControl::Unadvise(DWORD cookie) {
    return adviseHolder_ ? adviseHolder_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

HRESULT FlashControl::EnumAdvise(IEnumSTATDATA** advise) {
    if (!advise) return E_POINTER;
    *advise = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advise) : E_FAIL;
}

HRESULT FlashControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

HRESULT FlashControl::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

HRESULT FlashControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // No keyboard mnemonics.
    info->cb = sizeof(CONTROLINFO);
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT FlashControl::OnMnemonic(MSG*) {
    return S_OK;
}
HRESULT FlashControl::OnAmbientPropertyChange(DISPID) {
    return S_OK;
}
HRESULT FlashControl::FreezeEvents(BOOL) {
    return S_OK;
}

HRESULT FlashControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points) *points = nullptr;
    return E_NOTIMPL;
}

HRESULT FlashControl::FindConnectionPoint(REFIID, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    return CONNECT_E_NOCONNECTION;
}

void FlashControl::settingsChanged() {
    dirty_ = true;
    window_.stateChanged();
    if (viewSink_ && (viewAdviseAspects_ & DVASPECT_CONTENT))
        viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

void FlashControl::movieChanged() {
    session_.reload();
    sound_.movieChanged();
    // A device that could not be opened before may be there now.
    if (window_.hwnd()) sound_.start();
    dirty_ = true;
    window_.movieChanged();
    if (viewSink_ && (viewAdviseAspects_ & DVASPECT_CONTENT))
        viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

}  // namespace flashctl
