// The common-controls component: one class of ours, registered under its own
// class identifier and ProgID. Its object answers IDispatch with one
// read-only property, Version; nothing in the program creates it.
#include <ole2.h>
#include <olectl.h>
#include <windows.h>
#include <wrl/client.h>

#include <new>
#include <string>
#include <vector>

#include "module.h"
#include "server_class.h"

namespace {

// {A1557864-179E-4258-A025-C595BE36A142}
constexpr CLSID kClsid = {
    0xA1557864, 0x179E, 0x4258, {0xA0, 0x25, 0xC5, 0x95, 0xBE, 0x36, 0xA1, 0x42}};
constexpr wchar_t kClsidText[] = L"{A1557864-179E-4258-A025-C595BE36A142}";
constexpr wchar_t kProgId[] = L"Mivo.CommonControls.1";
constexpr wchar_t kVersionIndependentProgId[] = L"Mivo.CommonControls";
constexpr wchar_t kFriendlyName[] = L"mivo common controls";
constexpr wchar_t kVersion[] = L"1.0";
constexpr DISPID kVersionId = 1;

class CommonControls final : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        if (!names || !ids) return E_POINTER;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            const bool known =
                i == 0 && names[0] &&
                CompareStringOrdinal(names[0], -1, L"Version", -1, TRUE) == CSTR_EQUAL;
            ids[i] = known ? kVersionId : DISPID_UNKNOWN;
            if (!known) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS*,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        if (id != kVersionId || !(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)))
            return DISP_E_MEMBERNOTFOUND;
        if (!result) return S_OK;
        VariantInit(result);
        result->bstrVal = SysAllocString(kVersion);
        if (!result->bstrVal) return E_OUTOFMEMORY;
        result->vt = VT_BSTR;
        return S_OK;
    }

private:
    comserver::ModuleRef moduleRef_;
    LONG refs_ = 1;
};

HRESULT create(REFIID riid, void** out) {
    // Made with one reference, which the owner gives back when the query is done.
    Microsoft::WRL::ComPtr<CommonControls> object;
    object.Attach(new (std::nothrow) CommonControls());
    if (!object) return E_OUTOFMEMORY;
    return object.CopyTo(riid, out);
}

std::vector<comserver::Entry> registryEntries(const std::wstring& serverPath) {
    return comserver::classEntries({kClsidText, kProgId, kVersionIndependentProgId, kFriendlyName},
                                   serverPath);
}

}  // namespace

const comserver::ServerClass comserver::kServerClass{kClsid, create, registryEntries, nullptr};
