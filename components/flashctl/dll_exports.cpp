// The DLL's exports and its class factory.
#include <olectl.h>
#include <windows.h>

#include <new>

#include "control_ids.h"
#include "flash_control.h"
#include "module.h"
#include "movie_window.h"
#include "registration.h"

namespace flashctl {
namespace {

HMODULE g_module = nullptr;
LONG g_moduleRefs = 0;

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object: its life is the module's, kept by
    // LockServer and by the references handed out.
    ULONG STDMETHODCALLTYPE AddRef() override {
        addModuleRef();
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        releaseModuleRef();
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return FlashControl::create(riid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            addModuleRef();
        else
            releaseModuleRef();
        return S_OK;
    }
};

ClassFactory g_factory;

}  // namespace

HMODULE moduleHandle() {
    return g_module;
}
void addModuleRef() {
    InterlockedIncrement(&g_moduleRefs);
}
void releaseModuleRef() {
    InterlockedDecrement(&g_moduleRefs);
}

}  // namespace flashctl

using namespace flashctl;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded by FreeLibrary (not at process exit): a later load may land
        // at another address, so the window class must not outlive this copy.
        MovieWindow::unregisterClass();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kControlClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return InterlockedCompareExchange(&g_moduleRefs, 0, 0) == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    try {
        return registerControl();
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    try {
        return unregisterControl();
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
