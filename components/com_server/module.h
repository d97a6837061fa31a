// The state of a COM server DLL as a whole: its module handle, and the count
// of live objects, class factory references and server locks that
// DllCanUnloadNow answers from.
#pragma once

#include <windows.h>

namespace comserver {

HMODULE moduleHandle();

void addModuleRef();
void releaseModuleRef();
bool moduleInUse();

// One reference on the module for as long as it lives: each object the
// server hands out holds one, so the DLL stays loaded while any is alive.
class ModuleRef {
public:
    ModuleRef() { addModuleRef(); }
    ~ModuleRef() { releaseModuleRef(); }
    ModuleRef(const ModuleRef&) = delete;
    ModuleRef& operator=(const ModuleRef&) = delete;
};

}  // namespace comserver
