// A small ActiveX container: just enough of a client site, in-place site and
// frame for one windowed control that fills part of a window, plus a property
// bag that hands the control its design settings.
#include <ocidl.h>
#include <ole2.h>
#include <oleauto.h>
#include <windows.h>
#include <wrl/client.h>

#include <atomic>

#include "error.h"
#include "movie_view.h"
#include "win/variant.h"

namespace platform {

namespace {

using Microsoft::WRL::ComPtr;

// The Shockwave Flash control's class.
constexpr CLSID kShockwaveFlashClass = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr const wchar_t* kShockwaveFlashName = L"{D27CDB6E-AE6D-11CF-96B8-444553540000}";

// IShockwaveFlash's Movie property.
constexpr DISPID kMovieDispatchId = 102;

void Check(HRESULT result, const wchar_t* operation) {
    if (FAILED(result)) {
        ThrowSystemError(operation, kShockwaveFlashName, static_cast<unsigned long>(result));
    }
}

// What an IDispatch::Invoke that fails may fill in, freed when it goes.
struct ExceptionInfo {
    EXCEPINFO info{};

    ExceptionInfo() = default;
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    ~ExceptionInfo() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

// COM interfaces have no virtual destructor; the container's objects are only
// ever deleted by their own Release, through RefCounted's virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Reference counting shared by the container's COM objects. They are owned
// through ComPtr and die with their last reference.
class RefCounted {
protected:
    virtual ~RefCounted() = default;
    ULONG AddRefImpl() { return ++count_; }
    ULONG ReleaseImpl() {
        const ULONG left = --count_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

private:
    std::atomic<ULONG> count_{1};
};

// The design settings, read by the control through IPersistPropertyBag::Load.
class PropertyBag final : public IPropertyBag, private RefCounted {
public:
    explicit PropertyBag(std::span<const DesignSetting> settings) : settings_(settings) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IPropertyBag) {
            *out = static_cast<IPropertyBag*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefImpl(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseImpl(); }

    // Hands out the setting stored as `name`; a control that asks for a type
    // of its own (vt other than VT_EMPTY) gets the value converted to it.
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        if (name == nullptr || value == nullptr) {
            return E_POINTER;
        }
        for (const DesignSetting& setting : settings_) {
            if (_wcsicmp(setting.name, name) == 0) {
                return Store(setting, value);
            }
        }
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }

private:
    static HRESULT Store(const DesignSetting& setting, VARIANT* value) {
        win::Variant stored;
        if (const bool* flag = std::get_if<bool>(&setting.value)) {
            stored.v.vt = VT_BOOL;
            stored.v.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (const int* number = std::get_if<int>(&setting.value)) {
            stored.v.vt = VT_I4;
            stored.v.lVal = *number;
        } else {
            stored.v.bstrVal = SysAllocString(std::get<const wchar_t*>(setting.value));
            if (stored.v.bstrVal == nullptr) {
                return E_OUTOFMEMORY;
            }
            stored.v.vt = VT_BSTR;
        }
        const VARTYPE wanted = value->vt;
        if (wanted == VT_EMPTY || wanted == stored.v.vt) {
            *value = stored.release();
            return S_OK;
        }
        // The caller's variant carries only the type it wants; its value is
        // not initialised, so the conversion goes through a variant of ours.
        win::Variant converted;
        const HRESULT result = VariantChangeType(&converted.v, &stored.v, 0, wanted);
        if (SUCCEEDED(result)) {
            *value = converted.release();
        }
        return result;
    }

    std::span<const DesignSetting> settings_;
};

// The control's site in the window: client site, in-place site and frame at
// once, all answering for the one parent window.
class ControlSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          private RefCounted {
public:
    ControlSite(HWND parent, const RECT& rectangle) : parent_(parent), rectangle_(rectangle) {}

    void SetRectangle(const RECT& rectangle) { rectangle_ = rectangle; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefImpl(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseImpl(); }

    // IOleClientSite: the view is never saved and has no container document.
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr) {
            *moniker = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container != nullptr) {
            *container = nullptr;
        }
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, for both the in-place site and the frame.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = parent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
            info == nullptr) {
            return E_POINTER;
        }
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;
        *position = rectangle_;
        *clip = rectangle_;
        info->fMDIApp = FALSE;
        info->hwndFrame = parent_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow: the window offers no tool space.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override {
        return S_OK;
    }

