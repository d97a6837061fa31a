// What a COM server DLL built on this library tells it about the one class it
// serves. Each DLL defines kServerClass; the library supplies the class
// factory and the DLL's entry points (DllMain, DllGetClassObject,
// DllCanUnloadNow, DllRegisterServer, DllUnregisterServer).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "registry_entries.h"

namespace comserver {

struct ServerClass {
    CLSID clsid;
    // Makes a new object and hands out its riid interface.
    HRESULT (*create)(REFIID riid, void** out);
    // The registry entries of the class, with the DLL at serverPath.
    std::vector<Entry> (*registryEntries)(const std::wstring& serverPath);
    // Called when FreeLibrary unloads the DLL (not at process exit); may be
    // null.
    void (*onUnload)();
};

extern const ServerClass kServerClass;

}  // namespace comserver
