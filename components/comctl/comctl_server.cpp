// The common-controls component: one class of ours, registered under its own
// class identifier and ProgID. Its object answers IDispatch with one
// read-only property, Version; nothing in the program creates it.
#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "registry_entries.h"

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

HMODULE g_module = nullptr;
LONG g_moduleRefs = 0;

class CommonControls final : public IDispatch {
public:
    CommonControls() { InterlockedIncrement(&g_moduleRefs); }
    ~CommonControls() { InterlockedDecrement(&g_moduleRefs); }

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
    LONG refs_ = 1;
};

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // A static object: references to it keep the module loaded instead.
    ULONG STDMETHODCALLTYPE AddRef() override {
        InterlockedIncrement(&g_moduleRefs);
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        InterlockedDecrement(&g_moduleRefs);
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new (std::nothrow) CommonControls();
        if (!object) return E_OUTOFMEMORY;
        HRESULT hr = object->QueryInterface(riid, out);
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            InterlockedIncrement(&g_moduleRefs);
        else
            InterlockedDecrement(&g_moduleRefs);
        return S_OK;
    }
};

ClassFactory g_factory;

std::vector<comreg::Entry> entries(const std::wstring& serverPath) {
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + kClsidText;
    const std::wstring versionless = kVersionIndependentProgId;
    return {
        {clsidKey, L"", kFriendlyName},
        {clsidKey + L"\\InprocServer32", L"", serverPath},
        {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsidKey + L"\\ProgID", L"", kProgId},
        {clsidKey + L"\\VersionIndependentProgID", L"", versionless},
        {versionless, L"", kFriendlyName},
        {versionless + L"\\CLSID", L"", kClsidText},
        {versionless + L"\\CurVer", L"", kProgId},
        {kProgId, L"", kFriendlyName},
        {std::wstring(kProgId) + L"\\CLSID", L"", kClsidText},
    };
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return InterlockedCompareExchange(&g_moduleRefs, 0, 0) == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    try {
        const std::wstring path = comreg::modulePath(g_module);
        if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
        return comreg::writeEntries(entries(path));
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    try {
        return comreg::removeEntries(entries(L""));
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