    // IOleInPlaceFrame: the control does not merge menus or show status text.
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND parent_;
    RECT rectangle_;
};

#pragma GCC diagnostic pop

// OLE for this thread, from the view's first step to its last.
class OleSession {
public:
    OleSession() { Check(OleInitialize(nullptr), L"Preparing OLE for"); }
    ~OleSession() { OleUninitialize(); }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
};

// The control object, closed and cut from its site before the last
// reference to it goes.
struct ControlObject {
    ComPtr<IOleObject> object;

    ControlObject() = default;
    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;
    ~ControlObject() {
        if (object) {
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
        }
    }
};

}  // namespace

// Each member owns what one step of hosting set up, in the order of the steps:
// when a later step fails, the members made so far are undone in reverse
// order, as they are when the view goes.
struct MovieView::Host {
    Host(HWND parent, std::span<const DesignSetting> settings, SIZE size);

    OleSession ole;
    RECT rectangle;
    ComPtr<ControlSite> site;
    ControlObject control;
    ComPtr<IOleInPlaceObject> in_place;
    ComPtr<IDispatch> dispatch;
};

MovieView::Host::Host(HWND parent, std::span<const DesignSetting> settings, SIZE size)
    : rectangle{0, 0, size.cx, size.cy} {
    site.Attach(new ControlSite(parent, rectangle));
    Check(CoCreateInstance(kShockwaveFlashClass, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(control.object.ReleaseAndGetAddressOf())),
          L"Creating the movie view control");
    IOleObject& object = *control.object.Get();
    DWORD misc_status = 0;
    object.GetMiscStatus(DVASPECT_CONTENT, &misc_status);
    Check(object.SetClientSite(site.Get()), L"Placing the movie view control");

    ComPtr<IPersistPropertyBag> persist;
    Check(control.object.As(&persist), L"Initialising the movie view control");
    Check(persist->InitNew(), L"Initialising the movie view control");
    ComPtr<PropertyBag> bag;
    bag.Attach(new PropertyBag(settings));
    Check(persist->Load(bag.Get(), nullptr), L"Loading the settings of the movie view control");

    Check(object.SetHostNames(L"mivo", L"Form1"), L"Naming the host of");
    Check(object.DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, parent, &rectangle),
          L"Activating the movie view control");
    Check(control.object.As(&in_place), L"Sizing the movie view control");
    Check(control.object.As(&dispatch), L"Reaching the properties of the movie view control");
}

MovieView::MovieView(HWND parent, std::span<const DesignSetting> settings, SIZE size)
    : host_(std::make_unique<Host>(parent, settings, size)) {}

MovieView::~MovieView() = default;

void MovieView::SetWidth(int pixels) {
    RECT rectangle = host_->rectangle;
    rectangle.right = rectangle.left + pixels;
    MoveTo(rectangle);
}

void MovieView::SetHeight(int pixels) {
    RECT rectangle = host_->rectangle;
    rectangle.bottom = rectangle.top + pixels;
    MoveTo(rectangle);
}

void MovieView::MoveTo(RECT rectangle) {
    host_->rectangle = rectangle;
    host_->site->SetRectangle(rectangle);
    Check(host_->in_place->SetObjectRects(&rectangle, &rectangle),
          L"Sizing the movie view control");
}

void MovieView::PutMovie(const std::wstring& path) {
    win::Variant argument;
    argument.v.bstrVal = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    if (argument.v.bstrVal == nullptr) {
        ThrowSystemError(L"Setting the movie of the view to", path,
                         static_cast<unsigned long>(E_OUTOFMEMORY));
    }
    argument.v.vt = VT_BSTR;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument.v, &named, 1, 1};
    ExceptionInfo exception;
    UINT bad_argument = 0;
    const HRESULT result = host_->dispatch->Invoke(kMovieDispatchId, IID_NULL, LOCALE_USER_DEFAULT,
                                                   DISPATCH_PROPERTYPUT, &parameters, nullptr,
                                                   &exception.info, &bad_argument);
    if (FAILED(result)) {
        ThrowSystemError(L"Setting the movie of the view to", path,
                         static_cast<unsigned long>(result));
    }
}

}  // namespace platform
