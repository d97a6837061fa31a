// The class factory and the exported entry points of a COM server DLL. The
// .def file of each DLL exports them undecorated; on i686 the linker resolves
// those names to these stdcall functions.
#include <olectl.h>
#include <windows.h>

#include "module.h"
#include "server_class.h"

namespace comserver {
namespace {

HMODULE gModule = nullptr;
LONG gModuleRefs = 0;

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
    // A static object: the references handed out keep the module loaded
    // instead of the factory alive.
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
        return kServerClass.create(riid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            addModuleRef();
        else
            releaseModuleRef();
        return S_OK;
    }
};

ClassFactory gFactory;

}  // namespace

HMODULE moduleHandle() {
    return gModule;
}
void addModuleRef() {
    InterlockedIncrement(&gModuleRefs);
}
void releaseModuleRef() {
    InterlockedDecrement(&gModuleRefs);
}
bool moduleInUse() {
    return InterlockedCompareExchange(&gModuleRefs, 0, 0) != 0;
}

}  // namespace comserver

using namespace comserver;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        gModule = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr && kServerClass.onUnload) {
        kServerClass.onUnload();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kServerClass.clsid) return CLASS_E_CLASSNOTAVAILABLE;
    return gFactory.QueryInterface(riid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return moduleInUse() ? S_FALSE : S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    try {
        const std::wstring path = modulePath(gModule);
        if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
        return writeEntries(kServerClass.registryEntries(path));
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    try {
        // The values to delete do not depend on the path; only names are needed.
        return removeEntries(kServerClass.registryEntries(L""));
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
